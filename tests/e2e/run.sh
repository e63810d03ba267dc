#!/usr/bin/env bash
# End-to-end journeys of the real program in tmux panes of 80 x 25.
# Usage: tests/e2e/run.sh path/to/teleopt
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
E2E_BINARY=$(realpath "${1:?usage: run.sh path/to/teleopt}")
export E2E_BINARY
source "$here/lib.sh"
for journeys in "$here"/journeys_*.sh; do
  source "$journeys"
done
echo "$E2E_PASSES passed, $E2E_FAILURES failed"
((E2E_FAILURES == 0))
