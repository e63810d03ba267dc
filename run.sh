#!/usr/bin/env bash
# Builds the program if needed and starts it; the arguments are passed on.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/ensure-deps.sh" run
if [[ ! -f "$root/build/CMakeCache.txt" ]]; then
  echo "Building Teleoptimetrics II (the first time takes a minute)..." >&2
  # The test command's tree: a test run after this builds only the rest.
  "$root/scripts/configure.sh" for-run "$root/build"
fi
if ! build_log=$(cmake --build "$root/build" --target teleopt -j"$(nproc)" 2>&1); then
  echo "$build_log" >&2
  exit 1
fi
exec "$root/build/teleopt" "$@"
