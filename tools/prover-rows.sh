#!/bin/sh
# Usage: prover-rows.sh TABLE [NAME]
# Prints the rows of the prover table TABLE (provers/provers, or a table of
# stand-ins) as table.sh does, once every row holds: eight fields, one row
# a name, the language c or pascal, the comparison exact or lf; with NAME,
# the row of the prover NAME alone, or that there is none, naming those
# there are. Otherwise it names the first row that does not hold, and the
# status is 1. Whatever reads a prover table reads it through this.
#
# A row whose name holds {arch} stands for a prover of each CPU of
# cmake/cpus but the build machine's (the one dpkg is for), and is printed
# once for each, in the order of cmake/cpus, with these in its fields:
#   {arch}  the CPU as Debian names it
#   {qemu}  the qemu-user program of its row
#   {type}  its GNU type, as dpkg-architecture gives it
#   {gcc}   the Debian package of its gcc: its row's g++ package, named
#           gcc for g++
#   {links} what its row says its static programs are linked with, or
#           nothing for -
# So a CPU is its row of cmake/cpus alone, and its provers come with it.
# Without dpkg-architecture the GNU type is not known: such a prover then
# compiles with dpkg-architecture itself and names its package, so its
# checks are skipped as not installed until it is.
set -u
[ $# -eq 1 ] || [ $# -eq 2 ] ||
  { echo "usage: prover-rows.sh TABLE [NAME]" >&2; exit 2; }
here=$(dirname "$0")
rows=$("$here/table.sh" "$1" 8) || exit 1
# A table of no rows holds every rule: there is nothing to print.
[ -n "$rows" ] || [ $# -eq 2 ] || exit 0

# The CPUs that the rows of {arch} are made for, as ARCH|QEMU|TYPE|GCC|LINKS.
# dpkg-architecture takes a while for each, so all are asked at once; with
# NAME only the CPU that NAME may be of is asked, and the others' rows are
# made for their names alone (TYPE empty).
cpus="" dpkg_dev=""
templates=$(printf '%s\n' "$rows" | LC_ALL=C awk -F'|' 'index($1, "{arch}") { print $1 }')
if [ -n "$templates" ]; then
  table=$here/../cmake/cpus
  cpu_rows=$("$here/table.sh" "$table" 4) || exit 1
  native=$(dpkg --print-architecture 2>/dev/null)
  command -v dpkg-architecture >/dev/null 2>&1 ||
    dpkg_dev=$("$here/need.sh" --package dpkg-architecture) || exit 1
  # ARCH|QEMU|COMPILER|LINKS|ASKED of each CPU but this machine's.
  cpu_rows=$(printf '%s\n' "$cpu_rows" | LC_ALL=C awk -F'|' -v native="$native" \
    -v name="${2-}" -v named=$# -v templates="$templates" '
    BEGIN { n = split(templates, template, "\n") }
    $1 == "" || $1 == native { next }
    {
      asked = named == 1
      for (k = 1; k <= n && !asked; k++) {
        made = template[k]
        gsub(/[{]arch[}]/, $1, made)
        asked = made == name
      }
      print $0 "|" (asked ? "yes" : "")
    }')
  # ARCH TYPE, a line each. It warns that the C compiler is for another
  # CPU: so it is.
  types=""
  # shellcheck disable=SC2016 # the arch is the argument of sh -c
  [ -n "$dpkg_dev" ] ||
    types=$(printf '%s\n' "$cpu_rows" | LC_ALL=C awk -F'|' '$5 == "yes" { print $1 }' |
      xargs -r -d '\n' -n 1 -P 16 sh -c \
        'printf "%s %s\n" "$1" "$(dpkg-architecture -a "$1" -qDEB_HOST_GNU_TYPE 2>/dev/null)"' sh)
  cpus=$(printf '%s\n' "$types" | LC_ALL=C awk -F'|' -v table="$table" \
    -v missing="$dpkg_dev" -v rows="$cpu_rows" '
    NF { split($0, word, " "); type[word[1]] = word[2] }
    END {
      n = split(rows, row, "\n")
      for (k = 1; k <= n; k++) {
        split(row[k], f, "|")
        t = ""
        if (f[5] == "yes" && missing != "") t = "-"
        else if (f[5] == "yes") {
          t = type[f[1]]
          if (t == "") {
            printf "%s: %s: a CPU that dpkg-architecture does not know: an arch is a CPU as Debian names it, one that dpkg-architecture -L lists\n",
              table, f[1] >"/dev/stderr"
            exit 1
          }
        }
        # Its gcc is its g++, named gcc.
        gcc = f[3]
        sub(/^g[+][+]/, "gcc", gcc)
        print f[1] "|" f[2] "|" t "|" gcc "|" (f[4] == "-" ? "" : f[4])
      }
    }') || exit 1
fi

rows=$(printf '%s\n' "$rows" | LC_ALL=C awk -F'|' -v table="$1" -v cpus="$cpus" \
  -v dpkg_dev="$dpkg_dev" '
  BEGIN { ncpus = split(cpus, cpu, "\n") }
  $0 == "" { next }
  $2 !~ /^(c|pascal)$/ || $7 !~ /^(exact|lf)$/ {
    printf "%s: %s: the language is c or pascal, the comparison exact or lf: %s\n",
      table, $1, $0 >"/dev/stderr"
    bad = 1
    exit
  }
  !index($1, "{arch}") { made($0, $1); next }
  {
    for (k = 1; k <= ncpus; k++) {
      split(cpu[k], f, "|")
      row = $0
      if (f[3] == "") {
        # Not asked: a name, and no more.
        sub(/[|].*/, "", row); gsub(/[{]arch[}]/, f[1], row)
        made(row, row)
        continue
      }
      if (f[3] == "-") {
        # No GNU type: a compile by the missing dpkg-architecture.
        split(row, field, "|")
        field[3] = field[3] " " dpkg_dev
        field[5] = "dpkg-architecture -a {arch} -qDEB_HOST_GNU_TYPE"
        field[8] = "dpkg-architecture"
        row = field[1]
        for (i = 2; i <= 8; i++) row = row "|" field[i]
      }
      gsub(/[{]arch[}]/, f[1], row); gsub(/[{]qemu[}]/, f[2], row)
      gsub(/[{]type[}]/, f[3], row); gsub(/[{]gcc[}]/, f[4], row)
      gsub(/[{]links[}]/, f[5], row)
      # A field that ended in one that is empty ends where its words do.
      gsub(/ +[|]/, "|", row); sub(/ +$/, "", row)
      split(row, field, "|")
      made(row, field[1])
    }
  }
  # A row made for a CPU has a name of its own too.
  function made(row, name) {
    if (name in seen) {
      printf "%s: a second prover %s, made for a CPU of cmake/cpus: %s\n",
        table, name, row >"/dev/stderr"
      bad = 1
      exit
    }
    seen[name] = 1
    print row
  }
  END { exit bad }') || exit 1
[ $# -eq 2 ] || { printf '%s\n' "$rows"; exit 0; }
printf '%s\n' "$rows" | LC_ALL=C awk -F'|' -v table="$1" -v name="$2" '
  { names = names " " $1; row[$1] = $0 }
  END {
    if (name in row) { print row[name]; exit 0 }
    printf "no prover %s in %s, which has:%s\n", name, table, names >"/dev/stderr"
    exit 1
  }'
