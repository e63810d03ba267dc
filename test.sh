#!/usr/bin/env bash
# Checks the formatting, builds everything and runs every test: the unit and
# flow tests in the normal build (gcc, the release build the package ships)
# and under AddressSanitizer and UndefinedBehaviorSanitizer (clang, the same
# tree as the fuzzers), clang-tidy, a short run of each fuzzer, the
# end-to-end tests of the real program in tmux, and the Debian package
# installed and removed again (as root on Debian). After the normal build the
# steps run side by side; the ones that only use the CPU give way to the ones
# that wait on the program's timing. Each step says when it starts and ends,
# and while any runs a line every half minute names them.
# Usage: ./test.sh [--quick] [--no-package]
#   --quick       the normal build and its unit and flow tests only
#   --no-package  everything but installing and removing the Debian package
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
jobs=$(nproc)
quick=0
package=1
for argument in "$@"; do
  case $argument in
    --quick) quick=1 ;;
    --no-package) package=0 ;;
    *)
      echo "usage: ./test.sh [--quick] [--no-package]" >&2
      exit 2
      ;;
  esac
done

# The steps that run while this one waits, by name.
declare -A pids=() started=() log=()
heartbeat=30
still_running() {
  local name names=()
  for name in "${!pids[@]}"; do
    # Over, and only waiting for its turn to be reported.
    [[ -n ${log[$name]:-} && -e ${log[$name]}.end ]] && continue
    names+=("$name ($((SECONDS - started[$name])) s)")
  done
  ((${#names[@]})) && echo "== still running: $(printf '%s; ' "${names[@]}")"
  return 0
}
# Waits for a process, saying every half minute what still runs.
wait_saying() {  # pid
  local last=$SECONDS
  while kill -0 "$1" 2>/dev/null; do
    sleep 1
    if ((SECONDS - last >= heartbeat)); then
      last=$SECONDS
      still_running
    fi
  done
  wait "$1"
}
# A step in the foreground, its output shown as it comes (and Ctrl-C ends
# it as any command); a line every half minute while it runs.
step() {  # name command...
  local name=$1 status=0 start=$SECONDS ticker
  shift
  echo "== $name: started"
  (
    while sleep "$heartbeat" </dev/null >/dev/null 2>&1 && kill -0 $$ 2>/dev/null; do echo "== still running: $name ($((SECONDS - start)) s)"; done
  ) &
  ticker=$!
  "$@" || status=$?
  kill "$ticker" 2>/dev/null || true
  wait "$ticker" 2>/dev/null || true
  if ((status)); then
    echo "== $name: FAILED (status $status, $((SECONDS - start)) s)"
    exit "$status"
  fi
  echo "== $name: ok ($((SECONDS - start)) s, $SECONDS s from the start)"
}

step "the Debian packages the tests need" "$root/scripts/ensure-deps.sh" test

# A compiler cache finds the same sources in another clone as well.
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1

if ((!quick)); then
  clang_format() {
    find "$root/src" "$root/tests" \( -name '*.cpp' -o -name '*.hpp' \) -print0 |
      xargs -0 clang-format --dry-run --Werror
  }
  step "clang-format on src/ and tests/" clang_format
fi

# The normal build, the tree ./run.sh uses too; its manual pages as well, so
# that the package check finds nothing left to build while the other steps
# use this tree.
normal_build() {
  "$root/scripts/configure.sh" for-tests "$root/build" &&
    cmake --build "$root/build" -j"$jobs"
}
step "build" normal_build
if ((quick)); then
  step "unit and flow tests" ctest --test-dir "$root/build" --output-on-failure -j"$jobs"
  exit
fi

# Steps side by side: each writes to a log of its own, shown whole when the
# step fails; the run fails when any step does.
logs=$(mktemp -d "${TMPDIR:-/tmp}/teleopt-test.XXXXXX")
trap 'rm -rf "$logs"' EXIT
failed=()
begin() {  # name command...
  local name=$1
  shift
  started[$name]=$SECONDS
  log[$name]=$logs/${#log[@]}.log
  echo "== $name: started"
  (
    status=0
    "$@" || status=$?
    echo $SECONDS >"${log[$name]}.end"
    exit $status
  ) >"${log[$name]}" 2>&1 &
  pids[$name]=$!
}
finish() {  # name: waits for the step and reports it
  local name=$1 status=0
  wait_saying "${pids[$name]}" || status=$?
  unset "pids[$name]"
  local took=$(($(cat "${log[$name]}.end" 2>/dev/null || echo $SECONDS) - started[$name]))
  if ((status == 0)); then
    echo "== $name: ok ($took s) $(grep -v '^\s*$' "${log[$name]}" | tail -n 1 || true)"
  else
    echo "== $name: FAILED (status $status, $took s)"
    sed 's/^/  | /' "${log[$name]}" || true
    failed+=("$name")
  fi
}
# Builds, clang-tidy and the fuzzers only use the CPU: they give way.
background() { nice -n 10 "$@"; }

clang_tree=$root/build-sanitize
sanitizer_build() {
  # Unoptimised: it builds in half the time, and the reports point at the line.
  CC=clang CXX=clang++ "$root/scripts/configure.sh" "$clang_tree" -DTELEOPT_WERROR=ON -DTELEOPT_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=Debug -DTELEOPT_PLANNER=OFF &&
    background cmake --build "$clang_tree" -j"$jobs"
}
# clang-tidy's passes are kept by what decides them: the source file, every
# header of src/ and the generated ones, the build's flags, the settings and
# the tools' and libraries' versions. A file that passed with all of these the
# same is not checked again; any change checks it afresh.
tidy_cache=${XDG_CACHE_HOME:-$HOME/.cache}/teleopt/clang-tidy
tidy_one() {  # source file
  local key
  key=$({ echo "$tidy_common" && echo "${1#"$root"/}" && cat "$1"; } | sha256sum | cut -d' ' -f1)
  [[ -e $tidy_cache/$key ]] && return 0
  clang-tidy -p "$root/build" --quiet "$1" 2>/dev/null && touch "$tidy_cache/$key"
}
clang_tidy() {
  mkdir -p "$tidy_cache"
  find "$tidy_cache" -type f -mtime +30 -delete
  tidy_common=$({
    clang-tidy --version
    find "$root/.clang-tidy" "$root/src" -name .clang-tidy -print0 | sort -z | xargs -0 cat
    dpkg-query -W libcli11-dev nlohmann-json3-dev libncurses-dev libstdc++-12-dev 2>/dev/null || true
    sed "s|$root||g" "$root/build/compile_commands.json"
    find "$root/src" "$root/build/generated" -name '*.hpp' -print0 | sort -z | xargs -0 cat
  } | sha256sum | cut -d' ' -f1)
  export root tidy_cache tidy_common
  export -f tidy_one
  find "$root/src" -name '*.cpp' -print0 |
    background xargs -0 -P "$jobs" -n 1 bash -c 'tidy_one "$1"' tidy_one
}

begin "unit and flow tests" ctest --test-dir "$root/build" --output-on-failure -j"$jobs"
begin "end-to-end tests" "$root/tests/e2e/run.sh" "$root/build/teleopt"
begin "sanitizer and fuzzer build (clang)" sanitizer_build
begin "clang-tidy on src/" clang_tidy

finish "unit and flow tests"
if ((package)); then
  begin "the Debian package: install, use, remove" "$root/scripts/check-package.sh" "$root/build"
else
  echo "== the Debian package: not installed (--no-package)"
fi

finish "sanitizer and fuzzer build (clang)"
if [[ ${failed[*]} != *"sanitizer and fuzzer build"* ]]; then
  begin "unit and flow tests under sanitizers" env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$clang_tree" --output-on-failure -j"$jobs"
  begin "fuzzing, a short bounded run of each parser" \
    background "$root/tests/fuzz/run.sh" "$clang_tree" "${TELEOPT_FUZZ_SECONDS:-15}"
  finish "unit and flow tests under sanitizers"
  finish "fuzzing, a short bounded run of each parser"
fi
finish "clang-tidy on src/"
finish "end-to-end tests"
((package)) && finish "the Debian package: install, use, remove"

if ((${#failed[@]})); then
  echo "== FAILED: $(printf '%s; ' "${failed[@]}")"
  exit 1
fi
echo "== all passed"
