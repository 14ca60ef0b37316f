#!/bin/sh
# Usage: . drive.sh; dos_drive WORK MAKER FILE...
# For the DOS tests, run from tests/dos/ with source set to the source
# tree: makes WORK a work folder for the script MAKER (tools/lib/work_folder.py)
# holding c/, DOSBox's drive C:, with copies of FILE..., goes into WORK,
# and sets work to its absolute path and dosbox to the runner of DOSBox.
# Without dosbox it skips (77), or fails under CI, as need.py says.
# shellcheck disable=SC2154,SC2034 # source is the caller's, dosbox for it
dos_drive() {
  "$source/tools/need.py" dosbox || exit
  dosbox=$source/provers/dosbox.sh
  work=$("$source/tools/lib/work_folder.py" "$1" "$2" 120) || exit 1
  shift 2
  mkdir "$work/c" || exit 1
  cp "$@" "$work/c/" || exit 1
  cd "$work" || exit 1
}
