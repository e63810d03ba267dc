#!/usr/bin/env bash
# Configures a build tree. The normal tree is one for ./run.sh and ./test.sh
# alike: the same generator (Ninja where it is installed), the release build
# type the package ships and warnings as errors; the run leaves out the
# tests, the test command adds them, the manual pages and the planner page
# (which must then build). Neither changes how the other compiled anything,
# so each builds only what the other has not built yet.
# Usage: configure.sh for-run|for-tests BUILD_DIR   the normal tree
#        configure.sh BUILD_DIR [CMAKE_OPTIONS...]  any other tree
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: configure.sh for-run|for-tests BUILD_DIR, or configure.sh BUILD_DIR [CMAKE_OPTIONS...]"
normal=(-DCMAKE_BUILD_TYPE=Release -DTELEOPT_WERROR=ON)
case ${1:?$usage} in
  for-run) options=("${normal[@]}" -DTELEOPT_TESTS=OFF) ;;
  for-tests) options=("${normal[@]}" -DTELEOPT_TESTS=ON -DTELEOPT_MANPAGES=ON -DTELEOPT_PLANNER=ON) ;;
  *) options=() ;;
esac
if ((${#options[@]})); then
  shift
  build=${1:?$usage}
else
  build=$1
  shift
  options=("$@")
fi
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
# A tree made by another generator cannot be configured again with this one.
if [[ -f $build/CMakeCache.txt ]] && ((${#generator[@]})) &&
  ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi
cmake -S "$root" -B "$build" "${generator[@]}" "${options[@]}" >/dev/null
