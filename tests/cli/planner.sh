#!/usr/bin/env bash
# teleopt-calc planner on a small stand-in for the page (TELEOPT_PLANNER_PAGE),
# so that no emscripten is needed: the page copied as it is, a site written
# into its element and nothing else changed, a bad site refused as plan
# --site refuses it, an earlier file kept when the new one cannot be written,
# a page that is not there, and --open handing the path to xdg-open.
# Usage: planner.sh PATH/TO/teleopt-calc
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell_test.sh"
calc=${1:?teleopt-calc}
python=/usr/bin/python3

element='<script type="application/geo+json" id="site-in-page"></script>'
# Larger than the file-size limit below, so that writing it fails.
{
  printf '<!doctype html>\n<html><head><title>planner</title></head><body>\n'
  for ((i = 0; i < 100; i++)); do printf '<p>filler line %d of the page, to give it some size</p>\n' "$i"; done
  printf '%s\n<script type="module">const x = 1;</script>\n</body></html>\n' "$element"
} >"$work/page.html"
export TELEOPT_PLANNER_PAGE=$work/page.html

# A site in metres whose names hold what could end the script element early.
cat >"$work/north depot.geojson" <<'JSON'
{"type": "FeatureCollection", "features": [
 {"type": "Feature", "geometry": {"type": "Point", "coordinates": [10, 5]},
  "properties": {"name": "gate </script><!--<script>", "format": "1/2.8", "resolution": "1920x1080",
                 "lens": 4, "height": 3, "bearing": 0, "model": "a </SCRIPT> b"}},
 {"type": "Feature", "geometry": {"type": "Polygon", "coordinates": [[[5, 10], [15, 10], [15, 20], [5, 20], [5, 10]]]},
  "properties": {"kind": "zone", "name": "yard", "level": "detect"}}
]}
JSON
site="$work/north depot.geojson"

mkdir "$work/run" && cd "$work/run" || exit 1

# Without a site: the page as it is, its path printed.
out=$("$calc" planner 2>"$work/err")
status=$?
[[ $status -eq 0 && $out == teleopt-planner.html && ! -s $work/err ]] ||
  fail "planner alone exits $status, prints '$out': $(cat "$work/err")"
cmp -s teleopt-planner.html "$work/page.html" || fail "planner alone does not write the page as it is"
"$calc" planner -o - >"$work/stdout" 2>"$work/err" || fail "planner -o - exits $?"
cmp -s "$work/stdout" "$work/page.html" || fail "planner -o - writes more or less than the page on standard output"

# With the site: named after it, in the current directory; the element holds
# the site (nothing in it could end the element) and the rest is the page's.
out=$("$calc" planner "$site" 2>"$work/err")
status=$?
[[ $status -eq 0 && $out == 'north depot.html' && ! -s $work/err ]] ||
  fail "planner SITE exits $status, prints '$out': $(cat "$work/err")"
"$python" - "$work/page.html" "north depot.html" "$site" "$element" <<'PY' || fail "the page written with the site"
import json, sys
page, written, site, element = open(sys.argv[1]).read(), open(sys.argv[2]).read(), open(sys.argv[3]).read(), sys.argv[4]
end = "</script>"
inside = page.index(element) + len(element) - len(end)
before, after = page[:inside], page[inside:]
problems = []
if not (written.startswith(before) and written.endswith(after)):
    problems.append("the page around the element changed")
text = written[len(before):len(written) - len(after)]
if "</" in text or "<!" in text:
    problems.append("the element's text holds '</' or '<!': " + text)
if json.loads(text) != json.loads(site):
    problems.append("the element's text reads as another site")
for problem in problems:
    print(problem, file=sys.stderr)
sys.exit(1 if problems else 0)
PY

# Refused before anything is written: an output that is the site or the
# page, a site that is not one (in plan --site's words and status).
printf '{"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {}}]}\n' >"$work/broken.geojson"
# The same site in longitude and latitude: centimetres across as metres.
sed -e 's/\[10, 5\]/[4.1001, 51.95005]/' -e 's/\[\([0-9]*\), \([0-9]*\)\]/[4.100\1, 51.950\2]/g' "$site" >"$work/lonlat.geojson"
"$calc" plan --site "$work/broken.geojson" --grid >/dev/null 2>"$work/plan-err"
planStatus=$?
[[ $planStatus -eq 2 ]] || fail "plan --site refuses the broken site with $planStatus"
inputs=$(cksum "$site" "$work/page.html")
# the file it would write, - for none | exit status | the start of the message | its words
while IFS='|' read -r output want message words; do
  [[ -z $words || $output == \#* ]] && continue
  output=${output% } want=${want// /} message=${message# } message=${message% } words=${words# }
  read -ra args <<<"$words"
  [[ $message == PLAN ]] && message=$(cat "$work/plan-err")
  "$calc" planner "${args[@]//SITE/$site}" >"$work/stdout" 2>"$work/err"
  status=$?
  fail_context="planner $words: "
  [[ $status -eq $want ]] || fail "exits $status, not $want"
  [[ $(cat "$work/err") == "$message"* ]] || fail "says: $(cat "$work/err")"
  [[ ! -s $work/stdout ]] || fail "wrote on standard output: $(head -c 100 "$work/stdout")"
  [[ $output == - || ! -e $output ]] || fail "wrote $output"
  fail_context=
done <<TABLE
broken.html | $planStatus | PLAN | $work/broken.geojson
lonlat.html | 2 | teleopt-calc: its positions are longitude and latitude (the whole site within 0.05 degrees) | $work/lonlat.geojson
missing.html | 2 | teleopt-calc: site file $work/missing.geojson: cannot open | $work/missing.geojson
- | 2 | teleopt-calc: --output: $site is an input of this run | SITE -o SITE
- | 2 | teleopt-calc: --output: $work/page.html is an input of this run | -o $work/page.html
- | 2 | teleopt-calc: --open opens the page written to a file | --open -o -
- | 2 | teleopt-calc: the command line cannot be read | --output=
- | 2 | teleopt-calc: unexpected argument: second.geojson | SITE second.geojson
- | 2 | teleopt-calc: --output is given twice, once as -o | -o a.html --output b.html
- | 2 | teleopt-calc: unknown option --units | --units feet
TABLE
[[ $(cksum "$site" "$work/page.html") == "$inputs" ]] || fail "the site or the page was touched"

# Past the file-size limit the page fails whole and the earlier file stays.
printf 'earlier\n' >kept.html
message=$(bash -c 'ulimit -f 1; exec "$0" planner -o kept.html' "$calc" 2>&1 >/dev/null)
status=$?
[[ $status -eq 1 && $message == 'teleopt-calc: cannot write kept.html: File too large' ]] ||
  fail "a page past the size limit exits $status: $message"
[[ $(cat kept.html) == earlier ]] || fail "the earlier file was not kept"
[[ -z $(find . -name '.*' ! -name . -print -quit) ]] || fail "a temporary file was left: $(ls -A)"

# A page that is not there, or is not the planner page, is named.
message=$(TELEOPT_PLANNER_PAGE=$work/nowhere.html "$calc" planner -o gone.html 2>&1 >/dev/null)
status=$?
[[ $status -eq 1 && $message == "teleopt-calc: the planner page is not found: TELEOPT_PLANNER_PAGE names $work/nowhere.html, which is not there" ]] ||
  fail "a missing page exits $status: $message"
# Without the variable: beside the program, then in ../share/teleopt from it.
mkdir -p "$work/tree/bin" "$work/tree/share/teleopt"
cp "$calc" "$work/tree/bin/teleopt-calc"
message=$(env -u TELEOPT_PLANNER_PAGE "$work/tree/bin/teleopt-calc" planner -o gone.html 2>&1 >/dev/null)
status=$?
[[ $status -eq 1 && $message == "teleopt-calc: the planner page is not found: looked for $work/tree/bin/teleopt-planner.html and $work/tree/share/teleopt/teleopt-planner.html; "* ]] ||
  fail "no page anywhere exits $status: $message"
for place in share/teleopt bin; do
  printf 'the page in %s\n' "$place" >"$work/tree/$place/teleopt-planner.html"
  env -u TELEOPT_PLANNER_PAGE "$work/tree/bin/teleopt-calc" planner -o found.html >/dev/null 2>&1
  [[ $(cat found.html 2>/dev/null) == "the page in $place" ]] || fail "the page in $place is not the one written"
done
rm -f found.html
printf '<html><body>no place for a site</body></html>\n' >"$work/other.html"
message=$(TELEOPT_PLANNER_PAGE=$work/other.html "$calc" planner "$site" -o other-site.html 2>&1 >/dev/null)
status=$?
[[ $status -eq 1 && $message == "teleopt-calc: the planner page $work/other.html has no place for a site"* ]] ||
  fail "a page without the element exits $status: $message"
[[ ! -e gone.html && ! -e other-site.html ]] || fail "a page was written without the planner page"

# --open: xdg-open gets the written page's full path as its one argument,
# however many blanks the path holds; one that fails or is missing is said,
# and the page is written all the same.
mkdir "$work/bin" "$work/none" "$work/my plans"
cat >"$work/bin/xdg-open" <<SH
#!/bin/sh
printf '%s\n' "\$#" "\$@" >"$work/opened"
exit \${OPENER_STATUS:-0}
SH
chmod +x "$work/bin/xdg-open"
out=$(cd "$work/my plans" && PATH=$work/bin "$calc" planner "$site" --open 2>"$work/err")
status=$?
[[ $status -eq 0 && $out == 'north depot.html' && ! -s $work/err ]] ||
  fail "--open exits $status, prints '$out': $(cat "$work/err")"
[[ $(cat "$work/opened" 2>/dev/null) == "1"$'\n'"$work/my plans/north depot.html" ]] ||
  fail "xdg-open was given: $(cat "$work/opened" 2>/dev/null)"
message=$(OPENER_STATUS=3 PATH=$work/bin "$calc" planner -o failed.html --open 2>&1 >/dev/null)
status=$?
[[ $status -eq 1 && $message == "teleopt-calc: xdg-open could not open $work/run/failed.html in a browser; the page is written there" ]] ||
  fail "a failing xdg-open exits $status: $message"
message=$(PATH=$work/none "$calc" planner -o unopened.html --open 2>&1 >/dev/null)
status=$?
[[ $status -eq 1 && $message == "teleopt-calc: cannot start xdg-open: No such file or directory (Debian xdg-utils) to open the page in a browser; it is written at $work/run/unopened.html" ]] ||
  fail "a missing xdg-open exits $status: $message"
cmp -s failed.html "$work/page.html" && cmp -s unopened.html "$work/page.html" ||
  fail "the page was not written when it could not be opened"

# The command's help says what it takes.
help=$("$calc" planner --help)
for words in 'Usage: teleopt-calc planner [OPTIONS] [SITE]' '-o,--output FILE' '--open' \
  '/usr/share/teleopt/teleopt-planner.html'; do
  [[ $help == *"$words"* ]] || fail "planner --help lacks '$words'"
done

((failures == 0)) && echo "ok"
exit $((failures > 0))
