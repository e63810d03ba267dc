#!/usr/bin/env bash
# The site report as a client opens it: the sample report of four cameras
# printed to PDF by headless Chromium, read back with pdftotext. The summary
# comes first, then each camera on a page of its own, failing ones first; the
# page is A4 and parses as HTML (and as XML) without an error.
# Exits 77 (skipped) with the reason where Chromium or poppler cannot run.
# Then the real thing: plan --html over a site of five cameras, each
# camera's id and verdict on a page of its own.
# Usage: report_browser_test.sh PATH/TO/report_sample PATH/TO/teleopt-calc SITE.csv
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell_test.sh"
sample=${1:?report_sample}
calc=${2:?teleopt-calc}
site=${3:?site.csv}

missing=$(missing_tools "chromium chromium" "pdftotext poppler-utils" "pdfinfo poppler-utils" "xmllint libxml2-utils")
[[ -z $missing ]] || skip "$missing"

# Chromium's sandbox refuses to start as root; elsewhere it stays on.
sandbox=()
[[ $(id -u) -eq 0 ]] && sandbox=(--no-sandbox)
print() { # print HTML PDF
  local profile
  profile=$(mktemp -d "$work/profile.XXXXXX")
  timeout 120 chromium --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync "${sandbox[@]}" --user-data-dir="$profile" \
    --print-to-pdf="$2" --no-pdf-header-footer "file://$1" >"$work/chromium.log" 2>&1
}

# Whether Chromium can print at all, apart from anything the report does.
printf '<!DOCTYPE html><title>probe</title><p>probe</p>\n' >"$work/probe.html"
if ! print "$work/probe.html" "$work/probe.pdf" || [[ ! -s $work/probe.pdf ]]; then
  skip "headless Chromium cannot print here: $(tail -n 3 "$work/chromium.log" | tr '\n' ' ')"
fi
pdftotext "$work/probe.pdf" - >/dev/null 2>&1 || skip "pdftotext cannot read Chromium's PDF"

"$sample" "$work/report.html" || fail "the sample report exits $?"

# libxml2 reads HTML 4: the newer elements and inline SVG are unknown tags
# to it, and nothing else may be reported.
check_markup() { # check_markup HTML
  xmllint --html --noout "$1" 2>"$work/html.log"
  local known='section|figure|figcaption|svg|title|rect|line|path|polygon|circle|text|g'
  if grep -E 'parser (error|warning)|validity|error :' "$work/html.log" |
    grep -Ev "HTML parser error : Tag ($known) invalid" >"$work/html.errors"; then
    fail "$1: xmllint --html: $(head -n 5 "$work/html.errors")"
  fi
  xmllint --noout "$1" 2>"$work/xml.log" || fail "$1 is not well-formed: $(head -n 3 "$work/xml.log")"
}

# One text file a page, page-1 on: pdftotext ends every page with a form feed.
split_pages() { # split_pages PDF
  rm -f "$work"/page-*
  pdftotext -layout "$1" "$work/report.txt" || fail "pdftotext exits $?"
  awk -v dir="$work" 'BEGIN { n = 1 } { while ((i = index($0, "\f")) > 0) { printf "%s\n", substr($0, 1, i - 1) > (dir "/page-" n); close(dir "/page-" n); n++; $0 = substr($0, i + 1) } print > (dir "/page-" n) }' "$work/report.txt"
}

check_markup "$work/report.html"

print "$work/report.html" "$work/report.pdf" || fail "Chromium did not print the report: $(tail -n 3 "$work/chromium.log")"
[[ -s $work/report.pdf ]] || {
  echo "FAIL: no PDF" >&2
  exit 1
}
pdfinfo "$work/report.pdf" | grep -Eq '^Page size:.*\(A4\)' || fail "not A4: $(pdfinfo "$work/report.pdf" | grep 'Page size')"

split_pages "$work/report.pdf"
pages=$(pdfinfo "$work/report.pdf" | awk '/^Pages:/ { print $2 }')
[[ $pages -eq 5 ]] || fail "$pages pages, not 5: the summary and one a camera"

# The summary: its line, then the cameras that do not pass before the one that does.
grep -q '1 of 4 cameras meets its level; 3 fail: gate-2, yard-1, dock-3' "$work/page-1" || fail "no summary line"
order=$(grep -Eo '^ *(gate-2|yard-1|dock-3|till-4) +(PASS|FAIL|ERROR)' "$work/page-1" | awk '{ print $1 "=" $2 }' | tr '\n' ' ')
[[ $order == 'gate-2=FAIL yard-1=ERROR dock-3=ERROR till-4=PASS ' ]] || fail "summary rows: $order"

# Each camera's page opens with its id and verdict and names no other camera's.
expected=(gate-2=FAIL yard-1=ERROR dock-3=ERROR till-4=PASS)
for index in 0 1 2 3; do
  page=$work/page-$((index + 2))
  id=${expected[index]%=*}
  verdict=${expected[index]#*=}
  heading=$(grep -m 1 -v '^[[:space:]]*$' "$page" 2>/dev/null)
  [[ $heading =~ ^[[:space:]]*${id}[[:space:]]+${verdict}[[:space:]]*$ ]] || fail "page $((index + 2)) opens with '$heading', not $id $verdict"
  for other in gate-2 yard-1 dock-3 till-4; do
    [[ $other == "$id" ]] && continue
    grep -q "$other" "$page" && fail "page $((index + 2)), $id's, names $other"
  done
done
grep -q 'Gate 2 <north> & "main"' "$work/page-2" || fail "the escaped location does not read back"
grep -q 'line 4, column height: not a number: "6,5"' "$work/page-3" || fail "yard-1's page has no error"
grep -q 'slant 20.48 m' "$work/page-2" || fail "gate-2's side view has no slant distance"

# plan's own report: the summary page, then the failing cameras, then the passing ones.
"$calc" plan --batch "$site" --standard 2014 --html "$work/site.html" >"$work/plan.out" 2>"$work/plan.err"
status=$?
[[ $status -eq 1 ]] || fail "plan over the site exits $status, not 1: $(cat "$work/plan.err")"
summary=$(tail -n 1 "$work/plan.out")
check_markup "$work/site.html"
print "$work/site.html" "$work/site.pdf" || fail "Chromium did not print plan's report: $(tail -n 3 "$work/chromium.log")"
split_pages "$work/site.pdf"
sitePages=$(pdfinfo "$work/site.pdf" | awk '/^Pages:/ { print $2 }')
[[ $sitePages -eq 6 ]] || fail "plan's report has $sitePages pages, not 6: the summary and one a camera"
grep -q "$summary" "$work/page-1" || fail "plan's report has not the summary line '$summary'"
# till-4 sees its face 19.3 deg down, over identify's 15.
expected=(gate-2=FAIL till-4=FAIL dock-3=FAIL gate-1=PASS yard-1=PASS)
for index in 0 1 2 3 4; do
  page=$work/page-$((index + 2))
  id=${expected[index]%=*}
  verdict=${expected[index]#*=}
  heading=$(grep -m 1 -v '^[[:space:]]*$' "$page" 2>/dev/null)
  [[ $heading =~ ^[[:space:]]*${id}[[:space:]]+${verdict}[[:space:]]*$ ]] ||
    fail "plan's page $((index + 2)) opens with '$heading', not $id $verdict"
  grep -q 'slant [0-9.]* m' "$page" || fail "plan's page $((index + 2)), $id's, has no side view"
  grep -q 'top view' "$page" || fail "plan's page $((index + 2)), $id's, has no top view"
done
grep -q 'outside the vertical view' "$work/page-4" || fail "dock-3's page does not say why it fails"
grep -q 'stand at 5.23' "$work/page-3" || fail "till-4's page does not say how to mend it"

[[ $failures -eq 0 ]] || exit 1
echo "the site report prints: $pages A4 pages; plan's: $sitePages"
