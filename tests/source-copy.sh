#!/bin/sh
# Usage: source-copy.sh SOURCE COPY
# Copies the source tree SOURCE, but its build/ and .git/, into the new
# folder COPY, for a test that changes or builds in a copy of its own. The
# copy is the user's to write and to remove, whatever SOURCE's modes are:
# a source that cannot be written gives a copy that can.
set -u
[ $# -eq 2 ] || { echo "usage: source-copy.sh SOURCE COPY" >&2; exit 2; }
mkdir -- "$2" &&
  tar -C "$1" --exclude=./build --exclude=./.git -cf - . | tar -C "$2" -xf - &&
  chmod -R u+w -- "$2"
