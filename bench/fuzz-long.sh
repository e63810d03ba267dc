#!/usr/bin/env bash
# Longer fuzzing runs than the test command makes: SECONDS each (default 600).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -DTELEOPT_FUZZ=ON -DTELEOPT_TESTS=OFF >/dev/null
cmake --build "$root/build-fuzz" -j"$(nproc)" --target fuzzers
exec "$root/tests/fuzz/run.sh" "$root/build-fuzz" "${1:-600}"
