#!/usr/bin/env bash
# Checks the formatting, builds everything and runs every test: the unit and
# flow tests in the normal build and under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the end-to-end tests of the real program
# in tmux, and the Debian package installed and removed again (as root on
# Debian).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
jobs=$(nproc)
"$root/scripts/ensure-deps.sh" test

echo "== clang-format on src/ and tests/"
find "$root/src" "$root/tests" \( -name '*.cpp' -o -name '*.hpp' \) -print0 |
  xargs -0 clang-format --dry-run --Werror

echo "== build"
cmake -S "$root" -B "$root/build" -DTELEOPT_WERROR=ON >/dev/null
cmake --build "$root/build" -j"$jobs"
echo "== unit and flow tests"
ctest --test-dir "$root/build" --output-on-failure -j"$jobs"

echo "== clang-tidy on src/"
find "$root/src" -name '*.cpp' -print0 | xargs -0 -P "$jobs" -n 1 clang-tidy -p "$root/build" --quiet 2>/dev/null

echo "== sanitizer build"
# Unoptimised: it builds in half the time, and the reports point at the line.
cmake -S "$root" -B "$root/build-sanitize" -DTELEOPT_WERROR=ON -DTELEOPT_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$root/build-sanitize" -j"$jobs"
echo "== unit and flow tests under sanitizers"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-sanitize" --output-on-failure -j"$jobs"

echo "== fuzzing, a short bounded run of each parser"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -DTELEOPT_FUZZ=ON -DTELEOPT_TESTS=OFF >/dev/null
cmake --build "$root/build-fuzz" -j"$jobs" --target fuzzers
"$root/tests/fuzz/run.sh" "$root/build-fuzz" "${TELEOPT_FUZZ_SECONDS:-15}"

echo "== end-to-end tests"
"$root/tests/e2e/run.sh" "$root/build/teleopt"

echo "== the Debian package: install, use, remove"
"$root/scripts/check-package.sh" "$root/build"
