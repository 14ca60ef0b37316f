#!/bin/sh
# Usage: . "$here/lib/need.sh"   (in a runner of provers/, here its folder)
#
# need TOOL...: each TOOL is there (a command on PATH, or a file by its
# absolute path), or the runner ends with tools/need.py's line and status
# on standard error. need.py is started only for a TOOL that is missing:
# a check runs these runners many times over.
need() {
  for tool; do
    case $tool in
      /*) [ -e "$tool" ] ;;
      *) command -v "$tool" >/dev/null 2>&1 ;;
    esac || {
      "$here/../tools/need.py" "$@" >&2 || exit
      exit 1
    }
  done
}
