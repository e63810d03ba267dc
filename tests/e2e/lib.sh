# Helpers for driving the real program in a tmux pane of 80 x 25.
# Each test gets its own tmux server and working directory.

E2E_FAILURES=0
E2E_PASSES=0

e2e_start() {  # name: starts a pane running an interactive bash in a fresh directory
  E2E_NAME=$1
  E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/teleopt-e2e.XXXXXX")
  # Named after the directory, so unique while the test runs: journeys run
  # side by side, and $$ is the same in every subshell.
  E2E_SOCKET="teleopt-e2e-${E2E_DIR##*.}"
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
# e2e_restored checks they match and the program left no process behind.
# E2E_ENV, when set, is put before the program as environment assignments.
e2e_launch() {  # arguments...
  e2e_type "stty -g > modes.before; ${E2E_ENV:-}${E2E_ENV:+ }$E2E_BINARY $*; echo \"exit=\$?\" | tee exit.status; stty -g > modes.after"
  e2e_keys Enter
}

e2e_restored() {  # [seconds]: checks the modes after the program ended
  e2e_wait_for_file "$E2E_DIR/modes.after" "${1:-5}" || { e2e_fail "the program did not end"; return; }
  cmp -s "$E2E_DIR/modes.before" "$E2E_DIR/modes.after" || e2e_fail "terminal modes not restored"
  e2e_none_left
}

# An interactive shell puts the modes back itself after a job that a signal
# killed; the normal screen and the keypad mode tell whether the program did.
e2e_screen_restored() {
  local state
  state=$(tmux -L "$E2E_SOCKET" display-message -p -t e2e '#{alternate_on}#{keypad_flag}#{scroll_region_upper},#{scroll_region_lower}')
  [[ "$state" == "00"0,$(($(tmux -L "$E2E_SOCKET" display-message -p -t e2e '#{pane_height}') - 1)) ]] ||
    e2e_fail "screen not given back (alternate screen, keypad, scroll region: $state)"
}

e2e_expect_exit() {  # status: how the last launch ended
  local status
  status=$(cat "$E2E_DIR/exit.status" 2>/dev/null)
  [[ "$status" == "exit=$1" ]] || e2e_fail "ended with '$status', expected exit=$1"
}

# Processes working in the test's directory, the pane's shell aside: the
# program and anything it started.
e2e_processes() {
  local shell
  shell=$(tmux -L "$E2E_SOCKET" display-message -p -t e2e '#{pane_pid}' 2>/dev/null)
  find /proc -mindepth 2 -maxdepth 2 -path '/proc/[0-9]*/cwd' -lname "$(realpath "$E2E_DIR")" 2>/dev/null |
    cut -d/ -f3 | grep -vx -- "${shell:-none}"
}

e2e_running() {  # pid: true while the process runs (an unreaped zombie has ended)
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  [[ "${stat##*) }" != [ZX]* ]]
}

e2e_program_pid() {  # the running program's process id
  local pid
  for pid in $(e2e_processes); do
    if [[ "$(readlink "/proc/$pid/exe" 2>/dev/null)" == "$E2E_BINARY" ]]; then
      echo "$pid"
      return 0
    fi
  done
  return 1
}

e2e_none_left() {  # waits for every process of the test's directory to go
  local waited=0 left
  # The shell's own last commands may still be on their way out.
  while left=$(e2e_processes) && [[ -n "$left" ]]; do
    sleep 0.05
    waited=$((waited + 1))
    if ((waited > 40)); then
      e2e_fail "processes left behind: $(ps -o pid=,stat=,args= -p "$(echo "$left" | paste -sd,)")"
      return 1
    fi
  done
}

e2e_cpu_ticks() {  # pid: user and system time used so far, in clock ticks
  local stat fields
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  # The fields after the command name, which is in brackets.
  read -r -a fields <<<"${stat##*) }"
  echo $((fields[11] + fields[12]))
}

# The colour of one cell as the pane shows it, in the program's numbering:
# 0-15 for the text palette (PC order: blue 1, red 4), 16 more when it
# blinks, "default" for a cell in the terminal's own colour. The bright half
# is a bright foreground on 16-colour terminals and bold on 8-colour ones.
e2e_colour_at() {  # row column
  tmux -L "$E2E_SOCKET" capture-pane -t e2e -e -p | perl -e '
    my ($row, $column) = @ARGV;
    my @pc = (0, 4, 2, 6, 1, 5, 3, 7);
    my ($fg, $bold, $blink) = (-1, 0, 0);
    my $n = 0;
    while (my $line = <STDIN>) {
      chomp $line;
      $n++;
      my $col = 0;
      while ($line =~ /\G(?:\e\[([0-9;:]*)m|\e[^a-zA-Z]*[a-zA-Z]|(.))/gcs) {
        if (defined $1) {
          my @p = split /[;:]/, $1;
          @p = (0) unless @p;
          while (@p) {
            my $c = shift @p;
            $c = 0 if $c eq "";
            if ($c == 0) { ($fg, $bold, $blink) = (-1, 0, 0) }
            elsif ($c == 1) { $bold = 1 }
            elsif ($c == 22) { $bold = 0 }
            elsif ($c == 5) { $blink = 1 }
            elsif ($c == 25) { $blink = 0 }
            elsif ($c >= 30 && $c <= 37) { $fg = $c - 30 }
            elsif ($c >= 90 && $c <= 97) { $fg = $c - 90 + 8 }
            elsif ($c == 39) { $fg = -1 }
            elsif ($c == 38 || $c == 48) {
              my $kind = shift @p;
              if ($kind == 5) { my $i = shift @p; $fg = $i if $c == 38 && $i < 16 }
              elsif ($kind == 2) { shift @p for 1 .. 3 }
            }
          }
        } elsif (defined $2) {
          $col++;
          if ($n == $row && $col == $column) {
            if ($fg < 0) { print "default\n"; exit }
            my $base = $pc[$fg % 8];
            my $bright = ($fg >= 8 || $bold) ? 8 : 0;
            print $base + $bright + ($blink ? 16 : 0), "\n";
            exit;
          }
        }
      }
    }
    print "none\n";
  ' "$1" "$2"
}

e2e_expect_colour() {  # row column colour
  local actual
  actual=$(e2e_colour_at "$1" "$2")
  [[ "$actual" == "$3" ]] || e2e_fail "row $1 column $2 has colour $actual, expected $3"
}

# A journey file is a list of e2e_test calls. run.sh sources each file twice
# over: with E2E_LIST set the calls name their journeys (number and name, a
# line each); with E2E_PICK=n only the n-th call of the file runs.
E2E_CALLS=0
e2e_test() {  # name function [arguments...]; E2E_ONLY, when set, runs just the journeys whose name holds it
  E2E_CALLS=$((E2E_CALLS + 1))
  [[ -n "${E2E_ONLY:-}" && "$1" != *"$E2E_ONLY"* ]] && return
  if [[ -n "${E2E_LIST:-}" ]]; then
    printf '%s\t%s\n' "$E2E_CALLS" "$1"
    return
  fi
  [[ -n "${E2E_PICK:-}" && "$E2E_PICK" != "$E2E_CALLS" ]] && return
  E2E_FAILED=0
  e2e_start "$1"
  "$2" "${@:3}"
  e2e_stop
  if ((E2E_FAILED)); then :; else E2E_PASSES=$((E2E_PASSES + 1)); echo "ok   $1"; fi
}
