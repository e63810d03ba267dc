# A printer command that leaves for a session of its own, printer files that
# cannot be written, an empty printer command, and lensdir.cfg files written
# by hand.

cfg_journey_chart_page() {
  e2e_type c
  e2e_expect "Hit (S) to Select a Path" "chart page"
}

cfg_journey_error_then_menu() {  # what failed
  e2e_expect "Something is wrong with the data entered !" "error page ($1)" 3
  e2e_expect "Enter your Selection" "menu after the error page ($1)" 8
}

printer_session_escape_is_ended() {
  e2e_type "export TELEOPT_PRINTER='|setsid sleep 1234' TELEOPT_PRINTER_TIMEOUT=1"
  e2e_keys Enter
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  cfg_journey_chart_page
  e2e_type d
  cfg_journey_error_then_menu "the time-out"
  local pid left=""
  for pid in $(e2e_processes); do
    [[ "$(cat "/proc/$pid/cmdline" 2>/dev/null | tr '\0' ' ')" == "sleep 1234 " ]] && e2e_running "$pid" && left+=" $pid"
  done
  [[ -z "$left" ]] || e2e_fail "the command's own session runs on:$left"
  e2e_type p
  e2e_restored
  e2e_expect_exit 0
  for pid in $(e2e_processes); do kill -KILL "$pid" 2>/dev/null; done
}
e2e_test "a printer command in a session of its own is ended with the copy" printer_session_escape_is_ended

printer_that_cannot_print() {  # TELEOPT_PRINTER [shell prefix]
  e2e_type "export TELEOPT_PRINTER='$1'"
  e2e_keys Enter
  e2e_type "stty -g > modes.before; (${2:-true}; exec $E2E_BINARY /m); echo \"exit=\$?\" | tee exit.status; stty -g > modes.after"
  e2e_keys Enter
  e2e_expect "Enter your Selection" "main menu"
  cfg_journey_chart_page
  e2e_type d
  cfg_journey_error_then_menu "$1"
  e2e_type p
  e2e_restored
  e2e_expect_exit 0
  [[ ! -e "$E2E_DIR/new-printer.txt" ]] || e2e_fail "a printer file that could not be written is left behind"
  for pid in $(e2e_processes); do kill -KILL "$pid" 2>/dev/null; done
}
e2e_test "a new printer file on a full file system is removed" printer_that_cannot_print new-printer.txt "ulimit -f 0"
e2e_test "an empty printer command is a printer failure" printer_that_cannot_print "|"

cfg_as_written_elsewhere() {  # printf format of lensdir.cfg, directory the file goes to [its name there]
  mkdir -p "$E2E_DIR/$2"
  # shellcheck disable=SC2059
  printf "$1" >"$E2E_DIR/lensdir.cfg"
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  cfg_journey_chart_page
  e2e_type f
  sleep 0.5
  e2e_expect "Hit (S) to Select a Path" "chart page after F"
  e2e_screen | grep -q "Something is wrong" && e2e_fail "the error page came"
  [[ -s "$E2E_DIR/$2/${3:-lenses.dat}" ]] || e2e_fail "no ${3:-lenses.dat} in $2: $(cd "$E2E_DIR" && find . -name '*lenses.dat')"
  e2e_keys Space
  e2e_expect "Enter your Selection" "main menu"
  e2e_type p
  e2e_restored
  e2e_expect_exit 0
}
# 242 characters, 482 bytes: read back whole, not cut at byte 255.
wide=$(printf 'é%.0s' {1..120})
e2e_test "lensdir.cfg of 242 two-byte characters" cfg_as_written_elsewhere "\"$wide/$wide/\"\r\n" "$wide/$wide"
unset wide

cfg_not_a_directory_line() {  # printf format of lensdir.cfg [directory made first]
  [[ -z "${2:-}" ]] || mkdir -p "$E2E_DIR/$2"
  # shellcheck disable=SC2059
  printf "$1" >"$E2E_DIR/lensdir.cfg"
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  cfg_journey_chart_page
  e2e_type f
  cfg_journey_error_then_menu "lensdir.cfg '$1'"
  e2e_type p
  e2e_restored
  e2e_expect_exit 0
  [[ -z "$(cd "$E2E_DIR" && find . -name '*lenses.dat')" ]] || e2e_fail "an export file was written"
}
e2e_test "a lensdir.cfg of blanks only is still the error page" cfg_not_a_directory_line '   '
e2e_test "a lensdir.cfg without its closing quote is still the error page" cfg_not_a_directory_line '"out/\r\n'
# Unquoted, the value runs to a comma or a line end and keeps every byte up
# to it: without a line end it is incomplete, a byte-order mark names a
# directory that is not there, and a trailing blank starts the file's name.
e2e_test "an unquoted lensdir.cfg without a line end is the error page" cfg_not_a_directory_line 'out/' out
e2e_test "a byte-order mark belongs to an unquoted directory" cfg_not_a_directory_line '\xef\xbb\xbfout/\r\n' out
e2e_test "a trailing blank belongs to an unquoted directory" cfg_as_written_elsewhere 'out/ \n' out ' lenses.dat'
