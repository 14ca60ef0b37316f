#!/bin/sh
# Usage: debian-packages.sh [provers|tools|base]
# Prints the Debian packages that the provers (provers/provers), the builds
# and the tests (tools/tools, and the compilers of cmake/cpus) need, or
# those of one kind, on one line:
#   apt-get install $(tools/debian-packages.sh)
# base: those of the tools without which the build cannot configure and
# the tests cannot build; every other test and prover then skips.
set -u -f
usage() { echo "usage: debian-packages.sh [provers|tools|base]" >&2; exit 2; }
[ $# -le 1 ] || usage
here=$(dirname "$0")
case ${1:-all} in
  provers) rows=$("$here/prover-rows.sh" "$here/../provers/provers" | cut -d'|' -f3) ;;
  tools) rows=$("$here/table.sh" "$here/tools" 2 | cut -d'|' -f2 &&
    "$here/table.sh" "$here/../cmake/cpus" 3 | cut -d'|' -f3) ;;
  base) rows=$("$here/table.sh" "$here/tools" 2 |
    awk -F'|' '$1 == "cmake" || $1 == "ninja" || $1 == "g++" || $1 == "GTest" { print $2 }') ;;
  all) rows=$("$0" provers && "$0" tools) ;;
  *) usage ;;
esac || exit 1
# A package with a * is one of each version, named only in messages.
printf '%s\n' $rows | grep -v '[*]' | sort -u | tr '\n' ' ' | sed 's/ $/\n/'
