#!/usr/bin/env bash
# The real teleopt-calc on real descriptors: a batch piped into standard
# input, output and error lines on their own streams, the exit statuses, the
# version, and a picture on standard output.
# Usage: binary.sh PATH/TO/teleopt-calc VERSION
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell_test.sh"
# Under AddressSanitizer, freed memory is held back from reuse (to catch a
# use after free); without that hold the memory figures are the program's own.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0"
calc=${1:?teleopt-calc}
version=${2:?version}

printf 'format,distance,lens\n1/2,10,8\n1/2,x,8\n' | "$calc" fov --batch - --csv >"$work/out" 2>"$work/err"
status=$?
[[ $status -eq 1 ]] || fail "a batch with a bad row exits $status, not 1"
[[ $(wc -l <"$work/out") -eq 3 ]] || fail "the batch gave $(wc -l <"$work/out") lines, not 3"
[[ $(sed -n 2p "$work/out") == 1/2,10,8,8,6,* ]] || fail "good row: $(sed -n 2p "$work/out")"
[[ $(cat "$work/err") == 'teleopt-calc: line 3, column distance: not a number: "x"' ]] ||
  fail "error line: $(cat "$work/err")"

# A pipe that stalls: the rows read so far are out before the next arrives,
# for either batch form.
mkfifo "$work/stalled"
for run in "csv 1" "jsonl 1" "csv 8" "jsonl 8"; do
  read -r form jobs <<<"$run"
  if [[ $form == csv ]]; then
    first=$'format,distance,lens\n1/3,10,4\n' last=$'1/3,20,4\n'
  else
    first=$'{"format":"1/3","distance":10,"lens":4}\n' last=$'{"format":"1/3","distance":20,"lens":4}\n'
  fi
  # Emptied first: the program's own redirection comes after the fork, so
  # the look below could otherwise count the previous run's lines.
  : >"$work/out"
  "$calc" fov --batch - --batch-format "$form" --jobs "$jobs" --csv <"$work/stalled" >"$work/out" 2>"$work/err" &
  calcPid=$!
  exec 3>"$work/stalled"
  printf '%s' "$first" >&3
  for ((i = 0; i < 100; i++)); do
    [[ $(wc -l <"$work/out") -ge 2 ]] && break
    sleep 0.05
  done
  [[ $(wc -l <"$work/out") -eq 2 ]] || fail "$form --jobs $jobs: a stalled pipe gave $(wc -l <"$work/out") lines in 5 s, not 2"
  printf '%s' "$last" >&3
  exec 3>&-
  wait "$calcPid" || fail "$form --jobs $jobs: the stalled batch exits $?"
  [[ $(sed -n 3p "$work/out") == 1/3,*20,4,24,18,* ]] || fail "$form --jobs $jobs: after the stall: $(sed -n 3p "$work/out")"
done

# A line that never ends is reported at the limit, a CSV header too, and
# reading past it takes no more memory.
timeout 10 "$calc" fov --batch /dev/zero >"$work/out" 2>"$work/err"
status=$?
[[ $status -eq 2 && ! -s $work/out ]] || fail "a CSV batch of /dev/zero exits $status, not 2"
[[ $(head -n 1 "$work/err") == 'teleopt-calc: the header of the batch cannot be read: longer than 65536 bytes' ]] ||
  fail "a CSV batch of /dev/zero: $(head -n 1 "$work/err")"
# Four workers whatever the machine: each holds buffers of its own. What the
# same four hold over one short row is the base: a sanitizer's own memory
# comes with the program and is no part of the line.
{
  echo '{"format":"1/3","distance":10,"lens":4}'
  sleep 1
} | "$calc" fov --batch - --batch-format jsonl --csv --jobs 4 >/dev/null 2>&1 &
basePid=$!
sleep 0.7
baseKb=$(awk '/^VmHWM/ { print $2 }' "/proc/$basePid/status")
wait "$basePid"
: >"$work/out"
: >"$work/err"
"$calc" fov --batch /dev/zero --batch-format jsonl --csv --jobs 4 >"$work/out" 2>"$work/err" &
zeroPid=$!
for ((i = 0; i < 100; i++)); do
  [[ -s $work/err && $(wc -l <"$work/out") -ge 2 ]] && break
  sleep 0.05
done
sleep 0.5
peakKb=$(awk '/^VmHWM/ { print $2 }' "/proc/$zeroPid/status")
kill "$zeroPid"
wait "$zeroPid" 2>/dev/null
[[ $(cat "$work/err") == 'teleopt-calc: line 1: longer than 65536 bytes' ]] ||
  fail "a JSON Lines batch of /dev/zero: $(cat "$work/err")"
[[ $(sed -n 2p "$work/out") == *,'longer than 65536 bytes' ]] ||
  fail "a JSON Lines batch of /dev/zero gave no error row: $(sed -n 2p "$work/out")"
((peakKb - baseKb < 8192)) || fail "reading past an endless line took $peakKb kB, against $baseKb kB for one short row"

"$calc" fov --format 1/2 --distance 10 --lens 8 >"$work/out" 2>"$work/err"
status=$?
[[ $status -eq 0 && ! -s $work/err ]] || fail "one good case exits $status"
[[ $(head -n 1 "$work/out") == '           A   8.0 mm lens at    10.00 metres will see' ]] ||
  fail "one case: $(head -n 1 "$work/out")"

"$calc" fov --format 1/2 --distance 10 >"$work/out" 2>"$work/err"
status=$?
[[ $status -eq 2 && ! -s $work/out ]] || fail "a missing option exits $status"
grep -q 'Run with --help for more information.' "$work/err" || fail "no hint: $(cat "$work/err")"

# The version, then the copyright and the licence, as GNU programs give them.
"$calc" --version >"$work/out"
[[ $(head -n 1 "$work/out") == "teleopt-calc $version" ]] || fail "version: $(head -n 1 "$work/out")"
grep -q '^Copyright (c) ' "$work/out" || fail "--version has no copyright line: $(cat "$work/out")"
grep -q '^License ' "$work/out" || fail "--version has no licence line: $(cat "$work/out")"

# A batch typed at a terminal says that its rows are awaited; from a pipe it
# says nothing. script gives the program a terminal as its standard input.
if command -v script >/dev/null; then
  printf 'format,distance,lens\n1/2,10,8\n' |
    timeout 10 script -qec "'$calc' fov --batch - --csv 2>'$work/err' >'$work/out'" /dev/null >/dev/null
  [[ $(cat "$work/err") == "teleopt-calc: waiting for the rows of the batch on the terminal"* ]] ||
    fail "a batch from a terminal: standard error says: $(cat "$work/err")"
  [[ $(sed -n 2p "$work/out") == 1/2,10,8,8,6,* ]] || fail "a batch from a terminal gave: $(cat "$work/out")"
else
  echo "skipped the terminal check: script is missing (Debian util-linux)"
fi
printf 'format,distance,lens\n1/2,10,8\n' | "$calc" fov --batch - --csv >/dev/null 2>"$work/err"
[[ ! -s $work/err ]] || fail "a batch from a pipe wrote on standard error: $(cat "$work/err")"

missing=$(missing_tools "xmllint libxml2-utils")
if [[ -z $missing ]]; then
  "$calc" dori --format 1/2.8 --resolution 1920x1080 --lens 4 --svg - >"$work/picture.svg" ||
    fail "the picture exits $?"
  xmllint --noout "$work/picture.svg" || fail "the picture on standard output is not well-formed XML"
else
  echo "skipped the picture check: $missing"
fi

((failures == 0)) && echo "ok"
exit $((failures > 0))
