#!/bin/sh
# Usage: man-facts.sh PAGE PROGRAM DOS_FILE WEB_PAGE
# What the manual page PAGE says of the program PROGRAM, read back out of
# the page and held against what the build makes: the size of its text is
# what PROGRAM writes; its file on DOS is DOS_FILE, the file the DOS build
# makes, and a name that DOS can hold: 8.3, of the letters, digits and
# signs that DOS takes in upper case, and .COM, as DOS runs it; and the
# file that FILES names is the program's web page, WEB_PAGE, by its name.
set -u
[ $# -eq 4 ] || { echo "usage: man-facts.sh PAGE PROGRAM DOS_FILE WEB_PAGE" >&2; exit 2; }
page=$1 program=$2 dos_file=$3 web_page=$4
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
[ "$dos" = "$dos_file" ] || {
  echo "$page: the file on DOS is ${dos:-not named}, but the DOS build makes $dos_file"
  failed=1
}
# The line after .SH FILES and .TP, in roff: \- a hyphen, \e a backslash.
file=$(sed -n '/^\.SH FILES$/{n;n;s/^\.I //p;}' "$page" | sed 's/\\-/-/g; s/\\e/\\/g')
[ -f "$web_page" ] && [ "${file##*[/\\]}" = "${web_page##*/}" ] || {
  echo "$page: FILES names ${file:-nothing}, not the web page ${web_page##*/} that the build makes"
  failed=1
}
[ $failed -eq 0 ] && echo "passed: $page: $size bytes, $dos, $file"
exit $failed
