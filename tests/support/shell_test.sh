# The start every shell test shares, sourced first thing: unset names and
# failing pipes are errors; $work is a directory of the test's own, removed
# at the end however it ends; fail counts a failure (after $fail_context,
# when set) and goes on; skip ends the test as skipped (ctest's
# SKIP_RETURN_CODE 77); missing_tools says why a check cannot run here.
set -uo pipefail
work=$(mktemp -d "${TMPDIR:-/tmp}/teleopt-shell-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: ${fail_context:-}$*" >&2
  failures=$((failures + 1))
}
skip() {
  echo "SKIPPED: $*"
  exit 77
}
# missing_tools "PROGRAM DEBIAN-PACKAGE"...: the first one missing, as
# "xmllint is missing (Debian libxml2-utils)"; nothing when all are here.
missing_tools() {
  local pair program package
  for pair in "$@"; do
    read -r program package <<<"$pair"
    if ! command -v "$program" >/dev/null; then
      echo "$program is missing (Debian $package)"
      return
    fi
  done
}
