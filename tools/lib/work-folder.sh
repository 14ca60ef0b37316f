# Sourced (. tools/lib/work-folder.sh): work_folder DIR MAKER [WAIT]
#
# work_folder makes DIR an empty folder for the script MAKER to work in,
# marks it as a work folder with the file DIR/.work-folder, and sets
# work_dir to its absolute path. A folder that holds that mark, or
# nothing at all, is emptied and reused. Anything else at DIR (a link, a
# file, or a folder with things in it but no mark) is someone else's: it
# is refused and left as it is, with one line on standard error, and the
# status is 1.
#
# The mark is also a lock, held on file descriptor 8 until the caller
# ends, so that two runs never work in one folder: the second waits for
# the first up to WAIT seconds (0, the default: not at all), then is
# refused. Commands that may outlive the caller should not inherit it
# (8>&-).

work_folder() {
  [ $# -eq 2 ] || [ $# -eq 3 ] || {
    printf 'error: usage: work_folder DIR MAKER [WAIT]\n' >&2
    return 1
  }
  # An absolute path, so that no name is taken for an option, for - or
  # for a folder of CDPATH.
  case $1 in
    '') printf 'error: no work folder given: name a folder\n' >&2
      return 1 ;;
    /*) work_dir=$1 ;;
    *) work_dir=$PWD/$1 ;;
  esac
  work_mark=$work_dir/.work-folder
  if [ -L "$work_dir" ]; then
    printf 'error: %s is a link: left as it is; give it a folder\n' \
      "$work_dir" >&2
    return 1
  fi
  if [ -e "$work_dir" ] && [ ! -d "$work_dir" ]; then
    printf 'error: %s is not a folder: left as it is; give it a new folder\n' \
      "$work_dir" >&2
    return 1
  fi
  if [ -L "$work_mark" ] || { [ -e "$work_mark" ] && [ ! -f "$work_mark" ]; }
  then
    printf 'error: %s is not a mark that %s made: left as it is\n' \
      "$work_mark" "$2" >&2
    return 1
  fi
  # find names every entry, whatever its name: a name made of newlines
  # counts too. A run puts its mark in first, so entries found beside no
  # mark, with no mark made since, are someone else's: another run that
  # made the folder a moment ago is not taken for them.
  if [ -d "$work_dir" ] && [ ! -e "$work_mark" ] &&
    [ -n "$(find "$work_dir" -mindepth 1 -maxdepth 1 ! -name .work-folder \
      -print 2>&1 | head -c 1)" ] && [ ! -e "$work_mark" ]
  then
    printf 'error: %s holds files that %s did not make (no %s): %s\n' \
      "$work_dir" "$2" "$work_mark" \
      "left as it is; give it a new folder, or empty this one" >&2
    return 1
  fi
  # A failed redirection of exec would end the caller: command keeps it
  # a status. The folder and its mark are of use to their maker whatever
  # the umask.
  if (umask u=rwx && mkdir -p "$work_dir" && : >>"$work_mark") 2>/dev/null
  then
    { command exec 8>>"$work_mark"; } 2>/dev/null
  else
    false
  fi || {
    printf 'error: cannot make the work folder %s\n' "$work_dir" >&2
    return 1
  }
  LC_ALL=C flock -w "${3:-0}" 8 || {
    printf 'error: %s is in use by another run of %s%s\n' "$work_dir" "$2" \
      "${3:+ (waited $3 s)}: left as it is; try again when it ends" >&2
    return 1
  }
  { [ -s "$work_mark" ] || printf 'Made by %s, %s\n' "$2" \
      "which empties this folder on each run." >&8; } &&
    find "$work_dir" -mindepth 1 -maxdepth 1 ! -name .work-folder \
      -exec rm -rf -- {} + || {
    printf 'error: cannot empty the work folder %s\n' "$work_dir" >&2
    return 1
  }
}

