#!/usr/bin/env bash
# Runs every fuzzer for a bounded time, all at once, starting from the kept
# inputs in tests/fuzz/corpus/<fuzzer>/ (regression fixtures included). A
# crash, a leak or an undefined-behaviour report fails the run; the input that
# found it is left in the working folder as crash-* for keeping as a fixture.
# Usage: tests/fuzz/run.sh BUILD_DIR SECONDS_EACH
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?build dir}
seconds=${2:-10}
work=$(mktemp -d "${TMPDIR:-/tmp}/teleopt-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
declare -A pids=()
for fuzzer in "$build"/tests/fuzz/fuzz_*; do
  [[ -x "$fuzzer" ]] || continue
  name=$(basename "$fuzzer")
  mkdir -p "$work/$name"
  seeds=()
  [[ -d "$here/corpus/$name" ]] && seeds=("$here/corpus/$name")
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1 \
    "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -artifact_prefix="$PWD/crash-$name-" \
    "$work/$name" "${seeds[@]}" >"$work/$name.log" 2>&1 &
  pids[$name]=$!
done
((${#pids[@]})) || { echo "no fuzzers in $build/tests/fuzz"; exit 1; }
status=0
for name in $(printf '%s\n' "${!pids[@]}" | sort); do
  if wait "${pids[$name]}"; then
    echo "ok   $name: $(grep -Eo 'Done [0-9]+ runs.*' "$work/$name.log" | tail -n 1)"
  else
    echo "FAIL $name"
    tail -n 40 "$work/$name.log"
    status=1
  fi
done
exit $status
