# Finishes the page help2man makes of teleopt-calc's help: each run of
# example commands, which help2man fills into one paragraph, becomes a
# literal block of one command a line (a long one goes on after a
# backslash, as a shell reads it), and hyphenation is off (HY is what each
# paragraph of the man macros sets it back to), so that no option name is
# split at a line's end.
# Usage: awk -f literal-examples.awk PAGE > FINISHED
function flush_example(   words, count, i, line, shown, word) {
  count = split(example, words, " ")
  line = ""
  for (i = 1; i <= count; i++) {
    word = words[i]
    shown = line " " word
    gsub(/\\-/, "-", shown)
    gsub(/\\e/, "\\", shown)
    if (line != "" && length(shown) > 58) {
      print line " \\e"
      line = "    " word
    } else {
      line = line == "" ? word : line " " word
    }
  }
  print line
}
/^\.TH / { print; print ".nr HY 0"; print ".nh"; next }
/^\.EX/ { literal = 1 }
/^\.EE/ { literal = 0 }
!literal && /^teleopt\\-calc / {
  if (!open) print ".EX"
  open = 1
  example = $0
  gsub(/\\f[BIR]/, "", example)
  flush_example()
  next
}
open { print ".EE"; open = 0 }
{ print }
END { if (open) print ".EE" }
