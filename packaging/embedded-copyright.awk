# The copyright paragraph of a library compiled into the programs, from the
# machine-readable copyright file its Debian package installs: the
# copyright and licence of its "Files: *" paragraph, with the licence's text
# (given there, or in a paragraph of its own).
# Usage: awk -v files=PATTERN -v comment=TEXT -f embedded-copyright.awk /usr/share/doc/PACKAGE/copyright
function end_paragraph() {
  if (in_all) { all_copyright = copyright; all_license = license; all_text = text }
  if (!has_files && license != "" && text != "") standalone[license] = text
  in_all = has_files = 0; copyright = license = text = field = ""
}
/^[ \t]*$/ { end_paragraph(); next }
/^Files:[ \t]*\*[ \t]*$/ { in_all = has_files = 1; field = ""; next }
/^Files:/ { has_files = 1; field = ""; next }
/^Copyright:/ { field = "copyright"; sub(/^Copyright:[ \t]*/, ""); copyright = $0; next }
/^License:/ { field = "license"; sub(/^License:[ \t]*/, ""); license = $0; next }
/^[A-Za-z-]+:/ { field = ""; next }
/^[ \t]/ {
  if (field == "copyright") copyright = copyright "\n " $0
  if (field == "license") text = text $0 "\n"
  next
}
END {
  end_paragraph()
  if (all_license == "") exit 1
  if (all_text == "") all_text = standalone[all_license]
  gsub(/\n  +/, "\n ", all_copyright)
  printf "Files: %s\nCopyright: %s\nLicense: %s\n%s", files, all_copyright, all_license, all_text
  if (comment != "") printf "Comment: %s\n", comment
}
