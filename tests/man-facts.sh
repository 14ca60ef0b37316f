#!/bin/sh
# Usage: man-facts.sh PAGE PROGRAM
# What the manual page PAGE says of the program PROGRAM, read back out of
# the page: the size of its text is what PROGRAM writes, and its file on
# DOS has a name that DOS can hold: 8.3, of the letters, digits and signs
# that DOS takes in upper case, and .COM, as DOS runs it.
set -u
[ $# -eq 2 ] || { echo "usage: man-facts.sh PAGE PROGRAM" >&2; exit 2; }
page=$1 program=$2
failed=0
size=$(sed -n 's/^The text is plain ASCII, \([0-9]*\) bytes,.*/\1/p' "$page")
written=$("$program" | wc -c) || exit 1
[ "$size" = "$written" ] || {
  echo "$page: the text is ${size:-of no size} bytes, but $program writes $written"
  failed=1
}
dos=$(sed -n '/^On DOS the program is the file$/{n;s/^\.BR \([^ ]*\) ,$/\1/p;}' "$page")
printf '%s\n' "$dos" | LC_ALL=C grep -Eqx "[A-Z0-9!#$%&'()@^_\`{}~-]{1,8}\.COM" || {
  echo "$page: the file on DOS is ${dos:-not named}, not an 8.3 name of DOS's ending in .COM"
  failed=1
}
[ $failed -eq 0 ] && echo "passed: $page: $size bytes, $dos"
exit $failed
