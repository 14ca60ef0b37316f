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
date=$(sed -n 's/^ *"date" : "\([0-9-]*\)T.*/\1/p' "$record")
[ -n "$date" ] || { echo "$record: no date"; exit 1; }
measured=$(grep -o 'Debian package [^ "]* [^ "]*' "$record" | cut -d' ' -f3- | sort -u)
# A row of the demo's table, up to the column of what proved it.
row='^    [^ ]+\.(c|pas)  +[^ ]+  +closed  +'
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
  # A compiler with a version in the prose, such as "g++ 12.2".
  grep -En '(^|[ (])(g\+\+|gcc|clang|tcc|pcc|musl|Free Pascal|fpc|wine|DOSBox|valgrind|cc65|bcc|nasm) [0-9]+\.[0-9]' \
    "$document" | grep -Ev "^[0-9]+:${row#^}" && {
    echo "$document: a version above that no record gives"
    failed=1
  }
done
[ $failed -eq 0 ] && echo "passed: the documents' versions are the record's"
exit $failed
