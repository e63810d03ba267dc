#!/usr/bin/env bash
# plan --site on the sample depot: the zone lines and exit status, the
# GeoJSON out (every polygon valid, each kind there, in the input's
# coordinates) and the site map measured against its own scale bar.
# Usage: site_outputs.sh PATH/TO/teleopt-calc SAMPLE-DIR
set -uo pipefail
calc=${1:?teleopt-calc}
sample=${2:?the sample directory}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! /usr/bin/python3 -c 'import shapely' 2>/dev/null; then
  echo "python3-shapely is not installed" >&2
  exit 77
fi
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

"$calc" plan --site "$sample/depot-grid.geojson" --grid --standard 2014 --geojson "$work/grid-out.geojson" \
  --site-svg "$work/map.svg" >"$work/text" 2>"$work/err"
status=$?
[[ $status -eq 1 ]] || fail "a failing zone gives exit status 1, not $status"
grep -q '^main door: identify, 99.3 % covered (cam-1, cam-2).*; 1 gap, .* - FAIL$' "$work/text" ||
  fail "the main door's line: $(grep '^main door' "$work/text")"
grep -q '^car park: observe, 99.8 % of 95 % asked (' "$work/text" || fail "the car park's line"
grep -q '^Site: 5 of 6 zones reach their level and share; failing: main door\.' "$work/text" || fail "the summary"
[[ $(grep -c '^cam-[0-9]*: ' "$work/text") -eq 12 ]] || fail "a line a camera"

"$calc" plan --site "$sample/depot.geojson" --standard 2014 --geojson "$work/lonlat-out.geojson" >"$work/text-lonlat"
# Cameras from a plan CSV, one judged at its own target as well: it fails there.
cat >"$work/poles.csv" <<'CSV'
id,format,resolution,lens,height,x,y,bearing,tilt,distance,level,position
pole-1,1/2.8,1920x1080,4,5,30,20,200,,12,identify,
pole-2,1/2.8,1920x1080,4,5,,,90,20,,,POINT (10 20)
CSV
"$calc" plan --site "$sample/depot-grid.geojson" --grid --standard 2014 --batch "$work/poles.csv" >"$work/poles" 2>&1
grep -q '^pole-1: .* at (30.0, 20.0) 5.00 m up, bearing 200.0 deg, tilt 15.8 deg; .*; FAIL at its target 12.00 m away: 109.8 px/m, too little detail at the target; covers car park$' "$work/poles" ||
  fail "pole-1 judged at its target: $(grep '^pole-1' "$work/poles")"
grep -q '^pole-2: .* at (10.0, 20.0) .* bearing 90.0 deg, tilt 20.0 deg;' "$work/poles" || fail "pole-2 placed by WKT"
grep -q '; failing at their own target: pole-1\.' "$work/poles" || fail "the summary names pole-1"

# The same figures; the places in each file's own coordinates.
zones() { sed -n '/^Each zone/,/^Each camera/s/ at ([-0-9., ]*)//p' "$1"; }
diff <(zones "$work/text") <(zones "$work/text-lonlat") >&2 || fail "the zone lines differ between the grid and the lon/lat file"
grep -q '^main door: .* at (4\.1007[0-9]*, 51\.9502[0-9]*) - FAIL$' "$work/text-lonlat" || fail "a gap's place in lon/lat"

# A floor plan under the map: embedded, as it was read.
/usr/bin/python3 -c 'import zlib, struct, sys
def chunk(kind, data): return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
rows = b"".join(b"\0" + bytes([200, 220, 240]) * 8 for _ in range(6))
sys.stdout.buffer.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 8, 6, 8, 2, 0, 0, 0)) +
                        chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))' >"$work/plan.png"
"$calc" plan --site "$sample/depot-grid.geojson" --grid --standard 2014 --site-svg "$work/map-plan.svg" \
  --background "$work/plan.png" --background-place 0,0,80,65 >/dev/null
grep -q "xlink:href=\"data:image/png;base64,$(base64 -w0 "$work/plan.png")\"" "$work/map-plan.svg" ||
  fail "the floor plan is not embedded as it was read"
"$calc" plan --site "$sample/depot-grid.geojson" --grid --standard 2014 --background "$work/plan.png" --site-svg "$work/x.svg" \
  >/dev/null 2>"$work/err"
[[ $? -eq 2 ]] && grep -q -- '--background needs --background-place' "$work/err" || fail "a floor plan without its place"

# Usage errors: what does not go with a site, and a site option without one.
refused() { # refused REASON ARGS...: exit status 2 and the reason
  local reason=$1
  shift
  "$calc" plan "$@" >/dev/null 2>"$work/err"
  [[ $? -eq 2 ]] && grep -qF -- "$reason" "$work/err" || fail "plan $*: $(head -1 "$work/err")"
}
refused "--site writes its zones and cameras as text" --site "$sample/depot-grid.geojson" --grid --json
refused "--site draws its map with --site-svg FILE" --site "$sample/depot-grid.geojson" --grid --svg-dir "$work/d"
refused "--geojson goes with --site" --batch "$work/poles.csv" --geojson "$work/x.geojson"
refused "metres on a plan? give --grid" --site "$sample/depot-grid.geojson" --standard 2014
refused "cannot open" --site "$work/nosuch.geojson" --grid

/usr/bin/python3 "$(dirname "$0")/site_outputs.py" "$work" "$sample" || fail "the GeoJSON or the map"

# Its labels clear of each other and of every line, at 7 pt printed.
labels=$(/usr/bin/python3 "$(dirname "$0")/../report/label_overlap.py" "$work/map.svg")
case $? in
  0 | 77) ;;
  *) fail "the map's labels: $labels" ;;
esac

# The report in a real browser: the map and the zone table on the first
# page, failing zone first; then a page a camera.
"$calc" plan --site "$sample/depot.geojson" --standard 2014 --html "$work/site.html" >/dev/null
if command -v chromium >/dev/null && command -v pdftotext >/dev/null; then
  sandbox=()
  [[ $(id -u) -eq 0 ]] && sandbox=(--no-sandbox)
  timeout 120 chromium --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync "${sandbox[@]}" --user-data-dir="$work/profile" \
    --print-to-pdf="$work/site.pdf" --no-pdf-header-footer "file://$work/site.html" >"$work/chromium.log" 2>&1
  if [[ -s $work/site.pdf ]]; then
    first=$(pdftotext -f 1 -l 1 -layout "$work/site.pdf" -)
    for text in "Site map: zones, walls and camera footprints" "main door" "FAIL" "car park" "99.8 %" "Zones"; do
      grep -qF "$text" <<<"$first" || fail "the report's first page has no '$text'"
    done
    pages=$(pdfinfo "$work/site.pdf" | awk '/^Pages:/ {print $2}')
    [[ $pages -ge 13 ]] || fail "the report has $pages pages, not a page a camera after the map"
    pdftotext -f "$pages" -l "$pages" "$work/site.pdf" - | grep -q '^cam-12' || fail "the last page is not cam-12's"
  fi
fi

if command -v xmllint >/dev/null; then
  xmllint --noout "$work/map.svg" 2>/dev/null || fail "the map is not well-formed XML"
fi
exit $((failures > 0))
