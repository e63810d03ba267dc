#!/usr/bin/env bash
# Every picture of a 40-camera site reads: plan draws each camera's side
# and top views, and the checker finds no label over another label or a
# line, none outside its picture and none under 7 pt on the printed page.
# The checker itself must see the faults of a crowded picture.
# Usage: label_check.sh PATH/TO/teleopt-calc SITE.csv CHECKER.py CROWDED.svg
set -uo pipefail
calc=${1:?teleopt-calc}
site=${2:?site.csv}
checker=${3:?label_overlap.py}
crowded=${4:?crowded.svg}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python=/usr/bin/python3
[[ -x $python ]] || python=python3

"$python" "$checker" "$crowded" >"$work/crowded.out"
status=$?
[[ $status -eq 77 ]] && {
  cat "$work/crowded.out"
  exit 77
}
faults=$(grep -c "$crowded" "$work/crowded.out")
[[ $status -eq 1 && $faults -eq 4 ]] || {
  echo "FAIL: the checker finds $faults faults in the crowded picture, not 4 (status $status)" >&2
  cat "$work/crowded.out" >&2
  exit 1
}

failed=0
# In metres and in feet, whose figures are longer.
for run in "--standard 2015" "--standard 2014 --units feet"; do
  dir=$work/views-${run//[^a-z0-9]/_}
  # shellcheck disable=SC2086
  "$calc" plan --batch "$site" $run --svg-dir "$dir" >/dev/null 2>"$work/plan.err"
  [[ $? -le 1 ]] || {
    echo "FAIL: plan $run: $(cat "$work/plan.err")" >&2
    failed=1
    continue
  }
  count=$(find "$dir" -name '*.svg' | wc -l)
  [[ $count -eq 80 ]] || {
    echo "FAIL: plan $run drew $count pictures, not 80" >&2
    failed=1
  }
  "$python" "$checker" "$dir"/*.svg || failed=1
done
exit $failed
