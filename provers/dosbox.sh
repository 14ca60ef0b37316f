#!/bin/sh
# Usage: dosbox.sh PROGRAM.COM
#        dosbox.sh -c FOLDER [-d IMAGE] COMMAND
#
# Runs DOS programs in DOSBox with no display or sound. The first form
# runs PROGRAM.COM and writes to standard output what it wrote to its own.
# The second runs the DOS command line COMMAND from drive C, the folder
# FOLDER, with the floppy image IMAGE as drive D where given, and writes
# the errorlevel COMMAND ended with.
#
# DOSBox keeps its home, its config and its batch file in a folder of its
# own, made for this run in TMPDIR (/tmp) and removed when it ends, so it
# writes nothing elsewhere but on C and D. In the first form drive C is a
# folder of that one, and the program runs from it as PROGRAM.COM, a DOS
# (8.3) name whatever its name here. DOSBox has 60 s, and stays in the
# caller's process group, which the caller can end whole. Status 1 when
# DOSBox fails, 77 when it is not installed.
set -u
usage() {
  echo "usage: dosbox.sh PROGRAM.COM" >&2
  echo "       dosbox.sh -c FOLDER [-d IMAGE] COMMAND" >&2
  exit 2
}
case $0 in */*) here=${0%/*} ;; *) here=. ;; esac
. "$here/lib/need.sh"
need dosbox
absolute() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
# The program and the folders are named before the work moves elsewhere.
case $# in
  1) program=$(absolute "$1") ;;
  3 | 5) [ "$1" = -c ] || usage ;;
  *) usage ;;
esac
dos=$(mktemp -d "${TMPDIR:-/tmp}/dosbox.XXXXXX") || exit 1
trap 'rm -rf -- "$dos"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# run FOLDER IMAGE COMMAND: the errorlevel goes to $dos/level.
run() {
  # DOSBox's mount takes a name in double quotes, to the line's end: one
  # that holds either would mount nothing, and the command would not run.
  case $1$2$dos in
    *'"'* | *'
'*) echo "dosbox.sh: DOSBox cannot mount $1${2:+ or $2} from $dos: a name that holds a \" or a line end" >&2
      exit 1 ;;
  esac
  mkdir -p "$dos/home" "$dos/e" || exit 1
  printf '[mixer]\nnosound=true\n[midi]\nmpu401=none\nmididevice=none\n' \
    >"$dos/dosbox.conf"
  # IF ERRORLEVEL N holds for the errorlevel N and those above, so each
  # level up to the one COMMAND ended with adds a line to LEVEL.TXT. The
  # shell makes a redirection's file even where the IF fails: >> adds
  # nothing to it then.
  {
    printf 'C:\r\n%s\r\n' "$3"
    n=1
    while [ $n -le 255 ]; do
      printf 'IF ERRORLEVEL %d ECHO %d>>E:\\LEVEL.TXT\r\n' $n $n
      n=$((n + 1))
    done
    printf 'EXIT\r\n'
  } >"$dos/e/RUN.BAT"
  set -- -c "mount c \"$1\"" -c "mount e \"$dos/e\"" \
    ${2:+-c "imgmount d \"$2\" -t floppy"} -c 'E:\RUN.BAT'
  # Without SDL's dummy drivers and with no display, DOSBox draws on the
  # terminal and never exits.
  HOME=$dos/home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout --foreground -k "${COUPLET_GRACE:-5}" 60 dosbox -conf "$dos/dosbox.conf" "$@" </dev/null \
    >"$dos/log" 2>&1
  status=$?
  [ $status -eq 0 ] && [ -f "$dos/e/LEVEL.TXT" ] || {
    echo "dosbox ended with status $status:" >&2
    cat "$dos/log" >&2
    exit 1
  }
  grep -c . "$dos/e/LEVEL.TXT" >"$dos/level"
}

case $# in
  1)
    mkdir "$dos/c" && cp -- "$program" "$dos/c/PROGRAM.COM" || exit 1
    run "$dos/c" "" "PROGRAM.COM > OUTPUT.TXT"
    cat "$dos/c/OUTPUT.TXT"
    ;;
  *)
    folder=$(absolute "$2") image=""
    shift 2
    if [ $# -eq 3 ]; then
      [ "$1" = -d ] || usage
      image=$(absolute "$2")
      shift 2
    fi
    run "$folder" "$image" "$1"
    cat "$dos/level"
    ;;
esac
