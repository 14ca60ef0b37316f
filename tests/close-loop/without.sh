#!/bin/sh
# Usage: without.sh TOOL COMMAND [ARGUMENT...]
# Runs COMMAND with a PATH on which TOOL is not: the folder path/, made in
# the current folder, of links to every other file of PATH's folders,
# the first of each name as PATH finds it.
set -u
[ $# -ge 2 ] || { echo "usage: without.sh TOOL COMMAND [ARGUMENT...]" >&2; exit 2; }
tool=$1
# A name alone: path/NAME is all that is removed.
case $tool in
  '' | . | .. | */*) echo "without.sh: $tool: give the name of a program, not a path" >&2; exit 2 ;;
esac
command=$(command -v "$2") || { echo "without.sh: no $2" >&2; exit 1; }
shift 2
. "$(dirname "$0")/../../tools/lib/work-folder.sh"
work_folder path without.sh 120 || exit 1
# ln makes each link it can; one of a name already there it leaves.
IFS=:
for folder in $PATH; do
  # An empty entry is the current folder, as a relative one is: named whole.
  case $folder in /*) ;; *) folder=$PWD/${folder:-.} ;; esac
  ln -s "$folder"/* path/ 2>/dev/null
done
unset IFS
rm -f "path/$tool"
PATH=$PWD/path exec "$command" "$@"
