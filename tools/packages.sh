#!/bin/sh
# Usage: packages.sh [provers|tools]
# Prints the Debian packages that the provers (provers/table), the builds
# and the tests (tools/table, and the compilers of cmake/cpus) need, or
# those of one kind, on one line:
#   apt-get install $(tools/packages.sh)
set -u -f
[ $# -le 1 ] || { echo "usage: packages.sh [provers|tools]" >&2; exit 2; }
here=$(dirname "$0")
case ${1:-all} in
  provers) rows=$("$here/table.sh" "$here/../provers/table" 6 | cut -d'|' -f3) ;;
  tools) rows=$("$here/table.sh" "$here/table" 2 | cut -d'|' -f2 &&
    "$here/table.sh" "$here/../cmake/cpus" 4 | cut -d'|' -f4) ;;
  all) rows=$("$0" provers && "$0" tools) ;;
  *) echo "usage: packages.sh [provers|tools]" >&2; exit 2 ;;
esac || exit 1
# A package with a * is one of each version, named only in messages.
printf '%s\n' $rows | grep -v '[*]' | sort -u | tr '\n' ' ' | sed 's/ $/\n/'
