#!/usr/bin/env bash
# The real teleopt-calc on real descriptors: a batch piped into standard
# input, output and error lines on their own streams, the exit statuses, the
# version, and a picture on standard output.
# Usage: binary.sh PATH/TO/teleopt-calc VERSION
set -uo pipefail
calc=${1:?teleopt-calc}
version=${2:?version}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

printf 'format,distance,lens\n1/2,10,8\n1/2,x,8\n' | "$calc" fov --batch - --csv >"$work/out" 2>"$work/err"
status=$?
[[ $status -eq 1 ]] || fail "a batch with a bad row exits $status, not 1"
[[ $(wc -l <"$work/out") -eq 3 ]] || fail "the batch gave $(wc -l <"$work/out") lines, not 3"
[[ $(sed -n 2p "$work/out") == 1/2,10,8,8,6,* ]] || fail "good row: $(sed -n 2p "$work/out")"
[[ $(cat "$work/err") == 'teleopt-calc: line 3, column distance: not a number: "x"' ]] ||
  fail "error line: $(cat "$work/err")"

"$calc" fov --format 1/2 --distance 10 --lens 8 >"$work/out" 2>"$work/err"
status=$?
[[ $status -eq 0 && ! -s $work/err ]] || fail "one good case exits $status"
[[ $(head -n 1 "$work/out") == '           A   8.0 mm lens at    10.00 metres will see' ]] ||
  fail "one case: $(head -n 1 "$work/out")"

"$calc" fov --format 1/2 --distance 10 >"$work/out" 2>"$work/err"
status=$?
[[ $status -eq 2 && ! -s $work/out ]] || fail "a missing option exits $status"
grep -q 'Run with --help for more information.' "$work/err" || fail "no hint: $(cat "$work/err")"

[[ $("$calc" --version) == "teleopt-calc $version" ]] || fail "version: $("$calc" --version)"

if command -v xmllint >/dev/null; then
  "$calc" dori --format 1/2.8 --resolution 1920x1080 --lens 4 --svg - >"$work/picture.svg" ||
    fail "the picture exits $?"
  xmllint --noout "$work/picture.svg" || fail "the picture on standard output is not well-formed XML"
else
  echo "skipped the picture check: xmllint is missing (Debian libxml2-utils)"
fi

((failures == 0)) && echo "ok"
exit $((failures > 0))
