#!/bin/sh
# Usage: wine.sh PROGRAM.exe
# Runs a Windows program under wine with a prefix of its own (WINEPREFIX,
# by default next to this build), never the home folder's. Status 77 when
# wine is not installed.
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine) || {
  echo "skipped: wine is not installed (Debian package wine64)" >&2
  exit 77
}
: "${WINEPREFIX:?set WINEPREFIX to a folder of the build tree}"
export WINEPREFIX WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
timeout 120 "$wine" "$@"
