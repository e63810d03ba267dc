# One journey for each main menu key, from the key to the page it leads to
# and back. Keys that must do nothing are followed by keys that would only
# reach a known page if the first ones were ignored.

# From the menu through the field of view calculator to its result page.
field_of_view_to_result() {  # format-key distance lens
  e2e_type 2
  e2e_expect "Enter (Q) to quit or Spacebar to continue" "field of view introduction"
  e2e_keys Space
  e2e_expect "Select image format" "format page"
  e2e_type "$1"
  e2e_expect "Enter distance to object to be viewed in" "distance question"
  e2e_type "$2"
  e2e_keys Enter
  e2e_expect "Enter lens size (in mm)?" "lens question"
  e2e_type "$3"
  e2e_keys Enter
  e2e_expect "Hit Spacebar to continue" "field of view result"
}

field_of_view_then_magnification() {
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  field_of_view_to_result b 4 8
  e2e_expect_row 3 "           A   8.0 mm lens at     4.00 metres will see"
  e2e_expect_row 5 "           an area     3.200 metres wide by     2.400 metres high"
  e2e_expect_row 8 "           (D)epth of Field is available"
  e2e_expect_row 9 "           (M)onitor View is available"
  e2e_keys Space
  e2e_expect "Enter your Selection" "menu after the result"
  e2e_type x
  e2e_expect "Select Monitor size" "magnification page"
  e2e_expect_row 3 "Magnification is calculated by measuring the field of view"
  e2e_expect_row 9 "    (a) 9 Inch Monitor"
  e2e_type a
  e2e_expect "Magnification is   0.057" "magnification of the 3.2 by 2.4 metre field"
  e2e_expect_row 15 "  Magnification is   0.057 times using a  9 Inch monitor"
  e2e_expect_row 17 "           Hit Spacebar to continue"
  e2e_keys Space
  e2e_expect "Enter your Selection" "menu after the magnification"
  e2e_type p
  e2e_restored
  e2e_expect_exit 0
}
e2e_test "2: field of view, then X on its field" field_of_view_then_magnification

monitor_view_from_result() {
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  # A 16 mm lens at 4 metres sees 1.2 metres high: shorter than a person.
  field_of_view_to_result b 4 16
  e2e_type M
  e2e_expect "Select Monitor size" "monitor view"
  e2e_expect_row 5 "    (a) 9 Inch Monitor"
  e2e_expect_row 7 "    (c) 13 Inch Monitor"
  e2e_type a
  e2e_expect "Hit Spacebar to continue" "monitor view result"
  e2e_expect_row 9 "  When using a   16.00 mm Lens at a distance of    4.00 metres"
  e2e_expect_row 10 "  an average height person would be  1.52 times bigger than the screen"
  e2e_expect_row 11 "  In other words we see  65.62 percent of this person's height"
  e2e_expect_row 14 "  Hit Spacebar to continue"
  e2e_keys Space
  e2e_expect "Enter your Selection" "menu after the monitor view"
  # Leaving with M kept the field for the magnification page too.
  e2e_type X
  e2e_expect "Select Monitor size" "magnification page"
  e2e_type c
  e2e_expect "Magnification is" "magnification result"
  e2e_expect_row 15 "  Magnification is   0.165 times using a 13 Inch monitor"
  e2e_keys Space
  e2e_expect "Enter your Selection" "menu again"
  e2e_type p
  e2e_restored
}
e2e_test "M: monitor view from a result" monitor_view_from_result

depth_of_field_to_infinity() {
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  e2e_type 3
  e2e_expect "Enter (Q) to quit or Spacebar to continue" "depth of field introduction"
  e2e_expect_row 7 "   |       This region of focus is called the 'Depth of Field'.             |"
  e2e_expect_row 21 "   |             Enter (Q) to quit or Spacebar to continue                  |"
  e2e_expect_row 23 "    ------------------------------------------------------------------------"
  e2e_keys Space
  e2e_expect "Select image format" "format page"
  e2e_expect_row 7 "            Enter selection: ( 1/2 is default )"
  e2e_keys Enter
  e2e_expect "Enter distance to object to be viewed in metres?" "distance question"
  e2e_type 10
  e2e_keys Enter
  e2e_expect "Enter lens size (in mm)?" "lens question"
  e2e_type 8
  e2e_keys Enter
  e2e_expect "Select the lens F-Stop:" "F-stop page"
  e2e_expect_row 5 "            (a)  f/1.4"
  e2e_expect_row 9 "            Enter Choice :"
  e2e_type a
  e2e_expect "Hit Spacebar to continue" "depth of field result"
  e2e_expect_row 3 "      A   8.0 mm lens focused at a distance of    10.00 metres with an"
  e2e_expect_row 5 "      F Stop of   1.4 will also be in focus from     2.34 metres away"
  e2e_expect_row 7 "      to infinity"
  e2e_expect_row 9 "      (F)ield of View is available"
  # F carries format, distance and lens over to the field of view.
  e2e_type f
  e2e_expect "will see" "field of view from the depth of field"
  e2e_expect_row 3 "           A   8.0 mm lens at    10.00 metres will see"
  e2e_expect_row 5 "           an area     8.000 metres wide by     6.000 metres high"
  e2e_keys Space
  e2e_expect "Enter your Selection" "menu after the result"
  e2e_type p
  e2e_restored
}
e2e_test "3: depth of field to infinity, then F" depth_of_field_to_infinity

format_conversion_default() {
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  e2e_type 4
  e2e_expect "Enter (Q) to quit or Spacebar to continue" "conversion introduction"
  e2e_expect_row 16 "   |             Enter (Q) to quit or Spacebar to continue                  |"
  e2e_keys Space
  e2e_expect "Select ORIGINAL image format" "originating format page"
  e2e_expect_row 5 "      Enter selection: ( 2/3 is default )"
  e2e_keys Enter
  e2e_expect "Enter lens size (in mm)?" "lens question"
  e2e_type 16
  e2e_keys Enter
  e2e_expect "Hit Spacebar to continue" "conversion result"
  e2e_expect_row 5 "           1/2 Inch Format                 2/3 Inch Format"
  e2e_expect_row 8 "               11.64 mm                        16.00 mm"
  e2e_expect_row 11 "       Hit Spacebar to continue"
  # Only Space leaves: had q left, 4 and Space would end on the format page.
  e2e_type q4
  e2e_keys Space
  e2e_type h
  e2e_expect "Hit Q to Quit or Spacebar to continue" "help page reached only if q and 4 were ignored"
  e2e_type q
  e2e_expect "Enter your Selection" "menu"
  e2e_type p
  e2e_restored
}
e2e_test "4: format conversion, Enter means 2/3 inch" format_conversion_default

units_page_then_feet() {
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  e2e_type 5
  e2e_expect "Enter (I)mperial or (M)etric to select units" "units page"
  e2e_expect_row 3 "            Enter (I)mperial or (M)etric to select units"
  e2e_keys Enter Escape
  e2e_type xi
  e2e_expect "Enter your Selection" "menu in feet"
  e2e_type 2
  e2e_expect "Enter (Q) to quit or Spacebar to continue" "field of view introduction"
  e2e_keys Space
  e2e_expect "Select image format" "format page"
  e2e_keys Enter
  e2e_expect "Enter distance to object to be viewed in feet?" "distance asked in feet"
  e2e_type 100
  e2e_keys Enter
  e2e_expect "Enter lens size (in mm)?" "lens question"
  e2e_type 25
  e2e_keys Enter
  e2e_expect "Hit Spacebar to continue" "result in feet"
  e2e_expect_row 3 "           A  25.0 mm lens at   100.00 feet will see"
  e2e_expect_row 5 "           an area    25.600 feet wide by    19.200 feet high"
  e2e_keys Space
  e2e_expect "Enter your Selection" "menu"
  e2e_type p
  e2e_restored
}
e2e_test "5: units page, then a result in feet" units_page_then_feet

magnification_before_any_result() {
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  e2e_type X
  e2e_expect "Select Monitor size" "magnification page"
  e2e_type a
  e2e_expect "Something is wrong with the data entered !" "error page"
  local shown=$EPOCHREALTIME
  e2e_expect_row 3 "        Something is wrong with the data entered !"
  e2e_expect_row 5 "        In all probability you have entered distance or field of"
  e2e_expect_row 7 "        view data that suggests a lens with a greater/smaller focal"
  e2e_expect_row 9 "        length than is usually used for CCTV purposes."
  e2e_expect_row 11 "        Please redefine your parameters, or Contact our Office for assistance!"
  e2e_expect "Enter your Selection" "menu after the error page" 12
  local gone=$EPOCHREALTIME
  # The page stays for its 5 seconds, less what it took to notice it.
  local tenths=$(((${gone//[.,]/} - ${shown//[.,]/}) / 100000))
  ((tenths >= 45)) || e2e_fail "the error page stayed only $tenths tenths of a second"
  e2e_expect_row 7 "   |                       (1) Focal Length Calculator                      |"
  e2e_type p
  e2e_restored
}
e2e_test "X at once: the error page for 5 seconds, then the menu" magnification_before_any_result

help_pages() {
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  e2e_type h
  e2e_expect "Hit Q to Quit or Spacebar to continue" "help page 1"
  e2e_expect_row 5 "   |                   Welcome to Teleoptimetrics Help                      |"
  e2e_expect_row 23 "                          Hit Q to Quit or Spacebar to continue"
  e2e_keys Space
  e2e_expect "Hit Spacebar to Continue" "help page 2"
  e2e_expect_row 4 "    |                            Definitions                                 |"
  e2e_expect_row 17 "    |   specific Lens, at a specific Distance, @ any f Stop                  |"
  # Q does nothing here: had it left, i and Space would end on information page 2.
  e2e_type Qi
  e2e_keys Space
  e2e_type h
  e2e_expect "Hit Q to Quit or Spacebar to continue" "help page 1 again, Q and i ignored"
  e2e_type Q
  e2e_expect "Enter your Selection" "Q on help page 1 goes back to the menu"
  e2e_type p
  e2e_restored
}
e2e_test "H: help pages 1 and 2, Q on page 2 does nothing" help_pages

information_pages() {
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  e2e_type I
  e2e_expect "Press Spacebar to continue" "information page 1"
  e2e_expect_row 3 "    ------------------------------------------------------------------------"
  e2e_expect_row 20 "    ------------------------------------------------------------------------"
  e2e_row 19 | grep -q "^   |.*Tel.*|$" || e2e_fail "no maker's numbers on row 19"
  # No way back from page 1 but Space: a q is ignored, Space goes to page 2.
  e2e_type q
  e2e_keys Space
  e2e_expect "Press Spacebar to Continue" "information page 2"
  e2e_expect_row 3 "   -------------------------------------------------------------------------"
  e2e_expect_row 20 "   -------------------------------------------------------------------------"
  e2e_keys Space
  e2e_expect "Enter your Selection" "menu after the information pages"
  e2e_type p
  e2e_restored
}
e2e_test "I: information pages 1 and 2" information_pages

upper_p_does_nothing() {
  e2e_launch /m
  e2e_expect "Enter your Selection" "main menu"
  # Had P ended the program, h would go to the shell instead.
  e2e_type Ph
  e2e_expect "Hit Q to Quit or Spacebar to continue" "help page after P"
  e2e_type q
  e2e_expect "Enter your Selection" "menu again"
  e2e_type p
  e2e_restored
  e2e_expect_exit 0
  e2e_screen | grep -q "Camvigilantor PLUS" && e2e_fail "p showed the quit screen"
}
e2e_test "P does nothing, p ends without the quit screen" upper_p_does_nothing
