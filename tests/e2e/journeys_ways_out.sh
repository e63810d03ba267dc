# Ways out in the middle of things: signals, Ctrl-C and a terminal that goes
# away, during a pause, at a key wait in a calculator and while a number is
# typed. Each must end the program, give the terminal back and leave nothing.

# Brings the program, started with /m and at its menu, to one waiting point.
reach() {  # menu | pause | key-wait | number
  case $1 in
    menu) ;;
    pause)
      # X before any result fails: the error page's 5-second pause.
      e2e_type X
      e2e_expect "Select Monitor size" "magnification page"
      e2e_type a
      e2e_expect "Something is wrong with the data entered !" "error page"
      ;;
    key-wait)
      e2e_type 3
      e2e_expect "Enter (Q) to quit or Spacebar to continue" "depth of field introduction"
      e2e_keys Space
      e2e_expect "Select image format" "format page"
      ;;
    number)
      e2e_type 2
      e2e_expect "Enter (Q) to quit or Spacebar to continue" "field of view introduction"
      e2e_keys Space
      e2e_expect "Select image format" "format page"
      e2e_type c
      e2e_expect "viewed in metres?" "distance question"
      e2e_type 12
      e2e_expect "viewed in metres? 12" "digits being typed"
      ;;
  esac
}

signals_end_cleanly() {  # place
  local signal status
  for signal in TERM HUP INT; do
    rm -f "$E2E_DIR/modes.after" "$E2E_DIR/exit.status"
    e2e_launch /m
    e2e_expect "Enter your Selection" "main menu"
    reach "$1"
    local pid
    pid=$(e2e_program_pid) || { e2e_fail "no program to signal"; continue; }
    kill -s "$signal" "$pid"
    e2e_restored
    status=$((128 + $(kill -l "$signal")))
    e2e_expect_exit "$status"
  done
}
for place in pause key-wait number; do
  e2e_test "SIGTERM, SIGHUP, SIGINT end cleanly ($place)" signals_end_cleanly "$place"
done

ctrl_c_ends() {  # place
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  reach "$1"
  e2e_keys C-c
  e2e_restored 10
  e2e_expect_exit 130
}
for place in pause key-wait number; do
  e2e_test "Ctrl-C ends cleanly ($place)" ctrl_c_ends "$place"
done

# The pane is closed under the running program. Started as it is, the program
# gets a hang-up signal as well; started in a session of its own (setsid), it
# only sees its input end, and must not spin on it.
terminal_goes_away() {  # place kill-pane|setsid
  if [[ $2 == setsid ]]; then
    e2e_type "setsid -w $E2E_BINARY /m"
    e2e_keys Enter
  else
    e2e_launch /m
  fi
  e2e_expect "Enter your Selection" "main menu"
  reach "$1"
  local pid before after waited=0
  pid=$(e2e_program_pid) || { e2e_fail "no program running"; return; }
  if [[ $2 == setsid ]]; then
    tmux -L "$E2E_SOCKET" kill-session -t e2e
  else
    tmux -L "$E2E_SOCKET" kill-pane -t e2e
  fi
  # Well within the pause: a program that sat the pause out would be late.
  while e2e_running "$pid" && ((waited < 60)); do
    sleep 0.05
    waited=$((waited + 1))
  done
  if e2e_running "$pid"; then
    before=$(e2e_cpu_ticks "$pid")
    sleep 1
    after=$(e2e_cpu_ticks "$pid")
    e2e_fail "the program is still running 3 s after its terminal went, using $((after - before)) ticks a second"
    kill -s KILL "$pid"
  fi
  e2e_none_left
}
for place in menu pause number; do
  for how in kill-pane setsid; do
    e2e_test "closing the terminal ends the program ($place, $how)" terminal_goes_away "$place" "$how"
  done
done
unset place how
