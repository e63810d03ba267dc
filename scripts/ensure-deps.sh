#!/usr/bin/env bash
# Makes sure the Debian packages a build needs are here: installs them when
# run as root, otherwise stops with a message naming them.
# Usage: ensure-deps.sh run|package|planner|test
set -euo pipefail

# Ninja for every build, so that ./run.sh and ./test.sh share one tree.
need=(cmake g++ make ninja-build pkg-config libncurses-dev libcli11-dev nlohmann-json3-dev libboost-dev libproj-dev)
# The manual pages, and what cpack needs to find the libraries a binary uses.
packaging=(scdoc help2man dpkg-dev file)
# The planner page (built when these are here, and always by the tests):
# emscripten (which runs on Debian's acorn) and node, with the page's npm
# packages as its lock file names them.
planner=(emscripten node-acorn nodejs)
case "${1:-run}" in
  # The package holds the planner page.
  package) need+=("${packaging[@]}" "${planner[@]}") ;;
  planner) need+=("${planner[@]}") ;;
  test)
    need+=(libgtest-dev libgmock-dev tmux clang clang-tidy clang-format libclang-rt-14-dev "${packaging[@]}")
    # The planner page, built and driven in a browser.
    need+=("${planner[@]}")
    # The manual page test, the package check, the SVG picture checks.
    need+=(man-db groff-base librsvg2-bin libxml2-utils python3 python3-pil python3-shapely lintian chromium poppler-utils)
    # The shell completions, tried in the shells they are for.
    need+=(bash-completion zsh fish)
    # Faster builds: a compiler cache (used when it is there).
    need+=(ccache)
    ;;
esac

# The page's npm packages, exactly as locked; no browser is downloaded (the
# tests drive Debian's chromium).
npm_packages() {
  local web
  web=$(cd "$(dirname "$0")/../web" && pwd)
  if [[ ! -f $web/node_modules/.package-lock.json ]] || ! cmp -s "$web/package-lock.json" "$web/node_modules/.package-lock.json.used"; then
    echo "Installing the planner page's npm packages (npm ci in web/)" >&2
    (cd "$web" && npm ci --no-audit --no-fund --loglevel=error >&2) &&
      cp "$web/package-lock.json" "$web/node_modules/.package-lock.json.used"
  fi
}

missing=()
for package in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
# npm comes with some builds of nodejs and as a package of its own in others.
case "${1:-run}" in planner | package | test) command -v npm >/dev/null || missing+=(npm) ;; esac
planner_step() {
  case "${1:-run}" in planner | package | test) npm_packages ;; esac
}
if [[ ${#missing[@]} -eq 0 ]]; then
  planner_step "${1:-run}"
  exit 0
fi

if [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null; then
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2
  apt-get install -y -qq "${missing[@]}" >&2
  planner_step "${1:-run}"
else
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
