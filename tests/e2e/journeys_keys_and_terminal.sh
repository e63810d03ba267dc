# Esc before another key, pastes, wide characters in a typed line, a terminal
# type that cannot be used, and SIGXFSZ from outside.

keys_send_bytes() { tmux -L "$E2E_SOCKET" send-keys -t e2e -H "$@"; }

keys_to_directory_line() {
  e2e_type C
  e2e_expect "Hit (S) to Select a Path" "chart page"
  e2e_type S
  e2e_expect "Enter Drive and Directory to place LENSES.DAT" "directory page"
}

keys_expect_cfg() {  # directory: what lensdir.cfg must hold between its quotes
  printf '"%s"\r\n' "$1" >"$E2E_DIR/expected.cfg"
  cmp -s "$E2E_DIR/expected.cfg" "$E2E_DIR/lensdir.cfg" ||
    e2e_fail "lensdir.cfg holds $(od -c "$E2E_DIR/lensdir.cfg" 2>&1 | head -3)"
}

# Keys typed during the error page's pause wait for the menu, Esc among them:
# Esc is never taken together with the key after it.
esc_typed_ahead() {
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  e2e_type Xa
  e2e_expect "Something is wrong with the data entered !" "error page"
  e2e_keys Escape
  sleep 0.5
  e2e_type 2
  e2e_expect "Enter (Q) to quit or Spacebar to continue" "field of view introduction after the pause" 8
  e2e_type q
  e2e_expect "Enter your Selection" "main menu again"
  e2e_type Xa
  e2e_expect "Something is wrong with the data entered !" "error page again"
  # The whole calculation typed ahead; Esc clears the 12.
  e2e_type "2 "
  e2e_keys Enter
  e2e_type 12
  e2e_keys Escape 5 Enter
  e2e_type 10
  e2e_keys Enter
  e2e_expect "Hit Spacebar to continue" "the result after the pause" 8
  e2e_expect_row 3 "           A  10.0 mm lens at     5.00 metres will see"
  # Live, Esc and the next key in one burst.
  e2e_keys Space
  e2e_expect "Enter your Selection" "menu"
  e2e_type "2 "
  e2e_keys Enter
  e2e_expect "viewed in metres?" "distance question"
  e2e_type 12
  e2e_expect "viewed in metres? 12$" "typed 12"
  e2e_keys Escape 7
  e2e_expect "viewed in metres? 7$" "Esc cleared the line and 7 was typed"
  e2e_keys Enter
  e2e_expect "Enter lens size (in mm)?" "lens question"
  e2e_type 10
  e2e_keys Enter
  e2e_expect_row 3 "           A  10.0 mm lens at     7.00 metres will see"
  e2e_keys Space
  e2e_expect "Enter your Selection" "menu at the end"
  e2e_type p
  e2e_restored
}
e2e_test "Esc and the key after it, typed ahead or in one burst, are two keys" esc_typed_ahead

# A paste with a line break in it types its first line and no more: it never
# ends the line nor reaches the menu.
paste_with_a_line_break() {
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  keys_to_directory_line
  # ESC [ 200 ~  a b CR q 6  ESC [ 201 ~
  keys_send_bytes 1b 5b 32 30 30 7e 61 62 0d 71 36 1b 5b 32 30 31 7e
  e2e_type /
  e2e_expect "')? ab/$" "the paste's first line typed, then /"
  e2e_keys Enter
  e2e_expect "Enter your Selection" "menu after the directory page"
  keys_expect_cfg "ab/"
  e2e_type p
  e2e_restored
  e2e_expect_exit 0
}
e2e_test "a paste with a line break types its first line only" paste_with_a_line_break

# Wide characters take two columns, as the terminal shows them; one that
# would stand in the last column alone has no room there and shows as ?.
wide_characters_in_a_typed_line() {
  e2e_type "unset LC_ALL LC_CTYPE; export LANG=C.UTF-8"
  e2e_keys Enter
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  keys_to_directory_line
  e2e_type "漢字ab"
  e2e_expect "')? 漢字ab$" "wide characters shown as themselves"
  e2e_keys BSpace BSpace BSpace
  e2e_type "語/"
  e2e_expect "')? 漢語/$" "Backspace took a wide character whole"
  local x
  x=$(tmux -L "$E2E_SOCKET" display-message -p -t e2e '#{cursor_x}')
  [[ $x == 68 ]] || e2e_fail "the cursor is at x=$x, expected 68 (63 for the question, 2 + 2 + 1 typed)"
  e2e_keys Enter
  e2e_expect "Enter your Selection" "menu after the directory page"
  keys_expect_cfg "漢語/"
  # Up to the last column: eight fill columns 64 to 79, the ninth stands alone.
  keys_to_directory_line
  e2e_type "一二三四五六七八九十"
  e2e_expect "')? 一二三四五六七八?$" "eight in their columns, the ninth at column 80 as ?"
  e2e_expect_row 4 "十"
  e2e_keys Enter
  e2e_expect "Enter your Selection" "menu after the second directory"
  keys_expect_cfg "一二三四五六七八九十"
  e2e_type p
  e2e_restored
}
e2e_test "wide characters in a typed line keep the columns aligned" wide_characters_in_a_typed_line

# The message names what is wrong with TERM; the terminal is left alone.
unusable_terminal_type() {
  E2E_ENV="TERM=teleopt-no-such-terminal" e2e_launch /m
  e2e_expect "no terminfo entry for it is installed" "the missing entry named"
  e2e_restored
  e2e_expect_exit 1
  rm -f "$E2E_DIR/modes.after" "$E2E_DIR/exit.status"
  E2E_ENV="env -u TERM" e2e_launch /m
  e2e_expect "teleopt: TERM is not set" "TERM unset named"
  e2e_restored
  e2e_expect_exit 1
}
e2e_test "a terminal type without terminfo entry, and TERM unset, are said so" unusable_terminal_type

# The kernel's SIGXFSZ for a write past the limit is a failed write (the
# ulimit -f journey); sent by another process it ends the run as any other.
file_size_signal_from_outside() {
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  local pid
  pid=$(e2e_program_pid) || { e2e_fail "no program to signal"; return; }
  kill -s XFSZ "$pid"
  e2e_restored
  e2e_screen_restored
  e2e_expect_exit 153
}
e2e_test "SIGXFSZ sent from outside ends the run with 153" file_size_signal_from_outside
