#!/usr/bin/env bash
# The normal tree as ./run.sh and then ./test.sh configure it, in a tree of
# its own: the test command's configuration keeps the tree and compiles every
# source the run compiled exactly as the run did, so the first test run after
# a run builds only what is new. And the source tree's path reaches one
# compile command alone, so that every other compiles the same in any clone
# and a compiler cache finds it there.
# Usage: configurations.sh SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell_test.sh"
root=${1:?source directory}
tree=$work/tree

# Each source file and the command that compiles it, a line each.
commands() {
  /usr/bin/python3 -c '
import json, sys
for entry in json.load(open(sys.argv[1])):
    print(entry["file"] + "\t" + (entry.get("command") or " ".join(entry["arguments"])))
' "$tree/compile_commands.json" | sort
}

"$root/scripts/configure.sh" for-run "$tree" || fail "the run's configuration failed"
commands >"$work/run.txt"
touch "$tree/kept"
"$root/scripts/configure.sh" for-tests "$tree" || fail "the test command's configuration failed"
commands >"$work/tests.txt"
[[ -e $tree/kept ]] || fail "the test command made the run's tree afresh"
[[ -s $work/run.txt ]] || fail "the run's configuration compiles nothing"
# A few of many names, in one line.
some() { head -n 3 | sed "s|^$root/||" | paste -sd' '; }
changed=$(comm -23 "$work/run.txt" "$work/tests.txt" | cut -f1)
[[ -z $changed ]] ||
  fail "the test command compiles $(wc -l <<<"$changed") sources differently from the run: $(some <<<"$changed") ..."

with_path=$(grep -F -- "=\\\"$root" "$work/tests.txt" | cut -f1)
[[ $(wc -w <<<"$with_path") -eq 1 && $with_path == */tests/support/source_paths.cpp* ]] ||
  fail "the source tree's path is defined for $(wc -w <<<"$with_path") sources: $(some <<<"$with_path") ..."

((failures == 0)) && echo "ok"
exit $((failures > 0))
