#!/bin/sh
# Usage: heaptrc.sh PROGRAM [ARGUMENT...]
# Runs a Free Pascal program built with its heap tracer (-gh), and reports
# on standard error what the tracer found. The tracer writes its report as
# the program ends, after the runtime has closed standard error, where it
# is lost (Free Pascal 3.2.2): so it goes to a file of this run's own, in
# the folder it runs in.
# A run with nothing to report leaves there a summary with "0 unfreed
# memory blocks : 0", which is not reported; a leak, a damaged block, or a
# run-time error (the tracer then writes no summary) is. A Free Pascal
# program exits 0 unless a run-time error stops it: any other status is
# reported too.
set -u
[ $# -ge 1 ] || { echo "usage: heaptrc.sh PROGRAM [ARGUMENT...]" >&2; exit 2; }
# The tracer reads its setting up to a space: the log is named from here,
# by a name of no space, whatever the folders' names.
log=$(mktemp heaptrc.XXXXXX) || exit 1
trap 'rm -f -- "$log"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
HEAPTRC="log=$log" "$@"
status=$?
[ $status -eq 0 ] || echo "heaptrc.sh: $1 ended with status $status" >&2
[ -s "$log" ] || {
  echo "heaptrc.sh: $1 left no $log: was it built with -gh?" >&2
  exit 1
}
# The first line names the program; a clean summary has these lines only.
LC_ALL=C awk 'NR == 1 || /^Heap dump by heaptrc unit of / { next }
  /^0 unfreed memory blocks : 0$/ { clean = 1; next }
  /^[0-9]+ memory blocks (allocated|freed    ) : [0-9]+\/[0-9]+$/ { next }
  /^True (heap size|free heap) : [0-9]+$/ { next }
  /^True heap size : [0-9]+ \([0-9]+ used in System startup\)$/ { next }
  { unknown = 1 }
  END { exit !(clean && !unknown) }' "$log" || {
  echo "heaptrc.sh: the heap tracer reports, in $log:" >&2
  cat "$log" >&2
  exit 1
}
exit $status
