#!/bin/sh
# Usage: hung-runs.sh PROGRAM EXPECTED WORK
# A run of a program that never ends is stopped at its limit, and its
# test fails saying so, as under an emulator whose program spins before
# its first system call. same_text.cmake and output_faults.sh, each
# running PROGRAM (whose text is EXPECTED) with a stand-in emulator that
# never ends and LIMIT=1, must fail with "did not end within 1 s" before
# an outer bound of 60 s, and leave no run of the stand-in behind. The
# work is done in the folder WORK.
set -u
[ $# -eq 3 ] || { echo "usage: hung-runs.sh PROGRAM EXPECTED WORK" >&2; exit 2; }
program=$1 expected=$2
here=$(cd "$(dirname -- "$0")" && pwd) || exit 1
. "$here/../tools/lib/work-folder.sh"
work_folder "$3" hung-runs.sh 120 || exit 1
work=$work_dir
failed=0

# The stand-in emulator: notes its process, then sleeps on in its place.
cat >"$work/spin" <<'EOF' || exit 1
#!/bin/sh
echo $$ >>"$SPUN"
exec sleep 600
EOF
chmod +x "$work/spin" || exit 1
export SPUN="$work/spun" LIMIT=1 RUNNER="$work/spin"

# check WHAT COMMAND...: COMMAND fails within the outer bound, saying that
# the run did not end within LIMIT.
check() {
  what=$1
  shift
  : >"$SPUN"
  out=$(timeout -k 5 60 "$@" 2>&1 8>&-)
  status=$?
  case $status in
    0) echo "$what: passed with a run that never ends"; failed=1 ;;
    124 | 137) echo "$what: not ended by its own limit, but by the outer 60 s"; failed=1 ;;
    # CMake wraps a long message: its lines are joined first.
    *) printf '%s' "$out" | tr '\n' ' ' | tr -s ' ' | grep -q "did not end within 1 s" ||
         { echo "$what: failed, but not saying that the run did not end: $out"; failed=1; } ;;
  esac
  [ -s "$SPUN" ] || { echo "$what: the stand-in emulator never ran"; failed=1; }
  while read -r pid; do
    ! kill -0 "$pid" 2>/dev/null ||
      { echo "$what: the stand-in emulator $pid still runs"; kill "$pid"; failed=1; }
  done <"$SPUN"
}

check same_text.cmake cmake -D PROGRAM="$program" -D RUNNER="$RUNNER" \
  -D EXPECTED="$expected" -D OUT="$work/out" -D LIMIT=1 \
  -P "$here/same_text.cmake"
check output_faults.sh "$here/output_faults.sh" "$program" \
  "$(basename "$program")" "$expected"

[ $failed -eq 0 ] && echo "hung-runs: each run that never ends is stopped at its limit, and its test fails saying so"
exit $failed
