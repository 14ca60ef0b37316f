#!/bin/sh
# Usage: groff.sh PAGE
# The manual page renders with no warning from groff at its strictest.
command -v groff >/dev/null 2>&1 || {
  echo "skipped: groff is not installed (Debian package groff-base)"
  exit 77
}
out=$(groff -man -ww -z "$1" 2>&1) || { echo "$out"; exit 1; }
[ -z "$out" ] || { echo "$out"; exit 1; }
