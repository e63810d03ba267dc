#!/usr/bin/env bash
# Makes sure the Debian packages a build needs are here: installs them when
# run as root, otherwise stops with a message naming them.
# Usage: ensure-deps.sh run|package|test
set -euo pipefail

# Ninja for every build, so that ./run.sh and ./test.sh share one tree.
need=(cmake g++ make ninja-build pkg-config libncurses-dev libcli11-dev nlohmann-json3-dev libboost-dev libproj-dev)
# The manual pages, and what cpack needs to find the libraries a binary uses.
packaging=(scdoc help2man dpkg-dev file)
case "${1:-run}" in
  package) need+=("${packaging[@]}") ;;
  test)
    need+=(libgtest-dev libgmock-dev tmux clang clang-tidy clang-format libclang-rt-14-dev "${packaging[@]}")
    # The manual page test, the package check, the SVG picture checks.
    need+=(man-db groff-base librsvg2-bin libxml2-utils python3 python3-pil python3-shapely lintian chromium poppler-utils)
    # The shell completions, tried in the shells they are for.
    need+=(bash-completion zsh fish)
    # Faster builds: a compiler cache (used when it is there).
    need+=(ccache)
    ;;
esac

missing=()
for package in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null; then
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2
  apt-get install -y -qq "${missing[@]}" >&2
else
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
