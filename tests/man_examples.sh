#!/bin/sh
# Usage: man_examples.sh PAGE WORK PATH_DIRS
# Runs the commands of a manual page's EXAMPLES as a reader would type
# them, with plain sh (not sh -e), in a folder of WORK: with the built
# programs on PATH (PATH_DIRS, separated by :), the last line must say
# "closed"; with programs of the names of cmake/programs.cmake that fail
# as a missing one does, no line may.
set -u
[ $# -eq 3 ] || { echo "usage: man_examples.sh PAGE WORK PATH_DIRS" >&2; exit 2; }
page=$1 work=$2 dirs=$3
source=$(cd "$(dirname "$0")/.." && pwd) || exit 1
"$source/tools/need.py" gcc fpc || exit
rows=$(cmake -P "$source/cmake/programs.cmake") || exit 1
programs=$(printf '%s\n' "$rows" | cut -d' ' -f1)
work=$("$source/tools/lib/work_folder.py" "$work" man_examples.sh 120) || exit 1
mkdir "$work/built" "$work/missing" "$work/stand-ins" && cd "$work" || exit 1
sed -n '/^\.EX/,/^\.EE/p' "$page" | sed '1d;$d' |
  sed 's/\\-/-/g; s/\\(aq/'"'"'/g; s/\\e/\\/g; s/^\\&//' >examples.sh
for program in $programs; do
  # shellcheck disable=SC2016 # for the stand-in's shell
  printf '#!/bin/sh\necho "${0##*/}: not found (a stand-in)" >&2\nexit 127\n' \
    >"stand-ins/$program" && chmod +x "stand-ins/$program" || exit 1
done

(cd built && PATH=$dirs:$PATH sh ../examples.sh) >built.out 2>&1
status=$?
(cd missing && PATH=$work/stand-ins:$PATH sh ../examples.sh) >missing.out 2>&1
failed=0
if [ $status -ne 0 ] || [ "$(tail -n 1 built.out)" != closed ]; then
  echo "the examples of $page ended with status $status:"
  cat built.out
  failed=1
fi
if grep -q '^closed' missing.out; then
  echo "with the programs missing, the examples of $page printed closed:"
  cat missing.out
  failed=1
fi
[ $failed -eq 0 ] && echo "man_examples: closed; with the programs missing, stopped: $(head -n 1 missing.out)"
exit $failed
