#!/bin/sh
# Usage: page.sh TEST PAGE PROGRAM TABLE SHOT
# page.py, where Chromium, its driver, Python's selenium and PIL, and
# axe-core are; bounded, as a browser can hang.
set -u
here=$(dirname -- "$0")
axe=/usr/local/lib/couplet/browser/node_modules/axe-core
"$here/../tools/need.py" chromium chromedriver /usr/bin/python3 \
  /usr/lib/python3/dist-packages/selenium /usr/lib/python3/dist-packages/PIL \
  "$axe" || exit
exec timeout -k 5 240 /usr/bin/python3 -I -B "$here/page.py" "$@" "$axe/axe.min.js"
