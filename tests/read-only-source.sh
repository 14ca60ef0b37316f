#!/bin/sh
# Usage: read-only-source.sh WORK
# The tests that work in a copy of the source (new_program, readme, the
# demo's source-path) take it by source-copy.sh: from a source that cannot
# be written, its copy can be, every file and folder of it, and removed.
# The source and its copies are made in the folder WORK.
set -u
[ $# -eq 1 ] || { echo "usage: read-only-source.sh WORK" >&2; exit 2; }
source=$(cd -P -- "$(dirname -- "$0")/.." && pwd) || exit 1
# A run before left its read-only source writable again; one that was
# ended may not have.
[ ! -d "$1/source" ] || chmod -R u+w -- "$1/source"
work=$("$source/tools/lib/work_folder.py" "$1" read-only-source.sh 120) || exit 1
sh "$source/tests/source-copy.sh" "$source" "$work/source" &&
  chmod -R a-w -- "$work/source" || exit 1
sh "$source/tests/source-copy.sh" "$work/source" "$work/copy"
status=$?
chmod -R u+w -- "$work/source" || exit 1
[ $status -eq 0 ] || { echo "read-only-source: the copy failed"; exit 1; }
left=$(find "$work/copy" ! -perm -u+w | head -n 5)
[ -z "$left" ] || {
  echo "read-only-source: the copy holds what its user cannot write:"
  printf '%s\n' "$left"
  exit 1
}
echo "passed: a copy of a read-only source is its user's to write"
