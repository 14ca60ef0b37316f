#!/bin/sh
# Usage: debian-packages.sh [provers|tools|base|here]
# Prints the Debian packages that the provers (provers/provers), the builds
# and the tests (tools/tools, and the compilers of cmake/cpus) need, or
# those of one kind, on one line:
#   apt-get install $(tools/debian-packages.sh)
# base: those of the tools without which the build cannot configure and
# the tests cannot build; every other test and prover then skips.
# here: all but what only the other CPUs need, those of cmake/cpus but
# the build machine's (the one dpkg is for): their compilers, their
# emulators (the rows of tools/tools whose tool is one of those CPUs'
# qemu programs), and the provers whose programs run under one of those
# emulators. A package that a row of this machine's needs too stays.
set -u -f
usage() { echo "usage: debian-packages.sh [provers|tools|base|here]" >&2; exit 2; }
[ $# -le 1 ] || usage
here=$(dirname "$0")
provers=$here/../provers/provers cpus=$here/../cmake/cpus
case ${1:-all} in
  provers) rows=$("$here/prover-rows.sh" "$provers" | cut -d'|' -f3) ;;
  tools) rows=$("$here/table.sh" "$here/tools" 2 | cut -d'|' -f2 &&
    "$here/table.sh" "$cpus" 4 | cut -d'|' -f3) ;;
  base) rows=$("$here/table.sh" "$here/tools" 2 |
    awk -F'|' '$1 == "cmake" || $1 == "ninja" || $1 == "g++" || $1 == "GTest" { print $2 }') ;;
  here)
    native=$(dpkg --print-architecture 2>/dev/null)
    cpu_rows=$("$here/table.sh" "$cpus" 4) || exit 1
    tool_rows=$("$here/table.sh" "$here/tools" 2) || exit 1
    # The emulators: each a tool of tools/tools, a pattern, that another
    # CPU's qemu program is.
    emulators=$(printf '%s\n' "$cpu_rows" | while IFS='|' read -r arch qemu _; do
      [ "$arch" != "$native" ] || continue
      printf '%s\n' "$tool_rows" | while IFS='|' read -r tool _; do
        # shellcheck disable=SC2254 # the tool is a pattern
        case $qemu in $tool) printf '%s\n' "$tool" ;; esac
      done
    done | sort -u)
    # emulator WORD: whether WORD is one of them.
    emulator() {
      for tool in $emulators; do
        # shellcheck disable=SC2254
        case $1 in $tool) return 0 ;; esac
      done
      return 1
    }
    prover_rows=$("$here/prover-rows.sh" "$provers") || exit 1
    rows=$(
      printf '%s\n' "$tool_rows" | while IFS='|' read -r tool package; do
        emulator "$tool" || printf '%s\n' "$package"
      done
      printf '%s\n' "$prover_rows" | while IFS='|' read -r _ _ packages _ _ run _; do
        # shellcheck disable=SC2086 # the first word of the run
        emulator $run || printf '%s\n' "$packages"
      done
      printf '%s\n' "$cpu_rows" | awk -F'|' -v native="$native" '$1 == native { print $3 }'
    ) ;;
  all) rows=$("$0" provers && "$0" tools) ;;
  *) usage ;;
esac || exit 1
# A package with a * is one of each version, named only in messages.
printf '%s\n' $rows | grep -v '[*]' | sort -u | tr '\n' ' ' | sed 's/ $/\n/'
