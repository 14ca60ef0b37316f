#!/bin/sh
# Usage: wine.sh PROGRAM.exe [ARGUMENT...]
#        wine.sh --setup
# Runs a Windows program under wine with the prefix PROVER_WINEPREFIX: a
# build names its own (the presets' trees share build/wine of the source
# folder, another tree has one of its own), and run by hand it is that
# build/wine. Never the home folder's, and nothing is written under HOME.
# Status 77 when wine is not installed.
#
# Wine reports on standard error as it makes or updates a prefix, and a
# run must write nothing there but the program's own: so the prefix is
# made or updated first, apart, once for each version of wine, under a
# lock, its report kept in the prefix's setup.log; --setup does that and no
# more. The lock is waited for up to PROVER_SETUP_TIMEOUT seconds (900). A
# prefix that it made is used only while it is whole, the files of its
# system32 as they were made (setup.files); one that is not is made again.
# A prefix of another user's is refused, as wine refuses it. One that
# this makes holds the mark .wine-prefix, by which the checker knows it
# for the tools' own. A program that crashes ends at once: wine's crash
# debugger, which would wait on it, never runs.
# The time limits leave wine in the caller's process group, which the
# caller can end whole.
set -u
[ $# -ge 1 ] || { echo "usage: wine.sh PROGRAM.exe [ARGUMENT...]" >&2; exit 2; }
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine) || {
  case $0 in */*) here=${0%/*} ;; *) here=. ;; esac
  "$here/../tools/need.py" /usr/lib/wine/wine64 >&2
  exit 77
}
WINEPREFIX=${PROVER_WINEPREFIX:-$(cd -P -- "$(dirname -- "$0")/.." && pwd)/build/wine} ||
  exit 1
case $WINEPREFIX in
  /*) ;;
  *) WINEPREFIX=$PWD/$WINEPREFIX ;;
esac
# Wine links the prefix's folders to those of HOME and adds its programs
# to the desktop's menus there: give it a HOME of its own, in the prefix,
# and no menus.
HOME=$WINEPREFIX/home XDG_CONFIG_HOME=$WINEPREFIX/home/.config
XDG_DATA_HOME=$WINEPREFIX/home/.local/share
WINEDLLOVERRIDES="winemenubuilder.exe=d;winedbg.exe=d" WINEDEBUG=-all
export WINEPREFIX HOME XDG_CONFIG_HOME XDG_DATA_HOME WINEDLLOVERRIDES WINEDEBUG
version=$("$wine" --version) || exit 1
# The server keeps the prefix's registry until it exits: end it, which
# saves it, rather than wait 2 s for its services to wind down. Under the
# lock, with wine's version new, no other program runs in the prefix.
server=${wine%/*}/wineserver64
[ -x "$server" ] || server=wineserver
[ -d "$WINEPREFIX" ] || made=yes
mkdir -p -- "$HOME" 2>/dev/null &&
  { [ -z "${made:-}" ] || echo "Made by wine.sh: wine's prefix of the checks" \
    >"$WINEPREFIX/.wine-prefix"; } || {
  echo "wine's prefix $WINEPREFIX cannot be made here: set PROVER_WINEPREFIX to a folder that can" >&2
  exit 1
}
# Wine takes no prefix of another user's.
owner=$(stat -c %u -- "$WINEPREFIX") || exit 1
[ "$owner" = "$(id -u)" ] || {
  echo "wine's prefix $WINEPREFIX belongs to another user (uid $owner), and wine takes only one of its user's own: set PROVER_WINEPREFIX to a folder of yours" >&2
  exit 1
}
# The lock of the prefix, in it: a step sees the prefix alone.
lock=$WINEPREFIX/setup.lock
{ : >>"$lock"; } 2>/dev/null || {
  echo "cannot write wine's lock $lock: set PROVER_WINEPREFIX to a folder whose folder you can write" >&2
  exit 1
}
# files: what the prefix's system32 holds, a file a line with its size:
# a prefix is whole when it holds what it held when it was made.
files() {
  (cd -P -- "$WINEPREFIX/drive_c/windows/system32" 2>/dev/null &&
    find . -type f -printf '%P %s\n' | LC_ALL=C sort)
}
(
  LC_ALL=C flock -w "${PROVER_SETUP_TIMEOUT:-900}" 9 || {
    echo "waited ${PROVER_SETUP_TIMEOUT:-900} s for the lock $lock: another run sets up $WINEPREFIX" >&2
    exit 1
  }
  if [ "$(cat "$WINEPREFIX/setup.version" 2>/dev/null)" = "$version" ]; then
    [ -s "$WINEPREFIX/setup.files" ] && files | cmp -s - "$WINEPREFIX/setup.files" &&
      exit 0
    # One that this made, and that has lost a part, is made again; the
    # set-up says so, and a run writes nothing of its own.
    [ "$*" != --setup ] || echo "wine's prefix $WINEPREFIX is not whole: made again" >&2
    find "$WINEPREFIX" -mindepth 1 -maxdepth 1 ! -name setup.lock ! -name .wine-prefix \
      -exec rm -rf -- {} + &&
      mkdir -p -- "$HOME" || exit 1
  fi
  { timeout --foreground -k "${COUPLET_GRACE:-5}" 120 "$wine" wineboot -u &&
    "$server" -k; } \
    >"$WINEPREFIX/setup.log" 2>&1 && files >"$WINEPREFIX/setup.files" &&
    [ -s "$WINEPREFIX/setup.files" ] &&
    echo "$version" >"$WINEPREFIX/setup.version" || {
    echo "wine could not set up $WINEPREFIX:" >&2
    cat "$WINEPREFIX/setup.log" >&2
    exit 1
  }
) 9>"$lock" || exit 1
[ "$*" = --setup ] && exit 0
# Under a heavy load wine's client can lose its server as a program ends
# ("wine client error:..." on standard error, a fault of wine's and not
# the program's): such a run is made once more. So that only the last
# run's output is shown, each goes to a folder of this run's first.
runs=$(mktemp -d "${TMPDIR:-/tmp}/wine.XXXXXX") || exit 1
trap 'rm -rf -- "$runs"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
for run in 1 2; do
  timeout --foreground -k "${COUPLET_GRACE:-5}" 120 "$wine" "$@" >"$runs/out" 2>"$runs/err"
  status=$?
  [ $run -eq 2 ] || ! grep -q '^wine client error:' "$runs/err" || continue
  cat -- "$runs/out" && cat -- "$runs/err" >&2 || exit 1
  exit $status
done
