# Helpers for driving the real program in a tmux pane of 80 x 25.
# Each test gets its own tmux server and working directory.

E2E_FAILURES=0
E2E_PASSES=0

e2e_start() {  # name: starts a pane running an interactive bash in a fresh directory
  E2E_NAME=$1
  E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/teleopt-e2e.XXXXXX")
  E2E_SOCKET="teleopt-e2e-$$-$RANDOM"
  tmux -L "$E2E_SOCKET" -f /dev/null new-session -d -x 80 -y 25 -s e2e \
    "cd '$E2E_DIR' && env -u TMUX PS1='$ ' TERM=${E2E_TERM:-tmux-256color} bash --norc --noprofile -i"
  tmux -L "$E2E_SOCKET" set-option -g status off >/dev/null
  e2e_wait_for '\$' 5 || true
}

e2e_stop() {
  tmux -L "$E2E_SOCKET" kill-server 2>/dev/null || true
  rm -rf "$E2E_DIR"
}

e2e_keys() { tmux -L "$E2E_SOCKET" send-keys -t e2e "$@"; }
e2e_type() { tmux -L "$E2E_SOCKET" send-keys -t e2e -l "$1"; }
e2e_screen() { tmux -L "$E2E_SOCKET" capture-pane -t e2e -p; }
e2e_row() { e2e_screen | sed -n "${1}p"; }

e2e_wait_for() {  # pattern [seconds]: waits until the pane shows the pattern
  local pattern=$1 limit=${2:-5} waited=0
  while ! e2e_screen | grep -q -- "$pattern"; do
    sleep 0.05
    waited=$((waited + 1))
    if ((waited > limit * 20)); then return 1; fi
  done
}

e2e_wait_for_file() {  # path [seconds]
  local limit=${2:-5} waited=0
  while [[ ! -s "$1" ]]; do
    sleep 0.05
    waited=$((waited + 1))
    if ((waited > limit * 20)); then return 1; fi
  done
}

e2e_fail() {
  echo "FAIL $E2E_NAME: $*"
  echo "---- pane ----"
  e2e_screen | sed 's/^/| /'
  E2E_FAILURES=$((E2E_FAILURES + 1))
  E2E_FAILED=1
}

e2e_expect() {  # pattern message
  e2e_wait_for "$1" "${3:-5}" || e2e_fail "$2 (waited for: $1)"
}

e2e_expect_row() {  # row text
  local actual
  actual=$(e2e_row "$1")
  [[ "$actual" == "$2" ]] || e2e_fail "row $1 is '$actual', expected '$2'"
}

# Runs the program in the pane between two readings of the terminal modes;
# e2e_finish checks they match and the program left no process behind.
e2e_launch() {  # arguments...
  e2e_type "stty -g > modes.before; $E2E_BINARY $*; echo \"exit=\$?\"; stty -g > modes.after"
  e2e_keys Enter
}

e2e_restored() {  # checks the modes after the program ended
  e2e_wait_for_file "$E2E_DIR/modes.after" 5 || { e2e_fail "the program did not end"; return; }
  cmp -s "$E2E_DIR/modes.before" "$E2E_DIR/modes.after" || e2e_fail "terminal modes not restored"
  if pgrep -f "^$E2E_BINARY" >/dev/null 2>&1 && pgrep -f "^$E2E_BINARY" | xargs -r ps -o args= -p | grep -q "$E2E_DIR"; then
    e2e_fail "a process is left behind"
  fi
}

e2e_test() {  # name function
  E2E_FAILED=0
  e2e_start "$1"
  "$2"
  e2e_stop
  if ((E2E_FAILED)); then :; else E2E_PASSES=$((E2E_PASSES + 1)); echo "ok   $1"; fi
}
