#!/bin/sh
# What help2man reads as teleopt-calc's help. The program's --help lists its
# commands but not their options, so each command's own --help follows it,
# shaped so that help2man gives every command a synopsis line and a
# subsection of its options.
# Usage: calc-help.sh PROGRAM --help|--version
set -eu
program=$1
case ${2:-} in
  --version) exec "$program" --version ;;
  --help) ;;
  *)
    echo "usage: calc-help.sh PROGRAM --help|--version" >&2
    exit 2
    ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$program" --help >"$work/help"

# The names under the command list's heading, up to the next blank line.
awk 'tolower($0) ~ /^(sub)?commands:[ \t]*$/ { inside = 1; next }
     inside && /^[ \t]*$/ { exit }
     inside && /^[ \t]+[^ \t-]/ { print $1 }
     inside && /^[^ \t]/ { exit }' "$work/help" >"$work/commands"

: >"$work/usages"
: >"$work/sections"
while read -r command; do
  "$program" "$command" --help >"$work/command"
  sed -n 's/^Usage: /  or:  /p' "$work/command" >>"$work/usages"
  # The description (the lines before Usage) opens the subsection; its own
  # headings are indented so they stay inside it. What every command repeats
  # (the help options, a footer) is shown once, above.
  awk -v name="$command" -v top="$work/help" '
    BEGIN {
      while ((getline line < top) > 0) shown[line] = 1
      print ""; print "Command " name ":"
    }
    /^Usage: / { usage = 1; print ""; next }
    !usage { if ($0 != "") print "  " $0; next }
    # A word that is no option (SITE) has no dash for help2man to take it by:
    # it becomes a paragraph of its own, "SITE: what it is".
    /^Positionals:/ { positional = 1; next }
    positional && /^  [^ -]/ {
      if (text != "") print "  " text
      line = $0; sub(/^  [^ ]+ +/, "", line); text = $1 ": " line; next
    }
    positional && /^      / { line = $0; sub(/^ +/, "", line); text = text " " line; next }
    positional { if (text != "") { print "  " text; print "" } positional = 0; text = "" }
    /^[ \t]*-h,--help([ \t]|$)/ || /^[ \t]*--help-all([ \t]|$)/ { next }
    /^Examples:/ { print "  " $0; next }
    tolower($0) ~ /^options:[ \t]*$/ || /^[ \t]*$/ || ($0 in shown && /^[^ \t]/) { next }
    /^[^ \t]/ { print "  " $0; next }
    { print }' "$work/command" >>"$work/sections"
done <"$work/commands"

# The program's own examples are left to the page's fuller EXAMPLES section.
awk -v usages="$work/usages" '
  /^Examples:/ { examples = 1; next }
  examples && /^[ \t]/ { next }
  { examples = 0; print }
  /^Usage: / && !done { while ((getline line < usages) > 0) print line; done = 1 }' "$work/help"
cat "$work/sections"
