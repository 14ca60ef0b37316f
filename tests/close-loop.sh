#!/bin/sh
# Usage: close-loop.sh CASE WORK
# Runs tools/close-loop.sh on the case CASE of close-loop/cases, in the
# folder WORK/CASE, and checks its status and report. The provers are
# those of provers/provers and the stand-ins of stand-in-provers, given
# as one table in PROVER_TABLE. Skipped (77) when the case's prover is not
# installed, unless CI=true. A prover --compile COMMAND is given as the
# checker's own compiler.
set -u -f
[ $# -eq 2 ] || { echo "usage: close-loop.sh CASE WORK" >&2; exit 2; }
case=$1
tests=$(cd "$(dirname "$0")" && pwd) || exit 1
here=$tests/close-loop source=$(dirname "$tests")
. "$source/tools/lib/work-folder.sh"
work=$2/$case
# A second run of the same test waits for the first.
work_folder "$work" close-loop.sh 120 || exit 1

# The case's fields, trimmed of the spaces that align the table.
rows=$("$source/tools/table.sh" "$here/cases" 8) || exit 2
entry=$(printf '%s\n' "$rows" | awk -F'|' -v name="$case" '$1 == name')
[ -n "$entry" ] ||
  { echo "no case $case in $here/cases" >&2; exit 2; }
IFS='|' read -r case prover text expected environment status first another <<EOF
$entry
EOF

# The figures of the case's text file that a field may give in braces, so
# that no field holds a count of a text of ours: {byte E} is the number E,
# {lf E} and {line E} where byte E of the file is when it is read with CR
# LF as LF, and on which line, {cr L} the byte of the CR that ends line L.
# E may use bytes, the file's size, as {lf bytes+1} does.
# A text - is given as it is.
base=$here/${text%% *}
[ -f "$base" ] || base=$source/texts/${text%% *}
[ "$text" = - ] && base=/dev/null
# shellcheck disable=SC2034 # read by the arithmetic of figure
bytes=$(wc -c <"$base") || exit 1
figure() {
  n=$(($2))
  case $1 in
    byte) echo "$n" ;;
    lf) echo $((n - $(head -c $((n - 1)) "$base" | tr -cd '\r' | wc -c))) ;;
    line) echo $((1 + $(head -c $((n - 1)) "$base" | tr -cd '\n' | wc -c))) ;;
    cr) echo $(($(head -n "$n" "$base" | wc -c) - 1)) ;;
    *) echo "$case: what is {$*}?" >&2; return 1 ;;
  esac
}
figures() {
  rest=$1 done=""
  while :; do
    case $rest in *"{"*"}"*) ;; *) break ;; esac
    token=${rest#*"{"}
    done=$done${rest%%"{"*}$(figure ${token%%"}"*}) || return 1
    rest=${token#*"}"}
  done
  printf '%s\n' "$done$rest"
}
text=$(figures "$text") && expected=$(figures "$expected") &&
  first=$(figures "$first") && another=$(figures "$another") || exit 2

# Makes the file OUT from a text as the table's "text" column gives it.
variant() {
  out=$2
  set -- $1
  file=$here/$1
  [ -f "$file" ] || file=$source/texts/$1
  case ${2:-}.${3:-} in
    .) cp "$file" "$out" ;;
    byte.*)
      was=$(dd if="$file" bs=1 skip=$(($3 - 1)) count=1 2>/dev/null)
      [ "$was" != "$5" ] ||
        { echo "byte $3 of $1 is $5 already" >&2; return 1; }
      { dd if="$file" bs=1 count=$(($3 - 1)) && printf '%s' "$5" &&
        dd if="$file" bs=1 skip="$3"; } 2>/dev/null >"$out" ;;
    without.the)
      # The line added here ends the last line, to keep it apart.
      { cat "$file" && echo; } | LC_ALL=C awk -v line="$7" '
        NR > 1 { printf "\n" }
        NR == line && sub(/\r$/, "") { cut = 1 }
        { printf "%s", $0 }
        END { exit !cut }' >"$out" ||
        { echo "line $7 of $1 ends with no CR" >&2; return 1; } ;;
    and.a) { cat "$file" && printf '\r\n'; } >"$out" ;;
    first.*) head -c "$3" "$file" >"$out" ;;
    *) echo "$case: what is \"$*\"?" >&2; return 1 ;;
  esac
}
mkdir "$work/text" "$work/expected" || exit 1
if [ "$text" != - ]; then
  variant "$text" "$work/text/${text%% *}" || exit 1
  text=$work/text/${text%% *}
fi
if [ "$expected" != - ]; then
  variant "$expected" "$work/expected/${expected%% *}" || exit 1
  expected=$work/expected/${expected%% *}
fi
cat "$source/provers/provers" "$tests/stand-in-provers" >"$work/provers" ||
  exit 1
[ "$environment" = - ] && environment=""

# A prover "--compile COMMAND" is the checker's own compiler mode.
set -- "$prover"
case $prover in --compile\ *) set -- --compile "${prover#--compile }" ;; esac
ci=${CI:-}
(unset CI PROVER_CACHE && env PROVER_TABLE="$work/provers" $environment \
  sh "$source/tools/close-loop.sh" "$@" "$text" "$expected" \
  "$work/loop") >"$work/report" 2>&1
got=$?
cat "$work/report"
echo "--- status $got"
# A prover of provers/provers may be missing here; a stand-in never is.
real=yes
! "$source/tools/prover-rows.sh" "$tests/stand-in-provers" "$prover" \
  >/dev/null 2>&1 || real=""
if [ "$got" -eq 77 ] && [ "$status" -ne 77 ] && [ -n "$real" ]; then
  CI=$ci "$source/tools/need.sh" --missing \
    "$(sed -n 's/^skipped: //p' "$work/report")"
  exit
fi
# A case that hides one tool of a real runner skips where another of its
# tools is missing here already.
if [ "$got" -eq 77 ] && [ "$status" -eq 77 ] && [ "$another" != - ] &&
  [ -n "$real" ] && ! sed 1d "$work/report" | grep -Eq -- "$another"; then
  CI=$ci "$source/tools/need.sh" --missing \
    "$(sed -n 's/^skipped: //p' "$work/report"), which the case needs"
  exit
fi
failed=0
[ "$got" -eq "$status" ] || { echo "expected status $status"; failed=1; }
head -n 1 "$work/report" | grep -Eq "^$first" ||
  { echo "expected a first line that matches: $first"; failed=1; }
if [ "$another" != - ]; then
  sed 1d "$work/report" | grep -Eq -- "$another" ||
    { echo "expected a later line that matches: $another"; failed=1; }
fi
exit $failed
