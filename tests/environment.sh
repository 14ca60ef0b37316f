#!/bin/sh
# Usage: environment.sh CASE WORK
#        environment.sh --cases
# The real provers, given what a machine or a user may give the checker:
# each of these made a good text fail, as the text's outcome, and now each
# check must close (or be a skip where its prover is not installed, a
# failure with CI=true). The work is done in the folder WORK. Each CASE
# is a test of its own (close_loop.environment.CASE); --cases lists them:
#   tmpdir   TMPDIR gone, a file, 250 characters long, or a folder whose
#            name holds a space after that of a file (which must stay
#            as it was)
#   umask    umask 777
#   paths    the work folder, the prover cache and wine's prefix in a
#            folder whose path holds [x]*? and an apostrophe and is 230
#            characters long
#   owner    wine's prefix of another user's, as root: the check's error
#            (not tried as another user, who cannot give a folder away)
#   prefix   a wine prefix that this made is taken while it is whole, and
#            one with a file of its system32 gone is made again
#   locale   a locale whose numbers have a decimal comma: the times told
#            with a point, and PROVER_SETUP_TIMEOUT=0.5 taken
set -u
unset CDPATH
cases="tmpdir umask paths owner prefix locale"
[ "$*" = --cases ] && { echo "$cases"; exit 0; }
[ $# -eq 2 ] && case " $cases " in *" $1 "*) ;; *) false ;; esac ||
  { echo "usage: environment.sh CASE WORK | environment.sh --cases" >&2; exit 2; }
case=$1
source=$(cd -P -- "$(dirname -- "$0")/.." && pwd) || exit 1
work=$2
. "$source/tests/close-loop/checks.sh"
PROVER_TABLE=$source/provers/provers
# A cold build of a Free Pascal part, or of wine's prefix, takes a while.
limit=300

# check NAME PROVER [SETTING...]: the prover's check of a text of its
# language, at once with the others, in the folder NAME of the folder
# into (WORK), with the environment's SETTINGs; its report is
# WORK/NAME.report.
into=$work checks=""
check() {
  name=$1 prover=$2
  shift 2
  text=$self expected=$self
  case $prover in
    fpc*) text=$source/texts/couplet.pas expected=$source/texts/couplet-c.c ;;
  esac
  at_once env "$@" "$source/tools/close-loop.py" "$prover" "$text" \
    "$expected" "$into/$name" >"$work/$name.report" 2>&1
  checks="$checks $name:$prover"
}
# verdicts: each check closed; one whose prover is not installed is a
# skip, or with CI=true a failure.
verdicts() {
  wait
  skipped=""
  for pair in $checks; do
    name=${pair%%:*} prover=${pair#*:}
    case $(head -n 1 "$work/$name.report") in
      "closed: $prover") ;;
      "not installed: $prover") skipped="$skipped $name" ;;
      *) fail "$name: not closed:"; cat "$work/$name.report" ;;
    esac
  done
  checks=""
  if [ -n "$skipped" ] && [ $failed -eq 0 ]; then
    "$source/tools/need.sh" --missing "the provers of$skipped are not installed"
    exit
  fi
}

case $case in
  tmpdir)
    long=$work/$(printf 't%.0s' $(seq 240))
    mkdir -p "$long" "$work/x/t mp" && : >"$work/x/t" || exit 1
    for prover in clang-14 valgrind dos mingw fpc-checks; do
      check "gone.$prover" "$prover" TMPDIR=/nonexistent
    done
    for prover in dos fpc-dos; do
      check "file.$prover" "$prover" TMPDIR=/dev/null PROVER_CACHE="$work/cache"
      check "long.$prover" "$prover" TMPDIR="$long" PROVER_CACHE="$work/cache"
    done
    check space.fpc-checks fpc-checks TMPDIR="$work/x/t mp"
    verdicts
    [ ! -s "$work/x/t" ] || fail "a check wrote into $work/x/t" ;;

  umask)
    umask 777
    for prover in gcc fpc mingw; do check "$prover" "$prover"; done
    verdicts ;;

  paths)
    odd=$work/odd\ [x]*?\ it\'s
    odd=$odd$(printf 'p%.0s' $(seq $((230 - ${#odd}))))
    mkdir -p "$odd" && ln -s "$PROVER_WINEPREFIX" "$odd/wine" || exit 1
    into=$odd
    for prover in gcc dos mingw fpc-i386 fpc-powerpc fpc-dos fpc-win64; do
      check "$prover" "$prover" PROVER_CACHE="$odd/cache" PROVER_WINEPREFIX="$odd/wine"
    done
    verdicts ;;

  owner)
    [ "$(id -u)" = 0 ] || { echo "not tried here: only root can give a folder away"; exit 0; }
    mkdir "$work/theirs" && chown 12345 "$work/theirs" || exit 1
    PROVER_WINEPREFIX=$work/theirs
    export PROVER_WINEPREFIX
    loop mingw "$work/loop"
    expect 1 "another user's prefix" '^error: mingw: its set-up failed'
    expect 1 "another user's prefix" 'belongs to another user \(uid 12345\)' ;;

  prefix)
    # A prefix as wine.sh makes one, of a system32 of two files, and
    # setup.files saying so, the way wine.sh lists them; one file then goes.
    "$source/tools/need.sh" /usr/lib/wine/wine64 || exit
    prefix=$work/wine
    mkdir -p "$prefix/home" "$prefix/drive_c/windows/system32" &&
      echo a >"$prefix/drive_c/windows/system32/kernel32.dll" &&
      echo b >"$prefix/drive_c/windows/system32/ntdll.dll" &&
      /usr/lib/wine/wine64 --version >"$prefix/setup.version" &&
      (cd "$prefix/drive_c/windows/system32" &&
        find . -type f -printf '%P %s\n' | LC_ALL=C sort) >"$prefix/setup.files" ||
      exit 1
    # Whole, it is taken as it is.
    PROVER_WINEPREFIX=$prefix limit=20 bounded 20 sh "$source/provers/wine.sh" --setup \
      >"$work/report" 2>&1
    [ $? -eq 0 ] && [ -f "$prefix/drive_c/windows/system32/ntdll.dll" ] ||
      fail "a whole prefix was not taken as it is: $(cat "$work/report")"
    # With a file gone, it is made again: what it held goes, and wineboot
    # starts, which is ended here, as setup.mingw proves it whole.
    rm "$prefix/drive_c/windows/system32/ntdll.dll" || exit 1
    PROVER_WINEPREFIX=$prefix bounded 3 sh "$source/provers/wine.sh" --setup \
      >"$work/report" 2>&1
    cat "$work/report"
    grep -q "^wine's prefix $prefix is not whole: made again$" "$work/report" ||
      fail "a prefix with a file gone was not said to be made again"
    [ "$(cat "$prefix/drive_c/windows/system32/kernel32.dll" 2>/dev/null)" != a ] ||
      fail "a prefix with a file gone kept what it held" ;;

  locale)
    "$source/tools/need.sh" localedef /usr/share/i18n/locales/tr_TR || exit
    localedef -i tr_TR -f UTF-8 "$work/tr_TR.UTF-8" >"$work/localedef.log" 2>&1 ||
      { cat "$work/localedef.log"; exit 1; }
    LOCPATH=$work LC_ALL=tr_TR.UTF-8 PROVER_SETUP_TIMEOUT=0.5
    PROVER_TABLE=$source/tests/stand-in-provers
    export LOCPATH LC_ALL PROVER_SETUP_TIMEOUT
    loop lf "$work/loop"
    expect 0 "a decimal comma, PROVER_SETUP_TIMEOUT=0.5" '^closed: lf$'
    expect 0 "a decimal comma, the time told" \
      '^time: compile [0-9]+\.[0-9][0-9] s, run [0-9]+\.[0-9][0-9] s$' ;;
esac
[ $failed -eq 0 ] && echo "passed: $case"
exit $failed
