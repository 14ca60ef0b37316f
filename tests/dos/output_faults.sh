#!/bin/sh
# Usage: output_faults.sh PROGRAM.COM NAME EXPECTED ERRTO.COM WORK
# Runs the DOS program PROGRAM.COM in DOSBox with standard output on a
# full disk, closed, open for reading only, and on a file; checks the
# errorlevel, standard error and the bytes written. NAME is the name the
# program calls itself. ERRTO.COM runs it with standard error (handle 2)
# on a file, which DOS's shell cannot do. The work is done in the folder
# WORK (tools/lib/work_folder.py). Skipped (77) without dosbox or mtools.
set -u
[ $# -eq 5 ] || {
  echo "usage: output_faults.sh PROGRAM.COM NAME EXPECTED ERRTO.COM WORK" >&2
  exit 2
}
program=$1 name=$2 expected=$3 errto=$4 work=$5
# Read after dos_drive has gone into WORK.
case $expected in /*) ;; *) expected=$PWD/$expected ;; esac
source=$(cd "$(dirname "$0")/../.." && pwd) || exit 1
"$source/tools/need.py" mformat mdir mcopy || exit
. "$source/tests/dos/drive.sh"
dos_drive "$work" output_faults.sh "$program" "$errto"
program=$(basename "$program") errto=$(basename "$errto" .COM)
failed=0

# A 360 KB floppy with one 1 KiB cluster left, less than any text: the
# write is cut short, and the next one writes nothing.
floppy() {
  rm -f floppy.img
  mformat -C -f 360 -i floppy.img :: || exit 1
  free=$(mdir -i floppy.img :: | sed -n 's/ bytes free//p' | tr -d ' ')
  head -c $((free - 1024)) /dev/zero >fill &&
    mcopy -i floppy.img fill ::FILL || exit 1
}

# run WHAT DRIVE LEVEL REASON COMMAND: runs the DOS command line COMMAND,
# with the full floppy as drive D where DRIVE is D, and checks the
# errorlevel and standard error: one line with REASON, or where REASON is
# empty nothing. COMMAND puts standard error on ERR.TXT, if at all.
run() {
  rm -f c/ERR.TXT c/OUT.TXT
  image=""
  if [ "$2" = D ]; then floppy; image=floppy.img; fi
  level=$(sh "$dosbox" -c c ${image:+-d "$image"} "$5") || exit 1
  [ "$level" = "$3" ] ||
    { echo "$1: errorlevel $level, not $3"; failed=1; }
  if [ -n "$4" ]; then
    printf '%s: write error: %s\r\n' "$name" "$4" >want
    cmp -s want c/ERR.TXT || {
      echo "$1: standard error '$(cat c/ERR.TXT 2>/dev/null)'," \
        "not '$name: write error: $4'"
      failed=1
    }
  elif [ -s c/ERR.TXT ]; then
    echo "$1: standard error '$(cat c/ERR.TXT)', not empty"
    failed=1
  fi
}

# The file on the full disk must hold the text's first bytes.
cut_short() {
  mcopy -n -i floppy.img ::OUT.TXT out || { echo "$1: no OUT.TXT"; failed=1; return; }
  size=$(wc -c <out)
  if [ "$size" -eq 0 ] || [ "$size" -ge "$(wc -c <"$expected")" ] ||
     ! head -c "$size" "$expected" | cmp -s - out; then
    echo "$1: the file holds $size bytes, not the text's first ones"
    failed=1
  fi
}

run "full disk" D 1 "Disk full" "$errto ERR.TXT $program > D:\\OUT.TXT"
cut_short "full disk"
# The same with DOS's shell alone, which cannot show standard error.
run "full disk, shell alone" D 1 "" "$program > D:\\OUT.TXT"
cut_short "full disk, shell alone"
run "closed" C 1 "Invalid handle" "$errto ERR.TXT $program closed"
run "read-only" C 1 "Access denied" "$errto ERR.TXT $program read-only"
run "file" C 0 "" "$errto ERR.TXT $program > OUT.TXT"
cmp -s c/OUT.TXT "$expected" || { echo "file: bytes differ"; failed=1; }

exit $failed
