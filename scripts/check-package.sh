#!/usr/bin/env bash
# Installs the Debian package on this machine as a user would, checks the
# installed programs and manual pages, removes it again and checks that
# nothing of it is left. It needs root on Debian with apt and no teleopt
# package installed already; anywhere else it says why it skips.
# Usage: check-package.sh [BUILD_DIR]   (default build-deb, see make-deb.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-deb}")

skip() {
  echo "skipped: $*"
  exit 0
}
[[ $(id -u) -eq 0 ]] || skip "installing the package needs root"
if [[ ! -f /etc/debian_version ]] || ! command -v apt-get >/dev/null || ! command -v dpkg-query >/dev/null; then
  skip "this is not Debian with apt"
fi

# Two checks at once would remove each other's package.
lock_dir=/run/lock
[[ -d $lock_dir ]] || lock_dir=/tmp
exec 9>"$lock_dir/teleopt-check-package.lock"
flock 9
status=$(dpkg-query -W -f='${Status}' teleopt 2>/dev/null || true)
if [[ -n $status && $status != *not-installed* ]]; then
  skip "a teleopt package is already here ($status); remove it (apt-get remove --purge teleopt) to run this check"
fi

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
work=$(mktemp -d)
installed=0
cleanup() {
  if ((installed)); then
    apt-get remove --purge -y -qq -o DPkg::Lock::Timeout=300 teleopt >/dev/null 2>&1 || true
  fi
  tmux -L teleopt-check-package kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DEBIAN_FRONTEND=noninteractive

deb=$("$root/scripts/make-deb.sh" "$build")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
echo "package: $deb"
contents=$(dpkg-deb -c "$deb")
echo "$contents"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "the package's version is not $version"
# Debian's own checks: no error, and every hardening flag in the binaries.
command -v lintian >/dev/null || fail "lintian is not installed (scripts/ensure-deps.sh test installs it)"
if command -v lintian >/dev/null; then
  lint_ok=1
  lintian --fail-on error -I --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || lint_ok=0
  grep -v '^running with root privileges' "$work/lintian.log" | sed 's/^/lintian: /'
  ((lint_ok)) || fail "lintian finds errors in the package"
  if grep -q 'hardening-' "$work/lintian.log"; then fail "lintian finds hardening missing"; fi
fi
with_calc=0
if grep -q '\./usr/bin/teleopt-calc$' <<<"$contents"; then with_calc=1; fi

installed=1
apt-get install -y -qq -o DPkg::Lock::Timeout=300 --no-install-recommends "$deb" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "apt-get install failed"; exit 1; }
dpkg -L teleopt >"$work/files"

programs=(teleopt)
((with_calc)) && programs+=(teleopt-calc)
for program in "${programs[@]}"; do
  [[ $(command -v "$program") == /usr/bin/$program ]] || fail "$program is not /usr/bin/$program"
  grep -qx "/usr/bin/$program" "$work/files" || fail "dpkg -L does not list /usr/bin/$program"
  if ldd "/usr/bin/$program" | grep 'not found'; then fail "/usr/bin/$program misses a library"; fi
  # A system that leaves manual pages out (path-exclude) has nothing to find.
  if grep -qs '^path-exclude.*/usr/share/man' /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/*; then
    echo "skipped: man -w $program (dpkg here leaves manual pages out)"
  else
    page=$(man -w "$program" 2>&1) || fail "man -w $program: $page"
    [[ $page == "/usr/share/man/man1/$program.1.gz" ]] || fail "man -w $program gives $page"
    if MANWIDTH=80 man "$program" 2>&1 >/dev/null | grep .; then fail "man $program complains"; fi
  fi
done
for doc in README.md copyright changelog.gz; do
  grep -qx "/usr/share/doc/teleopt/$doc" "$work/files" || fail "dpkg -L does not list /usr/share/doc/teleopt/$doc"
done
# The README's pictures are beside it.
while read -r picture; do
  [[ -f /usr/share/doc/teleopt/$picture ]] || fail "the README shows $picture, which the package lacks"
done < <(grep -oE '!\[[^]]*\]\([^)]+\)' /usr/share/doc/teleopt/README.md | sed -E 's/.*\(([^)]+)\)$/\1/')
# The Maintainer is the one the build was given (or found), never a stand-in.
maintainer=$(sed -n 's/^TELEOPT_PACKAGE_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")
[[ -n $maintainer && $(dpkg-deb -f "$deb" Maintainer) == "$maintainer" ]] ||
  fail "the Maintainer is '$(dpkg-deb -f "$deb" Maintainer)', not the build's '$maintainer'"
[[ $maintainer != *teleopt@example.org* ]] || fail "the Maintainer is the old example address"

if ((with_calc)); then
  # The libraries compiled into teleopt-calc have their paragraph in the copyright file.
  for files in '/usr/include/CLI/*' '/usr/include/nlohmann/*'; do
    grep -qxF "Files: $files" /usr/share/doc/teleopt/copyright || fail "the copyright file has no paragraph for $files"
  done
  # The completions are where each shell looks, and bash offers the commands.
  for completion in /usr/share/bash-completion/completions/teleopt-calc /usr/share/zsh/vendor-completions/_teleopt-calc \
    /usr/share/fish/vendor_completions.d/teleopt-calc.fish; do
    grep -qx "$completion" "$work/files" || fail "dpkg -L does not list $completion"
  done
  offered=$(bash -c 'source /usr/share/bash-completion/completions/teleopt-calc
                     COMP_WORDS=(teleopt-calc lens-); COMP_CWORD=1; _teleopt_calc; echo "${COMPREPLY[*]}"')
  [[ $offered == lens-for ]] || fail "the installed bash completion offers '$offered' for lens-"
  [[ $(/usr/bin/teleopt-calc --version) == *$'\nCopyright '* ]] || fail "teleopt-calc --version has no copyright line"
fi

if ((with_calc)); then
  if output=$(/usr/bin/teleopt-calc fov --format 1/2 --distance 10 --lens 8 2>&1); then
    echo "$output"
    [[ -n $output ]] || fail "teleopt-calc fov printed nothing"
  else
    fail "teleopt-calc fov failed: $output"
  fi
  [[ $(/usr/bin/teleopt-calc --version 2>&1) == *"$version"* ]] || fail "teleopt-calc --version does not show $version"
  # The planner page where the installed teleopt-calc looks for it, when the build made it.
  if grep -q '\./usr/share/teleopt/teleopt-planner\.html$' <<<"$contents"; then
    if ! (cd "$work" && env -u TELEOPT_PLANNER_PAGE /usr/bin/teleopt-calc planner >/dev/null) ||
      ! cmp -s "$work/teleopt-planner.html" /usr/share/teleopt/teleopt-planner.html; then
      fail "the installed teleopt-calc planner does not write the installed page"
    fi
  else
    echo "skipped: the planner page (this package was built without it)"
  fi
fi

# The interactive program, in a terminal of its size: up to the menu, then p.
if command -v tmux >/dev/null; then
  tmux -L teleopt-check-package -f /dev/null new-session -d -s check -x 80 -y 25 \
    "/usr/bin/teleopt /m; echo \$? >'$work/status'; sleep 60"
  for ((waited = 0; waited < 100; waited++)); do
    if [[ $(tmux -L teleopt-check-package capture-pane -t check -p) == *"Enter your Selection"* ]]; then break; fi
    sleep 0.1
  done
  tmux -L teleopt-check-package send-keys -t check p
  for ((waited = 0; waited < 100; waited++)); do
    if [[ -s $work/status ]]; then break; fi
    sleep 0.1
  done
  [[ $(cat "$work/status" 2>/dev/null) == 0 ]] ||
    fail "the installed teleopt did not reach its menu and end with p: $(tmux -L teleopt-check-package capture-pane -t check -p)"
  tmux -L teleopt-check-package kill-server 2>/dev/null || true
else
  echo "skipped: running the installed teleopt (no tmux)"
fi

apt-get remove --purge -y -qq -o DPkg::Lock::Timeout=300 teleopt >"$work/remove.log" 2>&1 ||
  { cat "$work/remove.log" >&2; fail "apt-get remove --purge failed"; }
installed=0
status=$(dpkg-query -W -f='${Status}' teleopt 2>/dev/null || true)
[[ -z $status || $status == *not-installed* ]] || fail "still known to dpkg after the purge: $status"
# What stays must belong to another package, as /usr/bin does.
while read -r path; do
  [[ $path == /. ]] && continue
  if [[ -e $path || -L $path ]] && ! dpkg-query -S "$path" >/dev/null 2>&1; then
    fail "left behind: $path"
  fi
done <"$work/files"

if ((failures > 0)); then
  echo "check-package: $failures failures" >&2
  exit 1
fi
echo "ok: the package installs, works and goes without a trace"
