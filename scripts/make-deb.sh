#!/usr/bin/env bash
# Makes the Debian package teleopt_<version>_<arch>.deb of both programs and
# their manual pages, and prints its path. Without a build directory it makes
# a release build of its own in build-deb.
# Usage: make-deb.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-deb}")
"$root/scripts/ensure-deps.sh" package

if [[ ! -f $build/CMakeCache.txt ]]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTELEOPT_TESTS=OFF >/dev/null
fi
if grep -q '^TELEOPT_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "make-deb.sh: $build is a sanitizer build; package a normal one" >&2
  exit 1
fi
# A package without its manual pages is not one.
cmake -S "$root" -B "$build" -DTELEOPT_MANPAGES=ON -DTELEOPT_PLANNER=ON >/dev/null
# Nor one without someone who maintains it.
if ! grep -q '^TELEOPT_PACKAGE_MAINTAINER:STRING=.*<.*@.*>' "$build/CMakeCache.txt"; then
  echo "make-deb.sh: no Maintainer: set DEBFULLNAME and DEBEMAIL, or git's user.name and user.email, or" >&2
  echo "  cmake -B $build -DTELEOPT_PACKAGE_MAINTAINER='Name <address>'" >&2
  exit 1
fi
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >&2
rm -f "$build"/teleopt_*.deb
(cd "$build" && cpack -G DEB >&2)
ls "$build"/teleopt_*.deb
