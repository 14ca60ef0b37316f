#!/bin/sh
# Usage: bench-install.sh WORK
# bench/install.sh, without a real run (that is a benchmark of minutes):
# what it refuses, with status 2 and WORK left as it was (no folder, a
# file, a link, a kind that tools/install.sh does not take); and, as
# root, with a stand-in debootstrap in the folder WORK (a path with a
# space): one that fails, and one that mounts a folder in its target and
# waits, ended by TERM. Each time the run's own folder is gone, and what
# was in WORK before is still there; no mount is left in WORK and no
# process of the stand-in's.
set -u
[ $# -eq 1 ] || { echo "usage: bench-install.sh WORK" >&2; exit 2; }
source=$(cd "$(dirname "$0")/.." && pwd) || exit 1
. "$source/tools/lib/work-folder.sh"
work_folder "$1" bench-install.sh 120 || exit 1
bench=$source/bench/install.sh
failed=0
fail() { printf '%s\n' "$*"; failed=1; }
# run ARG...: the bench with ARGs; out is what it printed, status its status.
run() {
  out=$(sh "$bench" "$@" </dev/null 2>&1)
  status=$?
}
# refused WANT ARG...: the bench refuses ARGs with status 2, saying WANT.
refused() {
  want=$1
  shift
  run "$@"
  [ $status -eq 2 ] && printf '%s\n' "$out" | grep -qF -- "$want" ||
    fail "bench/install.sh $*: status $status, not 2 with \"$want\": $out"
}
users="$work_dir/a user's folder"
mkdir -p "$users" && : >"$work_dir/a file" && ln -s "$users" "$work_dir/a link" &&
  : >"$users/theirs" || exit 1
refused "usage: bench/install.sh WORK [KIND...]"
refused "usage: bench/install.sh WORK [KIND...]" ""
refused "is not a folder" "$work_dir/a file"
refused "is not a folder" "$work_dir/a link"
refused "is not a folder" "$work_dir/none"
# The kinds are install.sh's own.
refused "nosuch: not a kind of tools/install.sh (all or one of: base" "$users" base nosuch
refused "-y: not a kind of tools/install.sh" "$users" -y
[ "$(ls -A "$users")" = theirs ] && [ -f "$work_dir/a file" ] && [ ! -e "$work_dir/none" ] ||
  fail "a run that was refused changed WORK: $(ls -A "$users" "$work_dir")"

# left: what of the run is left in WORK, mounts and processes included.
left() {
  find "$users" -mindepth 1 -maxdepth 1 ! -name theirs
  grep -F " $users/" /proc/self/mountinfo
  [ -s "$work_dir/pid" ] && kill -0 "$(cat "$work_dir/pid")" 2>/dev/null &&
    echo "the stand-in's process $(cat "$work_dir/pid") runs"
}
if [ "$(id -u)" -ne 0 ]; then
  [ $failed -eq 0 ] || exit 1
  "$source/tools/need.sh" --missing "root, for the runs with a stand-in debootstrap," || exit
fi
"$source/tools/need.sh" unshare chroot git || exit
mkdir "$work_dir/bin" || exit 1
# debootstrap's stand-in: its target (the third argument) gets a file
# and, with WAIT set, a folder mounted in it, and it waits; it fails.
cat >"$work_dir/bin/debootstrap" <<'STANDIN' || exit 1
#!/bin/sh
: >"$3/made" || exit 1
if [ -n "${WAIT:-}" ]; then
  mkdir "$3/mounted" && mount -t tmpfs none "$3/mounted" || exit 1
  echo $$ >"$WAIT/pid"
  exec sleep 60
fi
echo "the stand-in fails"
exit 1
STANDIN
chmod +x "$work_dir/bin/debootstrap" || exit 1
PATH=$work_dir/bin:$PATH
export PATH
run "$users" base
[ $status -eq 1 ] && printf '%s\n' "$out" | grep -q "debootstrap failed" ||
  fail "a debootstrap that fails: status $status: $out"
[ -z "$(left)" ] || fail "a debootstrap that fails left: $(left)"

WAIT=$work_dir sh "$bench" "$users" base </dev/null >"$work_dir/out" 2>&1 &
pid=$!
waited=0
while [ ! -s "$work_dir/pid" ] && [ $waited -lt 300 ]; do
  sleep 0.1
  waited=$((waited + 1))
done
# Its mount, as its own namespace sees it.
grep -q ' /mnt/base/mounted ' "/proc/$(cat "$work_dir/pid" 2>/dev/null)/mountinfo" 2>/dev/null ||
  fail "the stand-in mounted nothing: $(cat "$work_dir/out")"
kill -s TERM $pid
wait $pid
status=$?
[ $status -eq 143 ] || fail "TERM: status $status, not 143: $(cat "$work_dir/out")"
[ -z "$(left)" ] || fail "a run ended by TERM left: $(left)"

[ $failed -eq 0 ] || exit 1
echo "passed: bench/install.sh refuses what it cannot measure, and leaves WORK as it found it"
