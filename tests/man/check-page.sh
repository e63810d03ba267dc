#!/usr/bin/env bash
# Renders one manual page the way man shows it on an 80-column terminal and
# checks it: no warnings from man or groff, no line wider than the terminal,
# the version in its footer, and the section headings and terms it must have.
# Usage: check-page.sh PAGE VERSION [--sections NAME...] [--terms TEXT...]
#   a term is a line of its own in the rendered page, such as "/m, /M" or
#   "Command fov:".
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell_test.sh"
page=$1
version=$2
shift 2
fail_context="$page: "

# Plain text, as man writes it to a pipe.
unset MAN_KEEP_FORMATTING
if ! LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$work/page" 2>"$work/man.err"; then
  fail "man -l failed"
fi
[[ -s $work/man.err ]] && fail "man says: $(cat "$work/man.err")"
# Every warning groff has, not only the few that man turns on.
groff -ww -z -t -man "$page" 2>"$work/groff.err"
[[ -s $work/groff.err ]] && fail "groff says: $(cat "$work/groff.err")"
[[ -s $work/page ]] || fail "renders as nothing"

widest=$(LC_ALL=C.UTF-8 wc -L <"$work/page")
((widest <= 80)) || fail "a line is $widest columns wide: $(LC_ALL=C.UTF-8 awk 'length > 80' "$work/page" | head -n 1)"
tail -n 1 "$work/page" | grep -qF "$version" || fail "the footer does not show version $version: $(tail -n 1 "$work/page")"

# Every example is a command a line, as pasted into a shell: it starts its
# line, no line holds two, and a line of its options goes on only after a
# backslash. No option name is hyphenated at a line's end.
awk '{ sub(/^[ \t]+/, ""); sub(/^\$ /, "") }
     /teleopt-calc +[a-z][a-z-]* +--/ && !/^teleopt-calc [a-z][a-z-]* --/ { print "mid-line: " $0; bad = 1 }
     /teleopt-calc.*teleopt-calc [a-z]/ { print "two on a line: " $0; bad = 1 }
     /^--/ && example && !continued { print "not continued: " $0; bad = 1 }
     { example = /^teleopt-calc [a-z][a-z-]* --/ || (example && continued); continued = /\\$/ }
     END { exit bad }' "$work/page" >"$work/examples" ||
  fail "an example is not a literal line: $(head -n 1 "$work/examples")"
if grep -qE -- '--[a-z][a-z-]*‐$' "$work/page"; then
  fail "an option name is hyphenated: $(grep -E -- '--[a-z][a-z-]*‐$' "$work/page" | head -n 1)"
fi

mode=
for argument in "$@"; do
  case $argument in
    --sections | --terms) mode=$argument ;;
    *)
      if [[ $mode == --sections ]]; then
        grep -qxF -- "$argument" "$work/page" || fail "no section $argument"
      else
        awk -v term="$argument" '{ sub(/^[ \t]+/, ""); sub(/[ \t]+$/, "") } $0 == term { found = 1 }
                                 END { exit !found }' "$work/page" || fail "no line of its own for $argument"
      fi
      ;;
  esac
done

if ((failures > 0)); then
  echo "--- rendered page:" >&2
  cat "$work/page" >&2
  exit 1
fi
echo "ok: $page"
