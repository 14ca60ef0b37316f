#!/bin/sh
# Usage: page.sh [--mutant] PAGE PROGRAM TABLE SHOT CASE...
# page.py, where Chromium, its driver and Python's selenium and PIL are;
# bounded, as a browser can hang.
set -u
here=$(dirname -- "$0")
"$here/../tools/need.sh" chromium chromedriver /usr/bin/python3 \
  /usr/lib/python3/dist-packages/selenium /usr/lib/python3/dist-packages/PIL ||
  exit
exec timeout -k 5 120 /usr/bin/python3 -I "$here/page.py" "$@"
