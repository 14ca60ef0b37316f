#!/bin/sh
# Usage: wine.sh PROGRAM.exe [ARGUMENT...]
# Runs a Windows program under wine with a prefix of its own (WINEPREFIX,
# a folder of the build tree), never the home folder's. Status 77 when
# wine is not installed.
set -u
[ $# -ge 1 ] || { echo "usage: wine.sh PROGRAM.exe [ARGUMENT...]" >&2; exit 2; }
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine) || {
  echo "skipped: wine is not installed (Debian package wine64)" >&2
  exit 77
}
: "${WINEPREFIX:?set WINEPREFIX to a folder of the build tree}"
export WINEPREFIX WINEDEBUG=-all
mkdir -p "$WINEPREFIX" || exit 1
# wine makes a new prefix on first use and tells of it on standard error,
# which is the program's: make it here, once, quietly.
server=${wine%/*}/wineserver64
[ -x "$server" ] || server=wineserver
(
  flock 9 || exit 1
  [ -f "$WINEPREFIX/system.reg" ] ||
    { timeout 120 "$wine" wineboot -i && "$server" -w; } >/dev/null 2>&1
) 9>"$WINEPREFIX/.lock" || exit 1
timeout 120 "$wine" "$@"
