#!/bin/sh
# need.sh, for what still calls it by that name: tools/need.py.
exec "$(dirname "$0")/need.py" "$@"
