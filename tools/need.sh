#!/bin/sh
# Usage: need.sh TOOL...
# Returns 0 when every TOOL is there: a command on PATH, or a file given by
# its absolute path. Otherwise it names the first one missing, with its
# Debian package from tools/table, in the line
#   skipped: TOOL is not installed (Debian package PACKAGE)
# and returns 77, which the tests pass on so that CTest shows a skip. CI
# installs every package, so where CI=true a missing tool is a failure:
# the line says so instead, and the status is 1.
set -u
[ $# -ge 1 ] || { echo "usage: need.sh TOOL..." >&2; exit 2; }
here=$(dirname "$0")
for tool in "$@"; do
  case $tool in
    /*) [ -e "$tool" ] && continue ;;
    *) command -v "$tool" >/dev/null 2>&1 && continue ;;
  esac
  package=$("$here/table.sh" "$here/table" 2 | while IFS='|' read -r key name; do
    # shellcheck disable=SC2254 # a key may hold a *, and so its package
    case $tool in $key)
      matched=${tool#"${key%%\**}"} matched=${matched%"${key#*\*}"}
      case $name in
        *\**) echo "${name%%\**}$matched${name#*\*}" ;;
        *) echo "$name" ;;
      esac
      break ;;
    esac
  done)
  what="$tool is not installed (Debian package ${package:-unknown: add it to tools/table})"
  if [ "${CI:-}" = true ]; then
    echo "$what; with CI=true every package must be installed"
    exit 1
  fi
  echo "skipped: $what"
  exit 77
done
