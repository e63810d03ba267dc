# Journeys through the calculators, the chart and the other screens.

focal_length_journey() {
  e2e_launch /i
  e2e_expect "Enter your Selection" "main menu"
  e2e_type 1
  e2e_expect "Enter (Q) to quit or Spacebar to continue" "introduction"
  e2e_keys Space
  e2e_expect "Select image format" "format page"
  e2e_keys Enter
  e2e_expect "Enter distance to object to be viewed in feet?" "distance question"
  e2e_type 50
  e2e_keys Enter
  e2e_expect "Do you know (W)idth or (H)eight of object" "width or height"
  e2e_type w
  e2e_expect "Enter width of object to be viewed in feet?" "width question"
  e2e_type 10
  e2e_keys Enter
  e2e_expect "Hit Spacebar to continue" "result page"
  e2e_expect_row 3 "           The lens should have a focal length of  25.0 mm"
  e2e_expect_row 6 "           A  25.0 mm lens at    50.00 feet will see"
  e2e_expect_row 8 "           an area    12.800 feet  wide by     9.600 feet  high"
  e2e_keys Space
  e2e_expect "Enter your Selection" "back at the menu"
  e2e_type p
  e2e_restored
}
e2e_test "focal length from the menu to its result" focal_length_journey

chart_export_and_printer() {
  e2e_type "export TELEOPT_PRINTER=$E2E_DIR/printed.txt"
  e2e_keys Enter
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  # Two field-of-view results: 20 m with 50 mm on 2/3 inch, twice.
  local i
  for i in 1 2; do
    e2e_type 2
    e2e_expect "Enter (Q) to quit or Spacebar to continue" "introduction"
    e2e_keys Space
    e2e_expect "Select image format" "format page"
    e2e_type c
    e2e_expect "Enter distance to object to be viewed in metres?" "distance"
    e2e_type 20
    e2e_keys Enter
    e2e_expect "Enter lens size (in mm)?" "lens"
    e2e_type 50
    e2e_keys Enter
    e2e_expect "Hit Spacebar to continue" "result"
    e2e_keys Space
    e2e_expect "Enter your Selection" "menu again"
  done
  e2e_type C
  e2e_expect "Hit (S) to Select a Path" "chart page"
  e2e_expect_row 6 "    0.667      50.0        20.00          3.52        2.64    metres"
  e2e_type S
  e2e_expect "Enter Drive and Directory to place LENSES.DAT" "directory page"
  e2e_type "$E2E_DIR/out/"
  mkdir -p "$E2E_DIR/out"
  e2e_keys Enter
  e2e_expect "Enter your Selection" "menu after the directory page"
  e2e_type c
  e2e_expect "Hit (S) to Select a Path" "chart page"
  e2e_type F
  e2e_wait_for_file "$E2E_DIR/out/lenses.dat" 5 || e2e_fail "no lenses.dat"
  e2e_expect "Hit (S) to Select a Path" "chart page after the export"
  local row=" 0.667      50.0        20.00          3.52        2.64    metres"
  printf '\r\n Image      Lens      Distance         Field of View       Units\r\n Format     Size      To Object       Width      Height\r\n ------     ----      ---------       -----      ------    ----- \r\n%s\r\n%s\r\n' \
    "$row" "$row" > "$E2E_DIR/expected.dat"
  cmp -s "$E2E_DIR/expected.dat" "$E2E_DIR/out/lenses.dat" || e2e_fail "lenses.dat bytes differ: $(od -c "$E2E_DIR/out/lenses.dat" | head -5)"
  printf '"%s"\r\n' "$E2E_DIR/out/" > "$E2E_DIR/expected.cfg"
  cmp -s "$E2E_DIR/expected.cfg" "$E2E_DIR/lensdir.cfg" || e2e_fail "lensdir.cfg bytes differ"
  e2e_type D
  e2e_expect "Hit Spacebar to continue" "printer copy"
  local printed="    0.667      50.0        20.00          3.52        2.64    metres"
  printf '\r\n\r\n    Image      Lens      Distance         Field of View       Units\r\n    Format     Size      To Object       Width      Height\r\n    ------     ----      ---------       -----      ------    ----- \r\n%s\r\n%s\r\n\r\n' \
    "$printed" "$printed" > "$E2E_DIR/expected.prn"
  cmp -s "$E2E_DIR/expected.prn" "$E2E_DIR/printed.txt" || e2e_fail "printer bytes differ: $(od -c "$E2E_DIR/printed.txt" | head -8)"
  e2e_keys Space
  e2e_expect "Enter your Selection" "menu after printing"
  e2e_type p
  e2e_restored
}
e2e_test "chart: two results, directory, export, printer copy" chart_export_and_printer

quit_screen_stays() {
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  e2e_type q
  e2e_restored
  e2e_expect "Camvigilantor PLUS" "quit screen text kept after the end" 8
  e2e_expect "Vantrelix Systems Inc." "maker's name kept"
}
e2e_test "the quit screen stays on the terminal" quit_screen_stays

shell_and_back() {
  e2e_type "export COMSPEC=/bin/bash"
  e2e_keys Enter
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  e2e_type 6
  e2e_expect "Type 'exit' to return to Teleoptimetrics" "shell header"
  e2e_expect_row 2 "    Type 'exit' to return to Teleoptimetrics"
  sleep 0.3
  e2e_type "echo inside-the-shell"
  e2e_keys Enter
  e2e_expect "inside-the-shell" "the shell answers"
  e2e_row 3 | grep -q "^    Vantrelix Systems Inc.  Tel" || e2e_fail "header row 3 lost"
  e2e_type exit
  e2e_keys Enter
  e2e_expect "Enter your Selection" "a fresh main menu"
  e2e_expect_row 7 "   |                       (1) Focal Length Calculator                      |"
  e2e_type p
  e2e_restored
}
e2e_test "shell screen and exit back to the menu" shell_and_back

# An end signal while the interpreter runs ends the interpreter and the
# program at once, whatever the interpreter does with the signal itself.
end_signal_in_the_shell() {
  local signal pid started tenths
  e2e_type "export COMSPEC=/bin/bash"
  e2e_keys Enter
  for signal in TERM HUP; do
    rm -f "$E2E_DIR/modes.after" "$E2E_DIR/exit.status"
    e2e_launch /m
    e2e_expect "Enter your Selection" "main menu"
    e2e_type 6
    e2e_expect "Type 'exit' to return to Teleoptimetrics" "shell header"
    sleep 0.3
    pid=$(e2e_program_pid) || { e2e_fail "no program to signal"; return; }
    started=$EPOCHREALTIME
    kill -s "$signal" "$pid"
    e2e_wait_for_file "$E2E_DIR/exit.status" 5 || { e2e_fail "SIG$signal did not end the program"; return; }
    tenths=$(( (${EPOCHREALTIME/./} - ${started/./}) / 100000 ))
    ((tenths < 10)) || e2e_fail "SIG$signal took $tenths tenths of a second"
    e2e_restored
    e2e_screen_restored
    e2e_expect_exit $((128 + $(kill -l "$signal")))
  done
}
e2e_test "an end signal while the shell runs ends both at once" end_signal_in_the_shell

shell_that_cannot_start() {
  e2e_type "export COMSPEC=/no/such/interpreter"
  e2e_keys Enter
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  e2e_type 6
  e2e_expect "Something is wrong with the data entered !" "error page" 
  e2e_expect "Enter your Selection" "menu after the error page" 8
  e2e_type p
  e2e_restored
}
e2e_test "a shell that cannot start shows the error page" shell_that_cannot_start
