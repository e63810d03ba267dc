#!/usr/bin/env bash
# Hostile command lines for teleopt-calc: each gives its status and its first
# line of standard error, and writes nothing where nothing should be; none
# aborts. Usage: hostile.sh PATH/TO/teleopt-calc
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell_test.sh"
calc=${1:?teleopt-calc}
cd "$work" || exit 1

printf 'format,distance,lens\n1/2,10,8\n' >f.csv
good='fov --format 1/3 --distance 10 --lens 4'
# A case whose values can be read but that has no result: a failing case.
bad='focal --format 1/2 --distance 1000 --object-width 0.001'

# status | first line of standard error (a glob; - for none) | out: nothing
# on standard output, or - | the command line, after "$calc", for eval.
while IFS='|' read -r status first quiet line; do
  [[ -z $status || $status == \#* ]] && continue
  read -r status <<<"$status" && read -r quiet <<<"$quiet"
  first=${first# } first=${first% }
  eval "\"\$calc\" $line" >out 2>err
  got=$?
  [[ $got -eq $status ]] || fail "$line: exits $got, not $status"
  if [[ $first == - ]]; then
    [[ ! -s err ]] || fail "$line: wrote to standard error: $(head -n 1 err)"
  else
    # shellcheck disable=SC2053
    [[ $(head -n 1 err) == $first ]] || fail "$line: standard error: $(head -n 1 err)"
  fi
  [[ $quiet == - || ! -s out ]] || fail "$line: wrote to standard output: $(head -n 1 out)"
done <<TABLE
# Output that cannot be written is a failure, never an abort.
1 | teleopt-calc: cannot write standard output: No space left on device | - | --help >/dev/full
1 | teleopt-calc: cannot write standard output: No space left on device | - | --version >/dev/full
1 | teleopt-calc: cannot write standard output: No space left on device | - | fov --help >/dev/full
1 | teleopt-calc: cannot write standard output: No space left on device | - | $good >/dev/full
1 | teleopt-calc: cannot write standard output: Bad file descriptor | - | $good >&-
1 | - | - | $bad 2>&-
1 | - | - | $bad 2>/dev/full
2 | - | out | fov --distance 1 2>/dev/full
# Unknown commands, by name and with the nearest.
2 | teleopt-calc: unknown command 'fo'; did you mean fov? | out | fo
2 | teleopt-calc: unknown command 'FOV'; did you mean fov? | out | FOV --format 1/3
2 | teleopt-calc: unknown command 'lensfor'; did you mean lens-for? | out | lensfor
2 | teleopt-calc: unknown command 'bogus'; the commands are focal, fov, * | out | bogus
2 | teleopt-calc: a command is required: focal, fov, * | out |
# Every message has the one prefix; extras in the order typed.
2 | teleopt-calc: unexpected arguments: a b c | out | $good a b c
2 | teleopt-calc: unknown option --bogus; * | out | fov --bogus
2 | teleopt-calc: --units takes metres or feet, not "furlongs" | out | $good --units furlongs
# Empty values and a batch where none can be read are usage errors.
2 | teleopt-calc: --svg: an empty file name* | out | $good --svg ''
2 | teleopt-calc: --batch: an empty file name* | out | fov --batch ''
2 | teleopt-calc: --lenses: an empty value | out | lens-for --format 1/3 --distance 3 --ppm 40 --lenses ''
2 | teleopt-calc: --lens: an empty value | out | fov --format 1/3 --distance 3 --lens ' '
2 | teleopt-calc: --svg draws one case* | out | fov --batch f.csv --svg x.svg
2 | teleopt-calc: --svg-dir draws the rows of a batch* | out | $good --svg-dir pictures
2 | teleopt-calc: --svg-dir: f.csv is not a directory | out | fov --batch f.csv --svg-dir f.csv
2 | teleopt-calc: --svg-dir: an empty directory name | out | fov --batch f.csv --svg-dir ''
# A picture that cannot be written says so.
1 | teleopt-calc: cannot create no/such/dir.svg: * | - | $good --svg no/such/dir.svg
TABLE
[[ ! -e x.svg && ! -e pictures ]] || fail "a refused picture was written"

# A batch goes on past a bad row whether or not standard error can be written.
for errors in '2>&-' '2>/dev/full'; do
  eval "printf 'format,distance,lens\n1/3,0,4\n1/3,10,4\n' | \"\$calc\" fov --batch - --csv >out $errors"
  got=$?
  [[ $got -eq 1 && $(wc -l <out) -eq 3 ]] || fail "a batch with $errors exits $got after $(wc -l <out) lines"
done

# A closed pipe with SIGPIPE ignored is a failed write too. The pipe's
# reading end is closed before the program starts, so it cannot race.
python3 -c '
import os, signal, subprocess, sys
read_end, write_end = os.pipe()
os.close(read_end)
signal.signal(signal.SIGPIPE, signal.SIG_IGN)
with open("err", "wb") as err:
    sys.exit(subprocess.run([sys.argv[1], "--help"], stdout=write_end, stderr=err, restore_signals=False).returncode)
' "$calc"
got=$?
[[ $got -eq 1 && $(head -n 1 err) == 'teleopt-calc: cannot write standard output: Broken pipe' ]] ||
  fail "--help into a closed pipe exits $got: $(head -n 1 err)"

# Past the file-size limit a picture fails whole and the one before stays,
# with its mode.
"$calc" fov --format 1/3 --distance 10 --lens 4 --svg keep.svg >/dev/null || fail "the first picture exits $?"
chmod 640 keep.svg
before=$(cksum <keep.svg)
# Standard error goes to a pipe, which the limit does not touch.
message=$(bash -c 'ulimit -f 0; exec "$0" fov --format 1/2 --distance 25 --lens 4 --svg keep.svg' "$calc" \
  2>&1 >/dev/null)
got=$?
[[ $got -eq 1 && $message == 'teleopt-calc: cannot write keep.svg: File too large' ]] ||
  fail "a picture past the size limit exits $got: $message"
[[ $(cksum <keep.svg) == "$before" && $(stat -c %a keep.svg) == 640 ]] || fail "the old picture was not kept"
[[ -z $(find . -name '.*' ! -name . -print -quit) ]] || fail "a temporary file was left: $(ls -A)"
"$calc" fov --format 1/2 --distance 25 --lens 4 --svg keep.svg >/dev/null || fail "the new picture exits $?"
[[ $(cksum <keep.svg) != "$before" && $(stat -c %a keep.svg) == 640 ]] || fail "a replaced picture lost its mode"

# A figure that cannot be written is an error row naming its column, never
# an abort; the rows around it and the summary still come out.
printf 'a,1e-38\n' >tiny-levels.csv
printf '%s\n' id,format,resolution,lens,height,distance,target_height,level \
  'ok1,1/3,1920x1080,4,3,10,1.6,identify' 'far,1/3,1920x1080,4,3,1e39,1.6,identify' \
  'tall,1/3,1920x1080,4,3,10,1e308,identify' 'huge,1/3,1920x1080,4,3e38,3e38,1.6,identify' \
  'ok2,1/3,1920x1080,4,3,10,1.6,identify' >figures.csv
while IFS='|' read -r first shown line; do
  [[ -z $line || $first == \#* ]] && continue
  first=${first% } shown=${shown# } shown=${shown% }
  eval "\"\$calc\" $line" >out 2>err
  got=$?
  [[ $got -eq 1 ]] || fail "$line: exits $got, not 1"
  # shellcheck disable=SC2053
  [[ $(head -n 1 err) == $first ]] || fail "$line: standard error: $(head -n 1 err)"
  # shellcheck disable=SC2053
  [[ $shown == - || $(cat out) == $shown ]] || fail "$line: standard output: $(head -c 300 out)"
done <<TABLE
 | *10000000000000000000 px/m asked* | plan --format 1/3 --resolution 1920x1080 --lens 4 --height 3 --distance 10 --ppm 1e19
teleopt-calc: field_width_m: too large a figure to write | - | density --hfov 119.9999 --resolution 1920x1080 --distance 3e38
teleopt-calc: focal_length_mm: too large a figure to write | - | lens-for --format 1/2.8 --resolution 1920x1080 --distance 1e30 --ppm 1e30
teleopt-calc: a_m: too large a figure to write | - | dori --levels tiny-levels.csv --format 1/2.8 --resolution 1920x1080 --lens 8
teleopt-calc: line 3, column distance: beyond the 32-bit range: "1e39" | *ok1: *FAIL*far: *distance: beyond*tall: *target-height: beyond*huge: *slant_distance_m: too large a figure to write*ok2: *FAIL*0 of 5 cameras* | plan --batch figures.csv --standard 2014
teleopt-calc: line 3, column distance: * | *"id":"huge"*"slant_distance_m":4.24*"id":"ok2"* | plan --batch figures.csv --standard 2014 --json
TABLE

# A fuzz of plan rows from hostile figures: in every output form each row
# comes out, as a row or an error row, with figures a reader takes (no inf,
# no nan), and the summary after them.
python3 - >fuzz.csv <<'FUZZ'
import random
random.seed(24)
pool = ["0", "-1", "1e-38", "1e-300", "3e38", "3.4028235e38", "3.5e38", "1e39", "1e308", "nan", "inf",
        "179.9999", "0.0001", "1e19", "90", "-90", "1", "4", "12", "250"]
pick = lambda *own: random.choice(pool + list(own))
print("id,format,resolution,lens,height,distance,target_height,person_height,ppm,tilt,max_angle")
for i in range(300):
    print(",".join([f"cam{i}", random.choice(["1/3", "1/2.8", "2/3"]), random.choice(["1920x1080", "1000000x1"]),
                    pick("2.8-12", "3000"), pick(), pick(), pick(), pick(), pick(), pick(), pick()]))
FUZZ
for form in '' --csv --json; do
  # shellcheck disable=SC2086
  "$calc" plan --batch fuzz.csv --standard 2014 $form >out 2>err
  got=$?
  [[ $got -eq 1 ]] || fail "the fuzz of plan rows${form:+ with $form} exits $got"
  python3 - "$form" out <<'CHECK' || fail "the fuzz of plan rows${form:+ with $form}: the output is wrong"
import csv, json, re, sys
form, text = sys.argv[1], open(sys.argv[2], encoding="utf-8").read()
lines = text.splitlines()
if form == "--json":
    def refuse(constant):
        raise ValueError(constant)
    ids = [json.loads(line, parse_constant=refuse)["id"] for line in lines]
elif form == "--csv":
    rows = list(csv.DictReader(lines))
    given = open("fuzz.csv").readline().strip().split(",")
    assert not any(re.fullmatch(r"-?(inf|nan)", row[key] or "", re.I)
                   for row in rows for key in row if key not in given)
    ids = [row["id"] for row in rows]
else:
    ids = [line.split(":")[0] for line in lines[1:-1]]
    assert re.match(r"\d+ of 300 cameras", lines[-1]), lines[-1]
assert ids == [f"cam{i}" for i in range(300)], ids[:5]
CHECK
done

# Pictures are written inside --svg-dir only: a link planted there under a
# picture's name is replaced itself, never followed; a picture that cannot be
# written fails alone, and the other cameras, the summary and the report
# still come out.
printf '%s\n' id,format,resolution,lens,height,distance,level gate,1/3,1920x1080,4,3,10,identify \
  door,1/3,1920x1080,8,3,10,identify yard,1/3,1920x1080,8,3,10,identify >site.csv
printf '%s\n' id,format,distance,lens gate,1/3,10,4 door,1/3,10,8 yard,1/3,10,8 >fov-site.csv
for run in 'plan --batch site.csv --standard 2014 --svg-dir views --html site.html' \
  'fov --batch fov-site.csv --svg-dir views'; do
  rm -rf views site.html made.svg && mkdir views && echo outside >outside.svg
  ln -s ../outside.svg views/gate-side.svg && ln -s ../outside.svg views/gate.svg
  ln -s ../made.svg views/gate-top.svg
  mkdir views/door-side.svg views/door.svg
  eval "\"\$calc\" $run" >out 2>err
  got=$?
  [[ $got -eq 1 ]] || fail "$run: with a picture it cannot write exits $got"
  [[ $(cat outside.svg) == outside && ! -e made.svg ]] || fail "$run: a picture was written outside --svg-dir"
  [[ $(cat err) == *'cannot replace views/door'*'.svg: Is a directory' ]] || fail "$run: standard error: $(cat err)"
  [[ $(cat out) == *yard* ]] || fail "$run: the rows after the picture that failed are missing"
  [[ ! -L views/gate.svg || ! -L views/gate-side.svg ]] || fail "$run: the planted links were kept"
  [[ -z $(find views -name '.*' -print -quit) ]] || fail "$run: a temporary file was left: $(ls -A views)"
done
[[ -f views/yard.svg && -f views/gate.svg ]] || fail "fov: the pictures of the other rows are missing"
"$calc" plan --batch site.csv --standard 2014 --svg-dir views --html site.html >out 2>&1
[[ -f views/yard-side.svg && -f views/yard-top.svg && -f views/gate-top.svg && -f site.html &&
  $(tail -n 1 out) == '2 of 3 cameras meet their level; 1 fails: gate' ]] ||
  fail "plan: the other pictures, the report or the summary are missing: $(tail -n 1 out)"

# The report's file: never empty, never an input of the run; - and a name of
# standard output put it there alone.
cp site.csv copy.csv
while IFS='|' read -r first line; do
  first=${first% }
  eval "\"\$calc\" $line" >out 2>err
  got=$?
  # shellcheck disable=SC2053
  [[ $got -eq 2 && $(head -n 1 err) == $first && ! -s out ]] || fail "$line: exits $got: $(head -n 1 err)"
done <<TABLE
teleopt-calc: --html: an empty file name* | plan --batch site.csv --standard 2014 --html ''
teleopt-calc: --html: copy.csv is an input of this run* | plan --batch copy.csv --standard 2014 --html copy.csv
teleopt-calc: --html: ./copy.csv is an input of this run* | plan --batch copy.csv --standard 2014 --html ./copy.csv
teleopt-calc: --html: tiny-levels.csv is an input* | plan --batch site.csv --levels tiny-levels.csv --ppm 1 --html tiny-levels.csv
TABLE
cmp -s site.csv copy.csv || fail "the batch was written over"
for target in - /dev/stdout; do
  "$calc" plan --batch site.csv --standard 2014 --html "$target" >out 2>err
  [[ $(head -n 1 out) == '<!DOCTYPE html>' && $(tail -n 1 out) == '</html>' ]] ||
    fail "--html $target: standard output is not the report alone: $(head -n 1 out) ... $(tail -n 1 out)"
done
[[ ! -e ./- ]] || fail "--html - wrote a file named -"
"$calc" fov --format 1/3 --distance 10 --lens 4 --svg /dev/stdout >out 2>err
[[ $(tail -n 1 out) == '</svg>' && $(head -c 5 out) == '<?xml' ]] || fail "--svg /dev/stdout: $(head -n 1 err)"

# Bytes of a name that are not UTF-8 become U+FFFD in every writer, and a
# terminal is shown its control bytes, never sent them.
{
  echo id,format,resolution,lens,height,distance,level
  printf '%s,1/3,1920x1080,4,3,10,identify\n' $'bad\xff\xfeutf' $'esc\e[2J\e]0;title\a'
} >names.csv
rm -rf views && "$calc" plan --batch names.csv --standard 2014 --svg-dir views --html names.html >out 2>err
python3 - names.html views/*.svg <<'CHECK' || fail "a name that is not UTF-8 made markup that is not well-formed"
import sys, xml.dom.minidom
for path in sys.argv[1:]:
    text = open(path, "rb").read().decode("utf-8")
    if path.endswith(".svg"):
        xml.dom.minidom.parseString(text)
    assert "bad\ufffd\ufffdutf" in text or "esc" in text, path
CHECK
[[ $(cat out) != *$'\e'* && $(cat out) != *$'\a'* ]] || fail "the text output sent a name's control bytes"
[[ $(cat out) == *'esc?[2J?]0;title?'* && $(cat out) == *$'bad??utf'* ]] ||
  fail "the text output does not show the control bytes: $(cat -v out)"
"$calc" plan --batch names.csv --standard 2014 --json >out.json
"$calc" plan --batch names.csv --standard 2014 --csv >out.csv
python3 -c '
import csv, json
assert [json.loads(line)["id"] for line in open("out.json", encoding="utf-8")][0] == "bad\ufffd\ufffdutf"
assert list(csv.DictReader(open("out.csv", encoding="utf-8")))[0]["id"] == "bad\ufffd\ufffdutf"' ||
  fail "JSON or CSV does not write the bytes that are not UTF-8 as U+FFFD"

# Workers that cannot be made or started, for want of memory or of threads:
# the batch runs with those that could be, the same bytes, never an abort.
# (A build whose own start-up takes more than the limit, under the
# sanitizers, is not checked.)
awk 'BEGIN { print "format,distance,lens"; for (i = 0; i < 20000; i++) print "1/3," i % 50 "," 4 + i % 9 }' >many.csv
"$calc" fov --batch many.csv --jobs 1 --csv >one.csv 2>one.err
for limits in 'ulimit -v 150000; jobs=4096' 'ulimit -v 150000; ulimit -s 1000000; jobs=4'; do
  bash -c "$limits; exec \"\$0\" --version" "$calc" >/dev/null 2>&1 || continue
  bash -c "$limits; exec \"\$0\" fov --batch many.csv --jobs \$jobs --csv" "$calc" >out 2>err
  got=$?
  [[ $got -eq 1 ]] && cmp -s out one.csv && cmp -s err one.err ||
    fail "with $limits: exits $got, $(wc -l <out) lines: $(head -n 1 err)"
done

((failures == 0)) && echo "ok"
exit $((failures > 0))
