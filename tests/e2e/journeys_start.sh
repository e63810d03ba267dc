# Start-up, the main menu and the ways out.

start_units_menu_p() {
  e2e_launch
  e2e_expect "Enter (Q) to quit or Spacebar to acknowledge" "welcome screen"
  e2e_expect_row 5 "  |                      Welcome to CCTV Teleoptimetrics II                   |"
  e2e_keys Space
  e2e_expect "Enter (I)mperial or (M)etric to select units" "units page"
  e2e_type m
  e2e_expect "Enter your Selection (H for Help):" "main menu"
  e2e_expect_row 7 "   |                       (1) Focal Length Calculator                      |"
  e2e_type p
  e2e_restored
  e2e_expect "exit=0" "clean exit"
  # p leaves the terminal cleared: what the shell writes next is at the top.
  e2e_row 1 | grep -q '^exit=0' || e2e_fail "the terminal was not left cleared"
}
e2e_test "welcome, units, menu, p" start_units_menu_p

clock_ticks() {
  e2e_launch /m/t
  e2e_expect "Enter your Selection" "main menu"
  local first second
  first=$(e2e_row 1 | cut -c70-77)
  sleep 1.2
  second=$(e2e_row 1 | cut -c70-77)
  [[ "$first" =~ ^[0-2][0-9]:[0-5][0-9]:[0-5][0-9]$ ]] || e2e_fail "no clock: '$first'"
  [[ "$first" != "$second" ]] || e2e_fail "the clock did not tick: '$first'"
  e2e_type p
  e2e_restored
}
e2e_test "clock ticks at the menu" clock_ticks

ends_on_signal() {
  local signal pid
  for signal in TERM HUP INT; do
    rm -f "$E2E_DIR/modes.after"
    e2e_launch /m
    e2e_expect "Enter your Selection" "main menu"
    # By its pid: a name would match the program in every other test too.
    pid=$(e2e_program_pid) || { e2e_fail "no process to signal"; continue; }
    kill -s "$signal" "$pid"
    e2e_restored
  done
}
e2e_test "SIGTERM, SIGHUP, SIGINT end cleanly" ends_on_signal

ctrl_c_ends() {
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  e2e_keys C-c
  e2e_restored
}
e2e_test "Ctrl-C ends cleanly" ctrl_c_ends

end_of_input() {
  # stdin at its end: the program must end instead of waiting for ever.
  e2e_type "stty -g > modes.before; $E2E_BINARY /m < /dev/null; echo \"exit=\$?\"; stty -g > modes.after"
  e2e_keys Enter
  e2e_restored
}
e2e_test "end of input ends the program" end_of_input

small_terminal() {
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  tmux -L "$E2E_SOCKET" resize-window -t e2e -x 60 -y 20
  e2e_expect "80 x 25" "small-terminal message"
  tmux -L "$E2E_SOCKET" resize-window -t e2e -x 80 -y 25
  e2e_expect "Enter your Selection" "repainted menu"
  e2e_expect_row 7 "   |                       (1) Focal Length Calculator                      |"
  e2e_type p
  e2e_restored
}
e2e_test "a small terminal gets a message" small_terminal
