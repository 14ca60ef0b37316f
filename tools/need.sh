#!/bin/sh
# Usage: need.sh TOOL...
#        need.sh --package TOOL
#        need.sh --missing WHAT
# Returns 0 when every TOOL is there: a command on PATH, or a file given by
# its absolute path. Otherwise it names the first one missing, with its
# Debian package from tools/tools, in the line
#   skipped: TOOL is not installed (Debian package PACKAGE)
# and returns 77, which the tests pass on so that CTest shows a skip. CI
# installs every package, so where CI=true a missing tool is a failure:
# the line says so instead, and the status is 1. This is the one place
# that rule is made: --missing WHAT applies it to a WHAT of the caller's
# ("X is not installed (Debian package P)"), and whatever judges CI calls
# it. What runs under a judge of its own (a runner of provers/ under
# close-loop.sh, which runs its steps with CI unset) only reports.
# With --package, it prints TOOL's package, whether TOOL is there or not;
# where no row of tools/tools has it, it says so on standard error, and
# the status is 1.
set -u
usage() {
  echo "usage: need.sh TOOL... | need.sh --package TOOL | need.sh --missing WHAT" >&2
  exit 2
}
[ $# -ge 1 ] || usage
here=$(dirname "$0")

# The package of TOOL, from the first row that matches it: a * of the row
# matches any characters, and in its package stands for what they were.
package() {
  "$here/table.sh" "$here/tools" 2 | while IFS='|' read -r key name; do
    # shellcheck disable=SC2254 # a key may hold a *, and so its package
    case $1 in $key)
      matched=${1#"${key%%\**}"} matched=${matched%"${key#*\*}"}
      case $name in
        *\**) echo "${name%%\**}$matched${name#*\*}" ;;
        *) echo "$name" ;;
      esac
      break ;;
    esac
  done
}

# missing WHAT: skipped, or with CI=true a failure.
missing() {
  if [ "${CI:-}" = true ]; then
    echo "$1; with CI=true every package must be installed"
    exit 1
  fi
  echo "skipped: $1"
  exit 77
}

if [ "$1" = --missing ]; then
  [ $# -eq 2 ] || usage
  missing "$2"
fi
if [ "$1" = --package ]; then
  [ $# -eq 2 ] || usage
  name=$(package "$2")
  [ -n "$name" ] || {
    echo "error: $here/tools has no row for $2: add it with its Debian package" >&2
    exit 1
  }
  echo "$name"
  exit 0
fi
for tool in "$@"; do
  case $tool in
    /*) [ -e "$tool" ] && continue ;;
    *) command -v "$tool" >/dev/null 2>&1 && continue ;;
  esac
  name=$(package "$tool")
  missing "$tool is not installed (Debian package ${name:-unknown: add it to tools/tools})"
done
