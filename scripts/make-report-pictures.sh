#!/usr/bin/env bash
# Makes the README's pictures of the site report: the example site of 40
# cameras (docs/examples/north-depot.csv) planned by teleopt-calc, printed to
# PDF by headless Chromium, and two of its pages turned into PNGs by
# pdftoppm: the summary (docs/plan-summary.png) and gate-2's page
# (docs/plan-report.png).
# Usage: make-report-pictures.sh [OUTPUT-DIR]   (default: docs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
output=${1:-$root/docs}
calc=$root/build/teleopt-calc

for tool in chromium pdftoppm pdftotext; do
  command -v "$tool" >/dev/null || {
    echo "$tool is missing; install it with: sudo apt-get install chromium poppler-utils" >&2
    exit 1
  }
done
# Built every time (a no-op when up to date), so that an old binary never
# makes the pictures.
jobs=$(nproc)
((jobs > 6)) && jobs=6
[[ -f $root/build/CMakeCache.txt ]] || "$root/scripts/configure.sh" for-run "$root/build"
cmake --build "$root/build" -j"$jobs" --target teleopt-calc >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root"
"$calc" plan --batch docs/examples/north-depot.csv --standard 2015 --lenses 2.8,4,6,8,12,16,25 \
  --title "North depot: camera plan" --site-name "North depot" --designer "A. Designer" --revision B \
  --show zone --html "$work/site.html" >/dev/null || true
sandbox=()
[[ $(id -u) -eq 0 ]] && sandbox=(--no-sandbox)
chromium --headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update \
  --disable-sync "${sandbox[@]}" --user-data-dir="$work/profile" --print-to-pdf="$work/site.pdf" \
  --no-pdf-header-footer "file://$work/site.html" 2>/dev/null
# gate-2's page: the first that opens with its name.
pages=$(pdfinfo "$work/site.pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')
page=
for ((i = 2; i <= pages; i++)); do
  if pdftotext -f "$i" -l "$i" "$work/site.pdf" - | grep -m 1 -v '^\s*$' | grep -q '^gate-2'; then
    page=$i
    break
  fi
done
[[ -n $page ]] || {
  echo "no page for gate-2" >&2
  exit 1
}
mkdir -p "$output"
pdftoppm -png -r 110 -singlefile -f 1 -l 1 "$work/site.pdf" "$output/plan-summary"
pdftoppm -png -r 110 -singlefile -f "$page" -l "$page" "$work/site.pdf" "$output/plan-report"
echo "$output/plan-summary.png $output/plan-report.png"
