#!/usr/bin/env bash
# The planner page under a drag (planner_drag.mjs): builds the page and
# teleopt-calc in BUILD (build/ unless given) if needed, then drags a camera
# over a site of 200 cameras in Debian's chromium and prints each figure
# beside its peer's. Needs the page's packages: scripts/ensure-deps.sh planner.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
[[ -f $build/CMakeCache.txt ]] || "$root/scripts/configure.sh" for-run "$build"
if ! log=$(cmake --build "$build" --target teleopt-planner teleopt-calc -j6 2>&1); then
  echo "$log" >&2
  echo "planner-drag: the page did not build (scripts/ensure-deps.sh planner, then -DTELEOPT_PLANNER=ON)" >&2
  exit 1
fi
exec node "$root/bench/planner_drag.mjs" "$build"
