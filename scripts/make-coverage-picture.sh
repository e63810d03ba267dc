#!/usr/bin/env bash
# Makes the README's coverage picture: the DORI bands of a common IP camera,
# drawn by teleopt-calc as SVG and turned into a PNG by rsvg-convert.
# Usage: make-coverage-picture.sh [OUTPUT.png]   (default: docs/coverage.png)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
output=${1:-$root/docs/coverage.png}
calc=$root/build/teleopt-calc

command -v rsvg-convert >/dev/null || {
  echo "rsvg-convert is missing; install it with: sudo apt-get install librsvg2-bin" >&2
  exit 1
}
# Built every time (a no-op when up to date), so that an old binary never
# draws the picture.
jobs=$(nproc)
((jobs > 6)) && jobs=6
[[ -f $root/build/CMakeCache.txt ]] || "$root/scripts/configure.sh" for-run "$root/build"
cmake --build "$root/build" -j"$jobs" --target teleopt-calc >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$calc" dori --format 1/2.8 --resolution 1920x1080 --lens 4 --standard 2025 --svg "$work/coverage.svg" >/dev/null
mkdir -p "$(dirname "$output")"
rsvg-convert -o "$output" "$work/coverage.svg"
echo "$output"
