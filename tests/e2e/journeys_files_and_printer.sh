# Hostile files, file-size limits, printer commands that never end and the
# signals a parent leaves behind. After each: the terminal modes as before,
# no process of the test left, and the files on disk exactly as expected.

# Like e2e_launch, for a command line of its own; PROGRAM stands for the
# program in it.
launch_line() {  # command line
  e2e_type "stty -g > modes.before; ${1//PROGRAM/$E2E_BINARY}; echo \"exit=\$?\" | tee exit.status; stty -g > modes.after"
  e2e_keys Enter
}

# What a run leaves besides the files it is about.
run_files="exit.status modes.after modes.before"

expect_entries() {  # directory "names..." : exactly these, hidden ones included
  local actual expected
  actual=$(cd "$1" && ls -A | sort | paste -sd' ')
  expected=$(tr ' ' '\n' <<<"$2" | sort | paste -sd' ')
  [[ "$actual" == "$expected" ]] || e2e_fail "$1 holds '$actual', expected '$expected'"
}

expect_bytes() {  # file bytes(printf format) [arguments]
  local file=$1 format=$2
  shift 2
  # shellcheck disable=SC2059
  cmp -s <(printf "$format" "$@") "$file" || e2e_fail "$file holds $(od -c "$file" 2>&1 | head -3)"
}

# The export file and the printer copy of a chart with nothing recorded.
export_format='\r\n Image      Lens      Distance         Field of View       Units\r\n Format     Size      To Object       Width      Height\r\n ------     ----      ---------       -----      ------    ----- \r\n 0.000       0.0         0.00          0.00        0.00    \r\n'
printout_format='\r\n\r\n    Image      Lens      Distance         Field of View       Units\r\n    Format     Size      To Object       Width      Height\r\n    ------     ----      ---------       -----      ------    ----- \r\n    0.000       0.0         0.00          0.00        0.00    \r\n\r\n'

wait_for_bytes() {  # file bytes(printf format): until the file holds them, up to 5 seconds
  local waited=0
  while ! cmp -s <(printf "$2") "$1" && ((waited < 100)); do
    sleep 0.05
    waited=$((waited + 1))
  done
}

expect_error_page_then_menu() {  # what failed
  e2e_expect "Something is wrong with the data entered !" "error page ($1)" 3
  e2e_expect "Enter your Selection" "menu after the error page ($1)" 8
}

to_chart_page() {
  e2e_type c
  e2e_expect "Hit (S) to Select a Path" "chart page"
}

# A failing run may leave the program or its children behind: they go, so
# that the next test starts clean.
clear_away() {
  local pid
  for pid in $(e2e_processes); do kill -KILL "$pid" 2>/dev/null; done
}

# Processes of a group that still run (a zombie has ended).
running_in_group() {  # group
  ps -eo pgid=,stat=,pid=,args= | awk -v group="$1" '$1 == group && $2 !~ /^Z/'
}

cfg_that_is_not_a_plain_file() {  # fifo|tty|zero
  case $1 in
    fifo) mkfifo "$E2E_DIR/lensdir.cfg" ;;
    tty) ln -s /dev/tty "$E2E_DIR/lensdir.cfg" ;;
    zero) ln -s /dev/zero "$E2E_DIR/lensdir.cfg" ;;
  esac
  # A program that reads /dev/zero whole must not take the machine with it.
  launch_line "(ulimit -v 1000000; exec PROGRAM /m)"
  e2e_expect "Enter your Selection" "main menu"
  local program peak
  program=$(e2e_program_pid) || { e2e_fail "no program running"; return; }
  to_chart_page
  e2e_type f
  expect_error_page_then_menu "lensdir.cfg is a $1"
  # Its memory at its highest, in kB: a value of 255 characters needs little.
  peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$program/status")
  ((peak < 100000)) || e2e_fail "the program grew to $peak kB"
  e2e_type p
  e2e_restored
  e2e_expect_exit 0
  expect_entries "$E2E_DIR" "lensdir.cfg $run_files"
  case $1 in
    fifo) [[ -p "$E2E_DIR/lensdir.cfg" ]] || e2e_fail "the FIFO is gone" ;;
    *) [[ -L "$E2E_DIR/lensdir.cfg" ]] || e2e_fail "the link is gone" ;;
  esac
  clear_away
}
for kind in fifo tty zero; do
  e2e_test "F with a lensdir.cfg that is a $kind shows the error page at once" cfg_that_is_not_a_plain_file "$kind"
done

size_limit_is_a_failed_write() {
  mkdir "$E2E_DIR/out"
  printf '"out/"\r\n' >"$E2E_DIR/lensdir.cfg"
  printf 'earlier' >"$E2E_DIR/out/lenses.dat"
  printf 'earlier copy\r\n' >"$E2E_DIR/printed.txt"
  e2e_type "export TELEOPT_PRINTER=$E2E_DIR/printed.txt"
  e2e_keys Enter
  # Not one byte more may be written to any file.
  launch_line "(ulimit -f 0; exec PROGRAM /m)"
  e2e_expect "Enter your Selection" "main menu"
  to_chart_page
  e2e_type f
  expect_error_page_then_menu "F"
  to_chart_page
  e2e_type d
  expect_error_page_then_menu "D"
  to_chart_page
  e2e_type s
  e2e_expect "Enter Drive and Directory to place LENSES.DAT" "directory page"
  e2e_type "new/"
  e2e_keys Enter
  expect_error_page_then_menu "S"
  e2e_type p
  e2e_restored
  e2e_expect_exit 0
  expect_bytes "$E2E_DIR/lensdir.cfg" '"out/"\r\n'
  expect_bytes "$E2E_DIR/out/lenses.dat" 'earlier'
  expect_bytes "$E2E_DIR/printed.txt" 'earlier copy\r\n'
  expect_entries "$E2E_DIR" "lensdir.cfg out printed.txt $run_files"
  expect_entries "$E2E_DIR/out" "lenses.dat"
  clear_away
}
e2e_test "under ulimit -f, F, D and S fail on the error page and change nothing" size_limit_is_a_failed_write

printer_command_leaves_nothing() {  # command
  e2e_type "export TELEOPT_PRINTER='|$1' TELEOPT_PRINTER_TIMEOUT=1"
  e2e_keys Enter
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  local program command group
  program=$(e2e_program_pid) || { e2e_fail "no program running"; return; }
  to_chart_page
  e2e_type d
  sleep 0.3
  command=$(pgrep -P "$program" | head -1)
  group=$(ps -o pgid= -p "${command:-0}" | tr -d ' ')
  [[ -n "$group" && "$group" == "$command" ]] || e2e_fail "the command is not in a group of its own: '$group'"
  [[ "$group" != "$(ps -o pgid= -p "$program" | tr -d ' ')" ]] || e2e_fail "the command is in the program's group"
  expect_error_page_then_menu "the time-out"
  [[ -z "$(running_in_group "$group")" ]] || e2e_fail "left running: $(running_in_group "$group")"
  e2e_type p
  e2e_restored
  e2e_expect_exit 0
  expect_entries "$E2E_DIR" "$run_files"
  clear_away
}
e2e_test "a printer command that never ends is ended with its group (sleep)" printer_command_leaves_nothing "sleep 1000"
e2e_test "a printer command that never ends is ended with its group (yes)" printer_command_leaves_nothing "yes >/dev/null"

printer_wait_ends_on() {  # TERM|HUP|INT|kill-pane|setsid
  e2e_type "export TELEOPT_PRINTER='|sleep 1000' TELEOPT_PRINTER_TIMEOUT=3600"
  e2e_keys Enter
  if [[ $1 == setsid ]]; then
    e2e_type "setsid -w $E2E_BINARY /m"
    e2e_keys Enter
  else
    e2e_launch /m
  fi
  e2e_expect "Enter your Selection" "main menu"
  local program command group waited=0
  program=$(e2e_program_pid) || { e2e_fail "no program running"; return; }
  to_chart_page
  e2e_type d
  sleep 0.5
  command=$(pgrep -P "$program" | head -1)
  group=$(ps -o pgid= -p "${command:-0}" | tr -d ' ')
  [[ -n "$group" ]] || e2e_fail "no printer command running"
  case $1 in
    kill-pane) tmux -L "$E2E_SOCKET" kill-pane -t e2e ;;
    setsid) tmux -L "$E2E_SOCKET" kill-session -t e2e ;;
    *) kill -s "$1" "$program" ;;
  esac
  while e2e_running "$program" && ((waited < 20)); do
    sleep 0.05
    waited=$((waited + 1))
  done
  e2e_running "$program" && e2e_fail "the program still waits for the printer a second after $1"
  [[ -n "$group" && -z "$(running_in_group "$group")" ]] || e2e_fail "left running: $(running_in_group "${group:-0}")"
  case $1 in
    kill-pane | setsid) e2e_none_left ;;
    *)
      e2e_restored
      e2e_expect_exit $((128 + $(kill -l "$1")))
      expect_entries "$E2E_DIR" "$run_files"
      ;;
  esac
  clear_away
}
for way in TERM HUP INT kill-pane setsid; do
  e2e_test "a printer wait ends at once on $way" printer_wait_ends_on "$way"
done

# The parent's ignored SIGCHLD and blocked signals are not the program's.
inherited_signal_settings() {  # sigchld|blocked
  e2e_type "export TELEOPT_PRINTER='|cat > printed.txt'"
  e2e_keys Enter
  if [[ $1 == sigchld ]]; then
    launch_line 'perl -e '\''$SIG{CHLD} = "IGNORE"; exec @ARGV or die'\'' PROGRAM /m'
  else
    launch_line 'perl -MPOSIX -e '\''sigprocmask(SIG_BLOCK, POSIX::SigSet->new(SIGTERM, SIGHUP)); exec @ARGV or die'\'' PROGRAM /m'
  fi
  e2e_expect "Enter your Selection" "main menu"
  to_chart_page
  e2e_type d
  e2e_expect "Hit Spacebar to continue" "the printer copy's end"
  e2e_screen | grep -q "Something is wrong" && e2e_fail "a printer command that succeeded shows the error page"
  expect_bytes "$E2E_DIR/printed.txt" "$printout_format"
  e2e_keys Space
  e2e_expect "Enter your Selection" "menu after the printer copy"
  if [[ $1 == sigchld ]]; then
    e2e_type p
  else
    local program
    program=$(e2e_program_pid) && kill -s TERM "$program"
  fi
  e2e_restored
  e2e_expect_exit "$([[ $1 == sigchld ]] && echo 0 || echo 143)"
  expect_entries "$E2E_DIR" "printed.txt $run_files"
  clear_away
}
e2e_test "started with SIGCHLD ignored, a printer command that succeeds prints" inherited_signal_settings sigchld
e2e_test "started with SIGTERM blocked, SIGTERM still ends the program" inherited_signal_settings blocked

# Root may write anything; the rule shows for an ordinary user.
write_protected_files_stay() {
  mkdir "$E2E_DIR/out"
  printf '"out/"\r\n' >"$E2E_DIR/lensdir.cfg"
  printf 'earlier' >"$E2E_DIR/out/lenses.dat"
  chmod 0444 "$E2E_DIR/lensdir.cfg" "$E2E_DIR/out/lenses.dat"
  local as=""
  if [[ $(id -u) == 0 ]]; then
    chown -R nobody:nogroup "$E2E_DIR"
    as="setpriv --reuid=nobody --regid=nogroup --clear-groups"
  fi
  launch_line "$as PROGRAM /m"
  e2e_expect "Enter your Selection" "main menu"
  to_chart_page
  e2e_type f
  expect_error_page_then_menu "F"
  to_chart_page
  e2e_type s
  e2e_expect "Enter Drive and Directory to place LENSES.DAT" "directory page"
  e2e_type "else/"
  e2e_keys Enter
  expect_error_page_then_menu "S"
  e2e_type p
  e2e_restored
  e2e_expect_exit 0
  expect_bytes "$E2E_DIR/lensdir.cfg" '"out/"\r\n'
  expect_bytes "$E2E_DIR/out/lenses.dat" 'earlier'
  [[ "$(stat -c %a "$E2E_DIR/lensdir.cfg" "$E2E_DIR/out/lenses.dat" | paste -sd' ')" == "444 444" ]] ||
    e2e_fail "the modes changed"
  expect_entries "$E2E_DIR" "lensdir.cfg out $run_files"
  expect_entries "$E2E_DIR/out" "lenses.dat"
  clear_away
}
e2e_test "write-protected lenses.dat and lensdir.cfg are failures and stay as they were" write_protected_files_stay

links_are_followed() {
  mkdir "$E2E_DIR/out" "$E2E_DIR/real"
  printf '   "out/"  \r\n' >"$E2E_DIR/real/lensdir.cfg"
  ln -s real/lensdir.cfg "$E2E_DIR/lensdir.cfg"
  printf 'earlier' >"$E2E_DIR/real/lenses.dat"
  chmod 0640 "$E2E_DIR/real/lenses.dat"
  [[ $(id -u) == 0 ]] && chgrp nogroup "$E2E_DIR/real/lenses.dat"
  ln -s ../real/lenses.dat "$E2E_DIR/out/lenses.dat"
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  to_chart_page
  e2e_type f
  wait_for_bytes "$E2E_DIR/real/lenses.dat" "$export_format"
  e2e_expect "Hit (S) to Select a Path" "the chart page again"
  e2e_type s
  e2e_expect "Enter Drive and Directory to place LENSES.DAT" "directory page"
  e2e_type "out/"
  e2e_keys Enter
  e2e_expect "Enter your Selection" "menu after the directory page"
  e2e_type p
  e2e_restored
  e2e_expect_exit 0
  [[ "$(readlink "$E2E_DIR/out/lenses.dat")" == "../real/lenses.dat" ]] || e2e_fail "out/lenses.dat is no longer the link"
  [[ "$(readlink "$E2E_DIR/lensdir.cfg")" == "real/lensdir.cfg" ]] || e2e_fail "lensdir.cfg is no longer the link"
  expect_bytes "$E2E_DIR/real/lenses.dat" "$export_format"
  expect_bytes "$E2E_DIR/real/lensdir.cfg" '"out/"\r\n'
  [[ "$(stat -c %a "$E2E_DIR/real/lenses.dat")" == 640 ]] || e2e_fail "the mode was not kept"
  if [[ $(id -u) == 0 && "$(stat -c %G "$E2E_DIR/real/lenses.dat")" != nogroup ]]; then
    e2e_fail "the group was not kept"
  fi
  expect_entries "$E2E_DIR" "lensdir.cfg out real $run_files"
  expect_entries "$E2E_DIR/out" "lenses.dat"
  expect_entries "$E2E_DIR/real" "lensdir.cfg lenses.dat"
  clear_away
}
e2e_test "F and S through symbolic links replace the files they lead to" links_are_followed

long_last_name_part() {  # length of the export file's last name part
  local front
  front=$(printf '%*s' $(($1 - 10)) '' | tr ' ' x)
  mkdir "$E2E_DIR/out"
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  to_chart_page
  e2e_type s
  e2e_expect "Enter Drive and Directory to place LENSES.DAT" "directory page"
  e2e_type "out/$front"
  e2e_keys Enter
  e2e_expect "Enter your Selection" "menu after the directory page"
  to_chart_page
  e2e_type f
  wait_for_bytes "$E2E_DIR/out/${front}lenses.dat" "$export_format"
  e2e_expect "Hit (S) to Select a Path" "the chart page again"
  e2e_screen | grep -q "Something is wrong" && e2e_fail "the export failed"
  e2e_keys Space
  e2e_expect "Enter your Selection" "menu after the chart page"
  e2e_type p
  e2e_restored
  e2e_expect_exit 0
  expect_bytes "$E2E_DIR/out/${front}lenses.dat" "$export_format"
  expect_entries "$E2E_DIR/out" "${front}lenses.dat"
  expect_entries "$E2E_DIR" "lensdir.cfg out $run_files"
  clear_away
}
for length in 249 255; do
  e2e_test "an export file whose last name part is $length characters long" long_last_name_part "$length"
done
unset kind way length
