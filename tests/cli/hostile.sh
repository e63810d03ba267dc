#!/usr/bin/env bash
# Hostile command lines for teleopt-calc: each gives its status and its first
# line of standard error, and writes nothing where nothing should be; none
# aborts. Usage: hostile.sh PATH/TO/teleopt-calc
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell_test.sh"
calc=${1:?teleopt-calc}
cd "$work" || exit 1

printf 'format,distance,lens\n1/2,10,8\n' >f.csv
good='fov --format 1/3 --distance 10 --lens 4'
bad='fov --format 1/3 --distance 0 --lens 4'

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
2 | teleopt-calc: unexpected argument: --bogus | out | fov --bogus
2 | teleopt-calc: --units: * | out | $good --units furlongs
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

((failures == 0)) && echo "ok"
exit $((failures > 0))
