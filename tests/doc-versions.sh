#!/bin/sh
# Usage: doc-versions.sh RECORD DOCUMENT...
# A version of a tool in a document is one that the demo's record RECORD
# measured: each `PACKAGE VERSION` quoted in a document, and each that a
# row of the demo's table shown in it names as what proved it, is a Debian
# package and version of the record, and a document that quotes any names
# the record's date. No version of a compiler stands in the prose unquoted.
set -u
[ $# -ge 2 ] || { echo "usage: doc-versions.sh RECORD DOCUMENT..." >&2; exit 2; }
record=$1
shift
source=$(cd "$(dirname "$0")/.." && pwd) || exit 1
date=$(sed -n 's/^ *"date" : "\([0-9-]*\)T.*/\1/p' "$record")
[ -n "$date" ] || { echo "$record: no date"; exit 1; }
measured=$(grep -o 'Debian package [^ "]* [^ "]*' "$record" | cut -d' ' -f3- | sort -u)
# The names that a compiler's version follows, as the tables name them:
# each prover, each tool that it asks its version of, each tool of
# tools/tools that one of its packages brings, and each tool of the
# record's versions; a path by its last part, and each name also by what
# comes before its first -, less the digits that end it (clang of clang-14,
# wine of wine64), in upper or lower case.
provers=$("$source/tools/prover-rows.sh" "$source/provers/provers") || exit 1
tools=$("$source/tools/table.sh" "$source/tools/tools" 2) || exit 1
packages=$(printf '%s\n' "$provers" | cut -d'|' -f3 | tr '\n' ' ')
names=$({
  printf '%s\n' "$provers" | awk -F'|' '{ print $1; n = split($8, v, ", *")
    for (i = 1; i <= n; i++) { split(v[i], w, " "); print w[1] } }'
  printf '%s\n' "$tools" | awk -F'|' -v packages="$packages" '
    BEGIN { n = split(packages, p, " "); for (i = 1; i <= n; i++) brings[p[i]] = 1 }
    $2 in brings { print $1 }'
  sed -n 's/^ *"\([^":]*\): .*; Debian package .*/\1/p' "$record"
} | grep -v -e '^-$' -e '[*]' | sed 's|.*/||' |
  awk '{ print; sub(/-.*/, ""); sub(/[0-9]+$/, ""); if ($0 != "") print }' |
  sort -u | sed 's/[][\\.*^$+?(){}|]/\\&/g' | paste -sd'|')
[ -n "$names" ] || { echo "the tables name no compiler"; exit 1; }
# A row of the demo's table, up to the column of what proved it.
row='^    [^ ]+( +closed)+  +'
failed=0
for document; do
  quoted=$({
    # shellcheck disable=SC2016 # Markdown's backquotes
    grep -o '`[a-z][a-z0-9.+-]* [0-9][0-9a-zA-Z+~:-]*\.[0-9a-zA-Z.+~:-]*`' "$document" |
      tr -d '`'
    awk -v row="$row" '$0 ~ row { sub(row, ""); n = split($0, v, ", ")
      for (i = 1; i <= n; i++) print v[i] }' "$document"
  } | sort -u)
  [ -n "$quoted" ] && ! grep -q "record.json. of $date" "$document" && {
    echo "$document: quotes versions, but not from the record of $date"
    failed=1
  }
  for version in $(printf '%s\n' "$quoted" | tr ' ' '='); do
    version=$(printf '%s' "$version" | tr '=' ' ')
    printf '%s\n' "$measured" | grep -Fqx "$version" || {
      echo "$document: \`$version\` is no version of $record"
      failed=1
    }
  done
  # A compiler with a version in the prose, such as "gcc 12.2".
  grep -Ein "(^|[ (])($names) [0-9]+\.[0-9]" "$document" |
    grep -Ev "^[0-9]+:${row#^}" && {
    echo "$document: a version above that no record gives"
    failed=1
  }
done
[ $failed -eq 0 ] && echo "passed: the documents' versions are the record's"
exit $failed
