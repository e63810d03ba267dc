#!/usr/bin/env bash
# plan streams: a site of 100,000 cameras in text, CSV and JSON takes no more
# memory than one of 20,000 (both enough to keep two workers busy), and
# every camera and the summary come out. The
# peak resident memory is read while the input is held open after its last
# row, once every row is out.
# Usage: plan_stream.sh PATH/TO/teleopt-calc
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell_test.sh"
# Under AddressSanitizer, freed memory is held back from reuse (to catch a
# use after free); without that hold the memory figures are the program's own.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0"
calc=${1:?teleopt-calc}

site() { # site COUNT: cameras that pass and fail, ids cam-N
  awk -v n="$1" 'BEGIN {
    print "id,location,format,resolution,lens,height,distance,level"
    for (i = 1; i <= n; i++) printf "cam-%d,pole %d,1/2.8,1920x1080,%d,%d,%d,identify\n", i, i % 97, 4 + i % 9, 3 + i % 4, 5 + i % 20
  }' >"$work/site-$1.csv"
}

# peak COUNT FORM LINES: the peak memory in kB of a run over the site of
# COUNT cameras, once its output has LINES lines; the output stays in
# $work/out.
peak() {
  local count=$1 form=$2 lines=$3 pid kb
  rm -f "$work/in" && mkfifo "$work/in"
  # Emptied here: the program's own redirection may come after the first
  # look at the lines, which would then count the previous run's.
  : >"$work/out"
  "$calc" plan --batch - --standard 2014 --jobs 2 $form <"$work/in" >"$work/out" 2>"$work/err" &
  pid=$!
  exec 3>"$work/in"
  cat "$work/site-$count.csv" >&3
  for ((i = 0; i < 400; i++)); do
    [[ $(wc -l <"$work/out") -ge $lines ]] && break
    sleep 0.05
  done
  kb=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")
  exec 3>&-
  wait "$pid"
  echo "$kb"
}

site 20000
site 100000
# AddressSanitizer's allocator is still filling its size classes over the
# first 100,000 cameras (some 2 MB on two cores, then flat to 300,000); the
# plain build holds within 1 MB from the start.
margin=1024
grep -q -a __asan_init "$calc" && margin=4096
for form in text csv json; do
  case $form in
    text) flag='' extra=1 row=' (PASS|FAIL) |^(PASS|FAIL) ' ;; # the heading; the summary comes after the input ends
    csv) flag=--csv extra=1 row='^cam-' ;;
    json) flag=--json extra=0 row='"verdict":"(pass|fail)"' ;;
  esac
  small=$(peak 20000 "$flag" $((20000 + extra)))
  large=$(peak 100000 "$flag" $((100000 + extra)))
  rows=$(grep -Ec "$row" "$work/out")
  [[ $rows -eq 100000 ]] || fail "$form: $rows cameras out of 100000"
  if [[ $form == text ]]; then
    summary=$(tail -n 1 "$work/out")
    [[ $summary =~ ^[0-9]+\ of\ 100000\ cameras\ meet\ their\ level\;\ [0-9]+\ fail:\ cam-[0-9]+(,\ cam-[0-9]+){19}\ and\ [0-9]+\ more$ ]] ||
      fail "text: the summary line is '$summary'"
  fi
  echo "$form: peak $small kB for 20,000 cameras, $large kB for 100,000"
  ((large < small + margin)) || fail "$form: 100,000 cameras took $large kB, 20,000 took $small kB"
done

[[ $failures -eq 0 ]] || exit 1
