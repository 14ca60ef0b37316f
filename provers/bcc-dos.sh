#!/bin/sh
# Usage: bcc-dos.sh TEXT.c PROGRAM.COM
# Compiles a C text into a 16-bit DOS .COM program with bcc; without -ansi
# bcc rejects void main(void). bcc's C library comes in a package of its
# own, which bcc only recommends: status 77 when either is missing.
set -u
[ $# -eq 2 ] || { echo "usage: bcc-dos.sh TEXT.c PROGRAM.COM" >&2; exit 2; }
command -v bcc >/dev/null 2>&1 || {
  echo "skipped: bcc is not installed (Debian package bcc)" >&2
  exit 77
}
printf '#include <stdio.h>\n' >probe.c || exit 1
bcc -ansi -Md -E probe.c >/dev/null 2>&1 || {
  echo "skipped: bcc finds no <stdio.h>: its C library is missing" \
    "(Debian package elks-libc)" >&2
  exit 77
}
exec bcc -ansi -Md -o "$2" "$1"
