# What a terminal sends besides plain keys, what the environment claims about
# it, and characters beyond ASCII in typed lines.

e2e_bytes() { tmux -L "$E2E_SOCKET" send-keys -t e2e -H "$@"; }

# From the menu to the field of view's distance question.
to_distance_question() {
  e2e_type 2
  e2e_expect "Enter (Q) to quit or Spacebar to continue" "field of view introduction"
  e2e_keys Space
  e2e_expect "Select image format" "format page"
  e2e_type b
  e2e_expect "viewed in metres?" "distance question"
}

stale_size_in_environment() {
  # The interactive shell keeps its own LINES and COLUMNS up to date, so the
  # stale values go on the program's command line.
  E2E_ENV="LINES=5 COLUMNS=20" e2e_launch /m
  e2e_expect "Enter your Selection" "main menu on the real 80 x 25"
  e2e_screen | grep -q "enlarge" && e2e_fail "the stale LINES/COLUMNS were believed"
  e2e_expect_row 7 "   |                       (1) Focal Length Calculator                      |"
  e2e_type p
  e2e_restored
}
e2e_test "LINES and COLUMNS in the environment do not hide the real size" stale_size_in_environment

# Mouse reports, paste markers and terminal replies typed into a number: none
# clears the line, none adds a character.
sequences_at_a_typed_line() {
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  to_distance_question
  e2e_type 1
  e2e_expect "viewed in metres? 1$" "first digit"
  e2e_bytes 1b 5b 3c 30 3b 31 30 3b 35 4d        # SGR mouse press: ESC [ < 0;10;5 M
  e2e_bytes 1b 5b 3c 30 3b 31 30 3b 35 6d        # and its release, ending in m
  e2e_bytes 1b 5b 4d 20 21 21                    # X10 mouse: ESC [ M and three bytes
  e2e_bytes 1b 5b 32 30 30 7e                    # bracketed paste begins: ESC [ 200 ~
  e2e_type 2
  e2e_bytes 1b 5b 32 30 31 7e                    # and ends: ESC [ 201 ~
  e2e_bytes 1b 5d 31 31 3b 72 67 62 3a 30 2f 30 2f 30 07  # OSC reply ended by BEL
  e2e_bytes 1b 50 31 24 72 30 6d 1b 5c           # DCS reply ended by ESC backslash
  e2e_bytes 1b 5b 3f 36 32 3b 32 32 63           # device attributes: ESC [ ? 62;22 c
  e2e_bytes 1b 4f 77                             # SS3 w: keypad 7 in application mode
  e2e_expect "viewed in metres? 127$" "the digits alone, in order"
  e2e_keys Enter
  e2e_expect "Enter lens size (in mm)?" "lens question"
  e2e_type 8
  e2e_keys Enter
  e2e_expect "Hit Spacebar to continue" "result"
  e2e_expect_row 3 "           A   8.0 mm lens at   127.00 metres will see"
  # A lone Esc is still Esc: it clears the line.
  e2e_keys Space
  e2e_expect "Enter your Selection" "menu"
  to_distance_question
  e2e_type 55
  e2e_expect "viewed in metres? 55$" "digits"
  sleep 0.1
  e2e_keys Escape
  e2e_expect "viewed in metres?$" "Esc cleared the line"
  e2e_type 4
  e2e_keys Enter
  e2e_expect "Enter lens size (in mm)?" "lens question"
  e2e_type 8
  e2e_keys Enter
  e2e_expect_row 3 "           A   8.0 mm lens at     4.00 metres will see"
  e2e_keys Space
  e2e_expect "Enter your Selection" "menu"
  e2e_type p
  e2e_restored
}
e2e_test "escape sequences at a typed line are ignored, a lone Esc is not" sequences_at_a_typed_line

tab_and_utf8_in_typed_lines() {
  e2e_type "unset LC_ALL LC_CTYPE; export LANG=C.UTF-8"
  e2e_keys Enter
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  to_distance_question
  e2e_type "3	2"
  e2e_expect "viewed in metres? 3 2$" "Tab shown as a blank"
  e2e_keys Enter
  e2e_expect "Enter lens size (in mm)?" "lens question"
  e2e_type 8
  e2e_keys Enter
  e2e_expect "Hit Spacebar to continue" "result"
  e2e_expect_row 3 "           A   8.0 mm lens at     3.00 metres will see"
  e2e_keys Space
  e2e_expect "Enter your Selection" "menu"
  e2e_type C
  e2e_expect "Hit (S) to Select a Path" "chart page"
  e2e_type S
  e2e_expect "Enter Drive and Directory to place LENSES.DAT" "directory page"
  e2e_type "/srv/caf"
  e2e_bytes c3 a9 c3 a9  # é twice, as UTF-8
  e2e_keys BSpace
  e2e_type "/"
  e2e_expect "')? /srv/café/$" "é shown as itself, Backspace took one character"
  e2e_keys Enter
  e2e_expect "Enter your Selection" "menu after the directory page"
  printf '"/srv/caf\xc3\xa9/"\r\n' > "$E2E_DIR/expected.cfg"
  cmp -s "$E2E_DIR/expected.cfg" "$E2E_DIR/lensdir.cfg" ||
    e2e_fail "lensdir.cfg holds $(od -c "$E2E_DIR/lensdir.cfg" | head -2)"
  e2e_type p
  e2e_restored
}
e2e_test "Tab and UTF-8 characters in typed lines" tab_and_utf8_in_typed_lines

resized_while_in_the_shell() {
  e2e_type "export COMSPEC=/bin/bash"
  e2e_keys Enter
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  e2e_type 6
  e2e_expect "Type 'exit' to return to Teleoptimetrics" "shell header"
  sleep 0.3
  tmux -L "$E2E_SOCKET" resize-window -t e2e -x 70 -y 20
  sleep 0.2
  e2e_type exit
  e2e_keys Enter
  e2e_expect "80 x 25" "small-terminal message after the shell"
  tmux -L "$E2E_SOCKET" resize-window -t e2e -x 80 -y 25
  e2e_expect "Enter your Selection" "menu at full size"
  e2e_expect_row 1 ""
  e2e_expect_row 7 "   |                       (1) Focal Length Calculator                      |"
  e2e_expect_row 19 "   |                       Enter your Selection (H for Help):               |"
  e2e_type p
  e2e_restored
}
e2e_test "a resize while the shell runs is taken up after it" resized_while_in_the_shell

e2e_paste() { # text: pasted as a terminal does, in markers when the program asked for them
  tmux -L "$E2E_SOCKET" set-buffer -- "$1"
  tmux -L "$E2E_SOCKET" paste-buffer -p -t e2e
}

# Two lines pasted at a question: the first line is typed there and waits for
# Enter; the line break and the line after it answer nothing.
two_lines_pasted_at_a_question() {
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  to_distance_question
  e2e_paste $'12\n99\n'
  sleep 0.3
  e2e_expect "viewed in metres? 12$" "the first line, typed"
  e2e_keys Enter
  e2e_expect "Enter lens size (in mm)?$" "the lens question, empty"
  sleep 0.2
  e2e_screen | grep -q "Enter lens size (in mm)? .*9" && e2e_fail "the paste's second line answered the lens"
  e2e_type 8
  e2e_keys Enter
  e2e_expect "Hit Spacebar to continue" "result"
  e2e_expect_row 3 "           A   8.0 mm lens at    12.00 metres will see"
  e2e_keys Space
  e2e_expect "Enter your Selection" "menu"
  e2e_type p
  e2e_restored
}
e2e_test "two lines pasted at a question never answer the next one" two_lines_pasted_at_a_question

# However the program ends, what reads the terminal next gets a paste without
# markers: the mode went off with the program.
paste_mode_off_on_every_way_out() {
  e2e_type "ulimit -c 0"
  e2e_keys Enter
  local way
  for way in key TERM SEGV; do
    rm -f "$E2E_DIR/pasted"
    e2e_type "$E2E_BINARY /m; cat > pasted"
    e2e_keys Enter
    e2e_expect "Enter your Selection" "main menu before the end by $way"
    case $way in
      key) e2e_type p ;;
      *) kill -s "$way" "$(e2e_program_pid)" ;;
    esac
    local waited=0
    while e2e_program_pid >/dev/null && ((waited++ < 100)); do sleep 0.05; done
    sleep 0.2
    e2e_paste "after"
    e2e_keys Enter C-d
    e2e_wait_for_file "$E2E_DIR/pasted" || { e2e_fail "nothing pasted after the end by $way"; return; }
    grep -q $'\e\\[20[01]~' "$E2E_DIR/pasted" && e2e_fail "bracketed paste still on after the end by $way"
    [[ $(tr -d '\r' <"$E2E_DIR/pasted") == after ]] || e2e_fail "after the end by $way: $(od -c "$E2E_DIR/pasted" | head -3)"
  done
}
e2e_test "bracketed paste goes off with the program, however it ends" paste_mode_off_on_every_way_out
