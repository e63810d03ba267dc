#!/usr/bin/env bash
# End-to-end journeys of the real program in tmux panes of 80 x 25, several
# at once: each journey runs in a shell of its own, with its own tmux server
# and directory, so none inherits what another one did. Every journeys_*.sh
# file here is taken up.
# Usage: tests/e2e/run.sh path/to/teleopt
#   E2E_JOBS: journeys at once (default 8); E2E_ONLY: just the journeys whose
#   name holds it.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# One journey: the n-th e2e_test call of a file. Every signal goes back to
# its default and none stays blocked first, whatever this runner was given
# (a parent that ignores SIGPIPE, say) or an earlier journey left.
if [[ ${1:-} == --one ]]; then
  E2E_PICK=$3 exec perl -MPOSIX -e '
    $SIG{$_} = "DEFAULT" for grep { $_ ne "ZERO" } keys %SIG;
    sigprocmask(SIG_SETMASK, POSIX::SigSet->new) or die;
    exec @ARGV or die "exec: $!"' \
    bash -c 'source "$0/lib.sh"; source "$1"; ((E2E_FAILURES == 0 && E2E_PASSES == 1))' "$here" "$2"
fi

E2E_BINARY=$(realpath "${1:?usage: run.sh path/to/teleopt}")
export E2E_BINARY
jobs=${E2E_JOBS:-8}
work=$(mktemp -d "${TMPDIR:-/tmp}/teleopt-e2e-run.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The journeys, in file order: file, number in the file, name.
for file in "$here"/journeys_*.sh; do
  E2E_LIST=1 bash -c 'source "$0/lib.sh"; source "$1"' "$here" "$file" |
    while IFS=$'\t' read -r number name; do printf '%s\t%s\t%s\n' "$file" "$number" "$name"; done
done >"$work/list"
total=$(wc -l <"$work/list")
echo "$total journeys, $jobs at once"

# Each writes its report to a file of its own; they are shown in order after.
index=0
while IFS=$'\t' read -r file number _; do
  index=$((index + 1))
  printf '%s\0%s\0%s\0' "$file" "$number" "$work/$index"
done <"$work/list" |
  xargs -0 -n 3 -P "$jobs" bash -c '"$0" --one "$1" "$2" >"$3.log" 2>&1; echo $? >"$3.status"' "$here/run.sh"

passes=0
failures=0
index=0
while IFS=$'\t' read -r _ _ name; do
  index=$((index + 1))
  cat "$work/$index.log" 2>/dev/null
  if [[ $(cat "$work/$index.status" 2>/dev/null) == 0 ]]; then
    passes=$((passes + 1))
  else
    failures=$((failures + 1))
    grep -q '^FAIL' "$work/$index.log" 2>/dev/null || echo "FAIL $name: the journey itself broke off"
  fi
done <"$work/list"
echo "$passes passed, $failures failed"
((failures == 0 && passes == total))
