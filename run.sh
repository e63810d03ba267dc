#!/usr/bin/env bash
# Builds the program if needed and starts it; the arguments are passed on.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/ensure-deps.sh" run
if [[ ! -f "$root/build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$root/build" -DTELEOPT_WERROR=ON >/dev/null
fi
cmake --build "$root/build" --target teleopt -j"$(nproc)" >/dev/null
exec "$root/build/teleopt" "$@"
