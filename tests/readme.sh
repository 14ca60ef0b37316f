#!/bin/sh
# Usage: readme.sh SOURCE BUILD WORK
# Runs every command block of SOURCE's README.md, doc/*.md and
# bench/README.md, indented or fenced, as printed, in WORK/src, a copy of
# SOURCE's files (not build/ and .git/), with HOME in WORK. Beside it,
# build/demo is a demo of the programs and the pages of BUILD with the
# provers gcc and fpc alone, and build/test a copy of BUILD's test files, so that its
# tests run as BUILD's, but with what they write, and their logs, in the
# copy. The comment on the last line before a block says how it is taken:
#   <!-- not run: WHY -->   not run, for the reason given
#   <!-- status N: WHY -->  run, and must end with status N
#   <!-- output of: cmake --workflow --preset demo -->  the demo's table,
#       which must be the table of the run that bench/record.json records,
#       laid out as the demo lays it out, each cell the same as the demo's
#       here, and the last lines that the demo prints (demo_table.py)
# Any other block is run by sh -e from the copy's top, in the order of
# the documents, and must end with status 0; but a block fenced as ```sh,
# run with plain sh as a reader pastes it, must end by printing "closed",
# or a line that begins "closed: ", and must print neither without the
# demo, and all of a document's, one after another in one shell, must
# close once each and end in the folder they started from. A block that
# neither is run nor says why, or a comment that is none of these, fails.
set -u
[ $# -eq 3 ] || { echo "usage: readme.sh SOURCE BUILD WORK" >&2; exit 2; }
source=$1 build=$2
"$source/tools/need.py" gcc fpc man || exit
work=$("$source/tools/lib/work_folder.py" "$3" readme.sh 120) || exit 1
src=$work/src
mkdir "$work/home" "$work/blocks" "$work/no-demo" &&
  sh "$source/tests/source-copy.sh" "$source" "$src" || exit 1
for folder in tools provers; do
  ln -s "$src/$folder" "$work/no-demo/$folder" || exit 1
done
HOME=$work/home
export HOME
unset CDPATH

# The demo, on a table of the rows of gcc and fpc, with BUILD's programs.
{
  echo '# name | language | packages | setup | compile | run | compare | versions'
  for prover in gcc fpc; do
    /usr/bin/python3 -SB "$src/tools/lib/provers.py" "$src/provers/provers" "$prover" || exit 1
  done
} >"$work/provers"
mkdir -p "$src/build/demo" || exit 1
set --
while read -r program _; do
  ln -s "$build/$program" "$src/build/demo/$program" || exit 1
  set -- "$@" "$program=$build/$program/$program"
done <<EOF
$(cmake -P "$src/cmake/programs.cmake")
EOF
# The pages that BUILD made, which the demo names in its last lines.
if [ -d "$build/pages" ]; then
  ln -s "$build/pages" "$src/build/demo/pages" || exit 1
fi
PROVER_TABLE=$work/provers "$src/tools/prove.py" "$src/build/demo" "$@" \
  >"$work/demo.out" 2>"$work/demo.err" 8>&- ||
  { echo "the demo failed:"; cat "$work/demo.out" "$work/demo.err"; exit 1; }
# BUILD's tests, but what they write (under BUILD/tests/) in the copy: a
# test run from a block must not write over what BUILD's own run reads.
# Their files, and those of the tests that GoogleTest found, which they
# include. Another test that runs meanwhile may make and remove such a
# file in its own folder: one that is gone once found is not BUILD's.
(cd "$build" && find . -path "./${work#"$build"/}" -prune -o \
  \( -name CTestTestfile.cmake -o -name '*_include.cmake' -o -name '*_tests.cmake' \) \
  -print) | while read -r file; do
  mkdir -p "$src/build/test/${file%/*}" &&
    awk -v from="$build/tests/" -v to="$src/build/test/tests/" '{
      out = ""
      while ((i = index($0, from)) > 0) {
        out = out substr($0, 1, i - 1) to
        $0 = substr($0, i + length(from))
      }
      print out $0
    }' "$build/$file" >"$src/build/test/$file" 2>"$work/copy.err" ||
    [ ! -e "$build/$file" ] || { cat "$work/copy.err"; exit 1; }
done || exit 1

# Each block in a file of its own, and a line for it in blocks: its
# number, its document, its line, its kind (indented, or the fence's
# word, or fence) and the comment on the line before it, if any.
for document in "$src/README.md" "$src"/doc/*.md "$src/bench/README.md"; do
  awk -v dir="$work/blocks" -v doc="${document#"$src"/}" '
    function start(kind, indent) {
      n = ++blocks + 0
      file = dir "/" sprintf("%03d", n) ".sh"
      cut = indent
      printf "%s\t%s\t%d\t%s\t%s\n", n, doc, NR, kind, comment >(dir "/list." n)
      close(dir "/list." n)
    }
    BEGIN { blocks = ENVIRON["numbered"] + 0 }
    fence != "" {
      if ($0 ~ /^ *```[ \t]*$/) { fence = ""; close(file); next }
      print substr($0, cut + 1) >file
      next
    }
    indented {
      if ($0 ~ /^[ \t]*$/) { blank = blank "\n"; next }
      match($0, /^ */)
      if (RLENGTH >= cut) {
        printf "%s%s\n", blank, substr($0, cut + 1) >file
        blank = ""
        next
      }
      indented = 0
      close(file)
    }
    /^ *```/ {
      match($0, /^ */); indent = RLENGTH
      kind = substr($0, indent + 4); gsub(/[ \t]/, "", kind)
      start(kind == "" ? "fence" : kind, indent)
      printf "" >file
      fence = "open"; comment = ""; previous = ""
      next
    }
    /^    +[^ ]/ && previous ~ /^[ \t]*$/ {
      match($0, /^ */)
      start("indented", RLENGTH)
      print substr($0, cut + 1) >file
      indented = 1; blank = ""; comment = ""
      previous = $0
      next
    }
    { previous = $0 }
    /^[ \t]*$/ { next }
    { line = $0; sub(/^ */, "", line); comment = (line ~ /^<!--/) ? line : "" }
    END { if (fence != "") printf "%s: a fence that is not closed\n", doc >"/dev/stderr"
          exit fence != "" }' "$document" || exit 1
  numbered=$(find "$work/blocks" -name 'list.*' | wc -l)
  export numbered
done
[ "$numbered" -gt 0 ] || { echo "no block in the documents of $src"; exit 1; }

# The lines that say a loop closed.
closed() { grep -Ec '^closed(: |$)' "$1"; }
# Shows a block that went wrong: WHAT, the block, and what it wrote.
wrong() {
  echo "$1"
  cat "$2"
  echo "and wrote:"
  cat "$3"
  failed=1
}

# check_table BLOCK: the demo's table as BLOCK shows it is what the demo
# prints (tests/demo_table.py).
check_table() {
  "$source/tests/demo_table.py" readme "$1" "$work/demo.out" "$src/bench/record.json"
}

failed=0 ran=0 sh_blocks="" documents=""
not_run="" outputs=0
n=0
while [ $n -lt "$numbered" ]; do
  n=$((n + 1))
  list=$work/blocks/list.$n
  IFS=$(printf '\t') read -r _ document line kind comment <"$list"
  block=$work/blocks/$(printf '%03d' "$n").sh
  where="$document:$line"
  case $comment in
    '<!-- not run: '?*' -->')
      reason=${comment#'<!-- not run: '} reason=${reason%' -->'}
      not_run="$not_run
  $where ($kind): $reason"
      continue ;;
    '<!-- output of: cmake --workflow --preset demo -->')
      outputs=$((outputs + 1))
      check_table "$block" >"$block.out" 2>&1 ||
        wrong "this block of $where is not what the demo prints:" "$block" "$block.out"
      continue ;;
    '<!-- status '*': '?*' -->')
      expected=${comment#'<!-- status '} expected=${expected%%:*}
      case $expected in
        '' | *[!0-9]*) wrong "$where: a status that is no number:" "$block" "$list"
          continue ;;
      esac ;;
    '') expected=0 ;;
    *) wrong "$where: a comment before a block that says neither why it is not run nor its status:" \
      "$block" "$list"
      continue ;;
  esac
  case $kind in
    indented | fence) ;;
    sh)
      [ "$expected" -eq 0 ] || {
        wrong "$where: an sh block closes, with status 0:" "$block" "$list"
        continue
      }
      ran=$((ran + 1))
      (cd "$src" && sh "$block") >"$block.out" 2>&1 </dev/null 8>&-
      status=$?
      # What proved a loop is told after its outcome.
      last=$(grep -Ev '^(version|time): ' "$block.out" | tail -n 1)
      if [ $status -ne 0 ] || { [ "$last" != closed ] && [ "${last#closed: }" = "$last" ]; }; then
        wrong "this block of $where ended with status $status, and not with closed:" "$block" "$block.out"
      fi
      (cd "$work/no-demo" && sh "$block") >"$block.no-demo" 2>&1 </dev/null 8>&-
      if [ "$(closed "$block.no-demo")" -ne 0 ]; then
        wrong "without the demo, this block of $where printed closed:" "$block" "$block.no-demo"
      fi
      # The block by its name alone: the folder may hold spaces.
      sh_blocks="$sh_blocks $document=${block##*/}"
      case " $documents " in *" $document "*) ;; *) documents="$documents $document" ;; esac
      continue ;;
    *)
      wrong "this block of $where, fenced as $kind, says not why it is not run:" "$block" "$list"
      continue ;;
  esac
  ran=$((ran + 1))
  (cd "$src" && sh -e "$block") >"$block.out" 2>&1 </dev/null 8>&-
  status=$?
  [ $status -eq "$expected" ] ||
    wrong "this block of $where ended with status $status, not $expected:" "$block" "$block.out"
done

# A document's sh blocks, one after another in one shell, each starting
# where the one before did.
for document in $documents; do
  all=$work/all.$(printf '%s' "$document" | tr '/' '.').sh
  count=0
  for pair in $sh_blocks; do
    [ "${pair%%=*}" = "$document" ] || continue
    cat "$work/blocks/${pair#*=}" >>"$all" || exit 1
    count=$((count + 1))
  done
  # shellcheck disable=SC2016 # for the shell that runs it
  echo 'pwd -P >"$0.pwd"' >>"$all" || exit 1
  (cd "$src" && sh "$all") >"$all.out" 2>&1 </dev/null 8>&-
  if [ "$(closed "$all.out")" -ne $count ]; then
    wrong "the $count sh blocks of $document, one after another in one shell, did not close once each:" "$all" "$all.out"
  elif [ "$(cat "$all.pwd")" != "$(cd "$src" && pwd -P)" ]; then
    wrong "the sh blocks of $document, one after another in one shell, end in another folder, $(cat "$all.pwd"):" "$all" "$all.out"
  fi
done
[ "$outputs" -eq 1 ] || {
  echo "the README shows the demo's table $outputs times, not once"
  failed=1
}

if [ $failed -eq 0 ]; then
  echo "passed: $ran of $numbered blocks ran as printed, the sh blocks also one after another and none closed without the demo; the demo's table is the demo's; not run, as they say:$not_run"
fi
exit $failed
