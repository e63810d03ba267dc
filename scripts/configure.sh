#!/usr/bin/env bash
# Configures a build tree. "normal" is build/, one tree for ./run.sh and
# ./test.sh alike: the same generator (Ninja where it is installed), the
# release build type the package ships and warnings as errors, so that
# either builds only what the other has not built yet.
# Usage: configure.sh normal|BUILD_DIR [CMAKE_OPTIONS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: configure.sh normal|BUILD_DIR [CMAKE_OPTIONS...]}
shift
options=("$@")
if [[ $build == normal ]]; then
  build=$root/build
  options=(-DCMAKE_BUILD_TYPE=Release -DTELEOPT_WERROR=ON "$@")
fi
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
# A tree made by another generator cannot be configured again with this one.
if [[ -f $build/CMakeCache.txt ]] && ((${#generator[@]})) &&
  ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi
cmake -S "$root" -B "$build" "${generator[@]}" "${options[@]}" >/dev/null
