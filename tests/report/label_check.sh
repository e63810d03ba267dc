#!/usr/bin/env bash
# Every picture of a 40-camera site reads: plan draws each camera's side
# and top views, and the checker finds no label over another label or a
# line, none outside its picture and none under 7 pt on the printed page;
# so do the coverage pictures of dori and density.
# The checker itself must see the faults of a crowded picture.
# Then the cameras at the edges of the geometry: straight down, the target
# under the mast, level with the lens, 800 m off, no ground in view, nothing
# level in view, a lens of 119 degrees.
# Usage: label_check.sh PATH/TO/teleopt-calc SITE.csv CHECKER.py CROWDED.svg EDGES.csv
set -uo pipefail
calc=${1:?teleopt-calc}
site=${2:?site.csv}
checker=${3:?label_overlap.py}
crowded=${4:?crowded.svg}
edges=${5:?edge-cameras.csv}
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
# In metres and in feet, whose figures are longer; then the edge cases.
for run in "$site --standard 2015" "$site --standard 2014 --units feet" "$edges --standard 2014"; do
  dir=$work/views-${run//[^a-z0-9]/_}
  # shellcheck disable=SC2086
  "$calc" plan --batch $run --svg-dir "$dir" >/dev/null 2>"$work/plan.err"
  [[ $? -le 1 ]] || {
    echo "FAIL: plan $run: $(cat "$work/plan.err")" >&2
    failed=1
    continue
  }
  rows=$(($(wc -l <"${run%% *}") - 1))
  count=$(find "$dir" -name '*.svg' | wc -l)
  [[ $count -eq $((2 * rows)) ]] || {
    echo "FAIL: plan $run drew $count pictures, not $((2 * rows))" >&2
    failed=1
  }
  "$python" "$checker" "$dir"/*.svg || failed=1
done
# The coverage pictures of dori and density, seven levels and a target.
"$calc" dori --format 1/2.8 --resolution 1920x1080 --lens 4 --standard 2025 --svg "$work/dori.svg" >/dev/null &&
  "$calc" density --format 1/2.8 --resolution 1920x1080 --lens 4 --distance 10 --svg "$work/density.svg" >/dev/null ||
  {
    echo "FAIL: dori or density did not draw" >&2
    failed=1
  }
"$python" "$checker" "$work/dori.svg" "$work/density.svg" || failed=1
exit $failed
