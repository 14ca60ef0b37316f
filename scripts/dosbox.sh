#!/bin/sh
# Usage: dosbox.sh PROGRAM.COM
# Runs a DOS program in DOSBox with no display or sound, and writes to
# standard output what the program wrote to its own. DOSBox keeps its
# home, its config and drive C in the folder dos/ made here, so it writes
# nothing elsewhere; the program runs from C as PROGRAM.COM, a DOS (8.3)
# name whatever its name here. Status 77 when dosbox is not installed.
set -u
[ $# -eq 1 ] || { echo "usage: dosbox.sh PROGRAM.COM" >&2; exit 1; }
command -v dosbox >/dev/null 2>&1 || {
  echo "skipped: dosbox is not installed (Debian package dosbox)" >&2
  exit 77
}
dos=$PWD/dos
rm -rf "$dos" && mkdir -p "$dos/c" "$dos/home" || exit 1
cp "$1" "$dos/c/PROGRAM.COM" || exit 1
printf '[mixer]\nnosound=true\n[midi]\nmpu401=none\nmididevice=none\n' \
  >"$dos/dosbox.conf"

# Without SDL's dummy drivers and with no display, DOSBox draws on the
# terminal and never exits.
HOME=$dos/home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  timeout 60 dosbox -conf "$dos/dosbox.conf" -c "mount c \"$dos/c\"" \
  -c "c:" -c "PROGRAM.COM > OUTPUT.TXT" -c exit </dev/null >"$dos/log" 2>&1
status=$?
[ $status -eq 0 ] && [ -f "$dos/c/OUTPUT.TXT" ] || {
  echo "dosbox ended with status $status:" >&2
  cat "$dos/log" >&2
  exit 1
}
cat "$dos/c/OUTPUT.TXT"
