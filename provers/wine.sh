#!/bin/sh
# Usage: wine.sh PROGRAM.exe [ARGUMENT...]
# Runs a Windows program under wine with a prefix of its own (WINEPREFIX,
# by default next to this build), never the home folder's. Status 77 when
# wine is not installed.
#
# Wine reports on standard error as it makes or updates a prefix, and a
# run must write nothing there but the program's own: so the prefix is
# made or updated first, apart, once for each version of wine, its report
# kept in WINEPREFIX/setup.log.
set -u
[ $# -ge 1 ] || { echo "usage: wine.sh PROGRAM.exe [ARGUMENT...]" >&2; exit 2; }
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine) || {
  CI='' "$(dirname "$0")/../tools/need.sh" /usr/lib/wine/wine64 >&2
  exit 77
}
: "${WINEPREFIX:?set WINEPREFIX to a folder of the build tree}"
export WINEPREFIX WINEDEBUG=-all
version=$("$wine" --version) || exit 1
# The server keeps the prefix's registry until it exits: wait for that.
server=${wine%/*}/wineserver64
[ -x "$server" ] || server=wineserver
if [ "$(cat "$WINEPREFIX/setup.version" 2>/dev/null)" != "$version" ]; then
  mkdir -p "$WINEPREFIX" &&
    { timeout 120 "$wine" wineboot -u && "$server" -w; } \
      >"$WINEPREFIX/setup.log" 2>&1 &&
    echo "$version" >"$WINEPREFIX/setup.version" || {
    echo "wine could not set up $WINEPREFIX:" >&2
    cat "$WINEPREFIX/setup.log" >&2
    exit 1
  }
fi
timeout 120 "$wine" "$@"
