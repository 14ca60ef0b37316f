#!/bin/sh
# Usage: . work-folder.sh; work_folder DIR MAKER
#        work-folder.sh DIR MAKER
#
# work_folder makes DIR an empty folder for the script MAKER to work in,
# and marks it as a work folder with the file DIR/.work-folder. A folder
# that holds that mark, or nothing at all, is emptied and reused. Anything
# else at DIR (a file, or a folder with things in it but no mark) is
# someone else's: it is refused and left as it is, with one line on
# standard error, and the status is 1. Sourced, it defines work_folder;
# run, it does the same once.

work_folder() {
  [ $# -eq 2 ] || {
    printf 'error: usage: work_folder DIR MAKER\n' >&2
    return 1
  }
  if [ -e "$1" ] && [ ! -f "$1/.work-folder" ]; then
    if [ ! -d "$1" ]; then
      printf 'error: %s is not a folder: left as it is; %s\n' "$1" \
        "give it a new folder" >&2
      return 1
    fi
    if [ -n "$(ls -A "$1")" ]; then
      printf 'error: %s holds files that %s did not make (no %s): %s\n' \
        "$1" "$2" "$1/.work-folder" \
        "left as it is; give it a new folder, or empty this one" >&2
      return 1
    fi
  fi
  rm -rf "$1" && mkdir -p "$1" &&
    printf 'Made by %s, which empties this folder on each run.\n' "$2" \
      >"$1/.work-folder" || {
    printf 'error: cannot make the work folder %s\n' "$1" >&2
    return 1
  }
}

case ${0##*/} in
  work-folder.sh)
    set -u
    work_folder "$@"
    ;;
esac
