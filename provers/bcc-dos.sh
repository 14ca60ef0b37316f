#!/bin/sh
# Usage: bcc-dos.sh TEXT.c PROGRAM.COM
# Compiles a C text into a 16-bit DOS .COM program with bcc; without -ansi
# bcc rejects void main(void). bcc's C library comes in a package of its
# own, which bcc only recommends: status 77 when either is missing, as
# need.py has it.
set -u
[ $# -eq 2 ] || { echo "usage: bcc-dos.sh TEXT.c PROGRAM.COM" >&2; exit 2; }
case $0 in */*) here=${0%/*} ;; *) here=. ;; esac
. "$here/lib/need.sh"
need bcc /usr/lib/bcc/include/stdio.h
exec bcc -ansi -Md -o "$2" "$1"
