# Every signal whose default would end the program ends it the way SIGTERM
# does: terminal modes back, nothing left running, status 128 + the signal.
# Crash signals give the terminal back and then die of the signal.

ending_signals() {
  # Core files of the crash signals are of no use here.
  e2e_type "ulimit -c 0"
  e2e_keys Enter
  local signal pid
  for signal in ${E2E_SIGNALS:-PIPE USR1 USR2 ALRM XCPU VTALRM PROF IO PWR STKFLT RTMIN RTMIN+3 RTMAX TRAP SYS}; do
    rm -f "$E2E_DIR/modes.after" "$E2E_DIR/exit.status"
    e2e_launch /m
    e2e_expect "Enter your Selection" "main menu before SIG$signal"
    pid=$(e2e_program_pid) || { e2e_fail "no program to signal"; continue; }
    kill -s "$signal" "$pid"
    e2e_restored
    e2e_screen_restored
    e2e_expect_exit $((128 + $(kill -l "$signal")))
    ((E2E_FAILED)) && { echo "     (SIG$signal)"; return; }
  done
}
e2e_test "every signal that would end the program restores the terminal" ending_signals

# Ctrl-C during the error page's 5-second pause and during the quit screen's
# pauses ends the program at once, not when the pause is over.
ctrl_c_in_pauses() {
  local started tenths place
  for place in error-page quit-screen; do
    rm -f "$E2E_DIR/modes.after" "$E2E_DIR/exit.status"
    e2e_launch /m
    e2e_expect "Enter your Selection" "main menu"
    if [[ $place == error-page ]]; then
      e2e_type Xa
      e2e_expect "Something is wrong with the data entered !" "error page"
    else
      e2e_type q
      e2e_expect "Vantrelix Systems Inc." "quit screen"
    fi
    started=$EPOCHREALTIME
    e2e_keys C-c
    e2e_restored 6
    tenths=$(((${EPOCHREALTIME//[.,]/} - ${started//[.,]/}) / 100000))
    ((tenths <= 10)) || e2e_fail "Ctrl-C on the $place took $tenths tenths of a second"
    e2e_expect_exit 130
  done
}
e2e_test "Ctrl-C ends a pause at once" ctrl_c_in_pauses

# Keys typed while the quit screen pauses must not reach the shell.
no_type_ahead_after_the_end() {
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  e2e_type q
  e2e_expect "Vantrelix Systems Inc." "quit screen"
  e2e_type "touch leaked"
  e2e_keys Enter
  e2e_restored
  e2e_expect_exit 0
  # Whatever the shell was given runs before this.
  e2e_type "echo shell-done"
  e2e_keys Enter
  e2e_expect "^shell-done" "the shell after the program"
  [[ -e "$E2E_DIR/leaked" ]] && e2e_fail "keys typed during the quit screen ran in the shell"
}
e2e_test "keys typed during the quit screen never reach the shell" no_type_ahead_after_the_end
