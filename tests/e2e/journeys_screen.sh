# The terminal around the pages: resizing, two kinds of terminal, idle CPU.

e2e_resize() { tmux -L "$E2E_SOCKET" resize-window -t e2e -x "$1" -y "$2"; }

resized_during_pause() {
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  e2e_type X
  e2e_expect "Select Monitor size" "magnification page"
  e2e_type a
  e2e_expect "Something is wrong with the data entered !" "error page"
  e2e_resize 70 20
  e2e_expect "80 x 25" "small-terminal message during the pause"
  e2e_resize 80 25
  e2e_expect "Something is wrong with the data entered !" "error page back after the resize"
  local row
  for row in 1 2 4 6 8 10 12 13 25; do e2e_expect_row "$row" ""; done
  e2e_expect_row 3 "        Something is wrong with the data entered !"
  e2e_expect_row 5 "        In all probability you have entered distance or field of"
  e2e_expect_row 7 "        view data that suggests a lens with a greater/smaller focal"
  e2e_expect_row 9 "        length than is usually used for CCTV purposes."
  e2e_expect_row 11 "        Please redefine your parameters, or Contact our Office for assistance!"
  # The pause goes on: the menu follows it as usual.
  e2e_expect "Enter your Selection" "menu after the pause" 10
  e2e_expect_row 7 "   |                       (1) Focal Length Calculator                      |"
  e2e_type p
  e2e_restored
}
e2e_test "resized during the error page's pause" resized_during_pause

resized_at_number_question() {
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  e2e_type 2
  e2e_expect "Enter (Q) to quit or Spacebar to continue" "introduction"
  e2e_keys Space
  e2e_expect "Select image format" "format page"
  e2e_type b
  e2e_expect "viewed in metres?" "distance question"
  e2e_type 1
  e2e_expect "viewed in metres? 1" "first digit"
  e2e_resize 80 24
  e2e_expect "80 x 25" "small-terminal message at the question"
  e2e_resize 80 25
  e2e_expect "viewed in metres? 1" "question and digit back after the resize"
  e2e_expect_row 3 "            Enter distance to object to be viewed in metres? 1"
  e2e_expect_row 1 ""
  e2e_expect_row 4 ""
  # The next digit joins the line: 12 metres, not 1 or 2.
  e2e_type 2
  e2e_expect "viewed in metres? 12" "second digit on the same line"
  e2e_keys Enter
  e2e_expect "Enter lens size (in mm)?" "lens question"
  e2e_type 8
  e2e_keys Enter
  e2e_expect "Hit Spacebar to continue" "result"
  e2e_expect_row 3 "           A   8.0 mm lens at    12.00 metres will see"
  e2e_expect_row 5 "           an area     9.600 metres wide by     7.200 metres high"
  e2e_keys Space
  e2e_expect "Enter your Selection" "menu"
  e2e_type p
  e2e_restored
}
e2e_test "resized at a number question" resized_at_number_question

# The menu's text and colours, and keys of the line editor, on a terminal of
# 16 colours and on one of 8, where the light colours are bold.
menu_and_editing_on() {  # (E2E_TERM names the terminal)
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  local pid
  if ! pid=$(e2e_program_pid) || ! tr '\0' '\n' <"/proc/$pid/environ" | grep -qx "TERM=$E2E_TERM"; then
    e2e_fail "the program does not run with TERM=$E2E_TERM"
  fi
  e2e_expect_row 7 "   |                       (1) Focal Length Calculator                      |"
  e2e_expect_row 16 "   |                       (I) INFORMATION about our Camvigilantor PLUS     |"
  e2e_expect_row 19 "   |                       Enter your Selection (H for Help):               |"
  local cell
  # row column colour: 3 cyan, 9 light blue, 10 light green, 11 light cyan,
  # 12 light red, 25 blinking light blue.
  for cell in "2 5 9" "4 15 11" "16 4 11" "16 28 11" "16 30 11" "16 32 25" "16 42 25" \
    "16 44 9" "16 77 9" "17 34 9" "19 28 3" "21 32 9" "22 21 10" "23 30 12"; do
    # shellcheck disable=SC2086
    e2e_expect_colour $cell
  done
  e2e_type 2
  e2e_expect "Enter (Q) to quit or Spacebar to continue" "introduction"
  e2e_keys Space
  e2e_expect "Select image format" "format page"
  e2e_keys Enter
  e2e_expect "viewed in metres?" "distance question"
  e2e_type 49
  e2e_keys Left
  e2e_expect "viewed in metres? 4$" "Left takes back the 9"
  e2e_keys Enter
  e2e_expect "Enter lens size (in mm)?" "lens question"
  e2e_type 87
  e2e_keys BSpace
  e2e_expect "(in mm)? 8$" "Backspace takes back the 7"
  e2e_keys Enter
  e2e_expect "Hit Spacebar to continue" "result"
  e2e_expect_row 3 "           A   8.0 mm lens at     4.00 metres will see"
  e2e_expect_row 5 "           an area     3.200 metres wide by     2.400 metres high"
  e2e_expect_colour 3 12 11
  e2e_expect_colour 11 12 12
  e2e_keys Space
  e2e_expect "Enter your Selection" "menu"
  e2e_type p
  e2e_restored
}
E2E_TERM=xterm e2e_test "TERM=xterm: menu text, colours, blink, editing keys" menu_and_editing_on
E2E_TERM=tmux-256color e2e_test "TERM=tmux-256color: menu text, colours, blink, editing keys" menu_and_editing_on

idle_uses_no_cpu() {
  e2e_launch /m/t
  e2e_expect "Enter your Selection" "main menu"
  local pid
  pid=$(e2e_program_pid) || { e2e_fail "no program running"; return; }
  # A tick is 1/100 s: the clock's redraw once a second costs far less.
  local before after
  before=$(e2e_cpu_ticks "$pid")
  sleep 3
  after=$(e2e_cpu_ticks "$pid")
  ((after - before <= 5)) || e2e_fail "$((after - before)) ticks of CPU in 3 s at the menu"
  e2e_row 1 | grep -q "[0-2][0-9]:[0-5][0-9]:[0-5][0-9]$" || e2e_fail "no clock while idle"
  e2e_type p
  e2e_restored
}
e2e_test "idle at the menu with the clock: no CPU spent" idle_uses_no_cpu
