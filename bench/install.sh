#!/bin/sh
# Usage: bench/install.sh WORK [KIND...]
#
# What tools/install.sh costs on a new Debian 12 system with nothing but
# its base: debootstrap --variant=minbase bookworm, from the mirror that
# apt uses here, into a folder of its own under WORK, with the committed
# source tree (HEAD) in /src; then, in a copy of that system for each
# KIND, `tools/install.sh -y KIND` run there (chroot). For each KIND it
# prints what apt-get said it would fetch ("Need to get") and add on disk
# ("After this operation"), what du says it added, and the wall time of
# the whole install (apt-get update included). KIND is all (the plain
# `tools/install.sh -y`, every package) or a kind that install.sh takes,
# such as base; none given: all and every kind that install.sh names.
#
# Run as root. WORK is an existing folder; the run makes one folder of its
# own in it (WORK/install.XXXXXX) and removes that alone, at the end or
# on INT, TERM or HUP. What needs a mount (debootstrap's own, /proc for
# the install) runs in a mount namespace of its own, so that no mount
# outlives it, even when it is killed; nothing it starts is left running
# (tools/lib/bounded.sh). Status 2 for wrong arguments, 1 for a failure.
set -u
unset CDPATH
say() { printf '%s\n' "$*"; }
fail() { say "bench/install.sh: $*" >&2; exit 1; }
usage() { say "usage: bench/install.sh WORK [KIND...]" >&2; exit 2; }
[ $# -ge 1 ] || usage
root=$(cd -P -- "$(dirname -- "$0")/.." && pwd) || exit 1
case $1 in
  '') usage ;;
  /*) work=$1 ;;
  *) work=$PWD/$1 ;;
esac
shift
if [ ! -d "$work" ] || [ -L "$work" ]; then
  say "bench/install.sh: $work is not a folder: give it an existing folder" >&2
  exit 2
fi

# The kinds that install.sh takes, from its usage line ("[base]", or
# "[base|other]"), which it prints for a word it does not take.
named=$(sh "$root/tools/install.sh" --no-such-kind 2>&1 </dev/null |
  sed -n 's/^usage: install.sh \[-y\] \[\([a-z0-9| -]*\)\]$/\1/p' | tr -d ' ' | tr '|' ' ')
[ -n "$named" ] || fail "tools/install.sh names no kind in its usage line"
# shellcheck disable=SC2086 # one word a kind
[ $# -ge 1 ] || set -- all $named
for kind; do
  case " all $named " in
    *" $kind "*) ;;
    *) say "bench/install.sh: $kind: not a kind of tools/install.sh (all or one of: $named)" >&2
      exit 2 ;;
  esac
done
[ "$(id -u)" -eq 0 ] || fail "debootstrap and chroot need root: run it as root"
"$root/tools/need.sh" debootstrap git unshare chroot >&2 || exit 1
commit=$(git -C "$root" rev-parse --verify --quiet "HEAD^{commit}") ||
  fail "$root has no commit to copy"

# The Debian archives that apt uses here, for the new system: the same
# entries of the same mirror, each "URI SUITE COMPONENT".
arch=$(dpkg --print-architecture) || exit 1
# shellcheck disable=SC2016 # apt-get's fields
entries=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' \
  'Identifier: Packages' "Architecture: $arch" 'Origin: Debian' | sort -u) ||
  fail "apt-get indextargets failed"
mirror=$(say "$entries" | awk '$2 == "bookworm" { print $1; exit }')
[ -n "$mirror" ] ||
  fail "apt here has no index of bookworm from a Debian mirror: run apt-get update"

. "$root/tools/lib/bounded.sh" || exit 1
run=""
# The run's own folder, and nothing else, is removed: never across a
# mount (there is none outside the namespaces, but a file system that
# someone mounted in it is left alone).
clean() {
  [ -n "$run" ] && [ -d "$run" ] || return 0
  if grep -qF " $run/" /proc/self/mountinfo; then
    say "bench/install.sh: something is mounted in $run: left as it is" >&2
  else
    rm -rf --one-file-system -- "$run"
  fi
}
ended() {
  trap '' INT TERM HUP
  bounded_stop
  clean
  say "bench/install.sh: interrupted" >&2
  exit "$1"
}
trap 'ended 130' INT
trap 'ended 143' TERM
trap 'ended 129' HUP
run=$(mktemp -d -- "$work/install.XXXXXX") || fail "cannot make a folder in $work"
base=$run/minbase
say "bench/install.sh: commit $(git -C "$root" rev-parse --short HEAD), mirror $mirror, work in $run"

# isolated LIMIT LOG COMMAND...: COMMAND as root in a mount namespace of
# its own, bounded, its output in LOG.
isolated() {
  limit=$1 log=$2
  shift 2
  bounded "$limit" unshare --mount --propagation private -- "$@" </dev/null >"$log" 2>&1
}
now() { date +%s.%N; }

# debootstrap takes no path with a space: in its namespace it works in
# /mnt, where the run's folder is mounted.
mkdir -- "$base" || { clean; fail "cannot make $base"; }
# shellcheck disable=SC2016 # expanded by that shell
isolated 1800 "$run/debootstrap.log" sh -c 'mount -t tmpfs -o size=1m none /mnt &&
  mkdir /mnt/base && mount --bind -- "$1" /mnt/base &&
  exec debootstrap --variant=minbase bookworm /mnt/base "$2"' sh "$base" "$mirror" || {
  tail -n 20 "$run/debootstrap.log" "$base/debootstrap/debootstrap.log" >&2 2>/dev/null
  clean
  fail "debootstrap failed (its last lines above)"
}
{
  say "$entries" | sed 's/^/deb /' >"$base/etc/apt/sources.list" &&
    # No service starts in the new system: it would outlive the run.
    printf '#!/bin/sh\nexit 101\n' >"$base/usr/sbin/policy-rc.d" &&
    chmod 755 "$base/usr/sbin/policy-rc.d" &&
    mkdir "$base/src" &&
    git -C "$root" archive --format=tar "$commit" | tar -x -C "$base/src"
} || { clean; fail "cannot set up the new system in $base"; }

# size FOLDER: its size in kB, on its own file system.
size() { du -skx -- "$1" | cut -f1; }
# figure LOG TEXT: the figure after TEXT in apt-get's line of LOG.
figure() { sed -n "s/^$2 \(.*\) of archives\.\$/\1/p; s/^$2, \(.*\) of additional disk space will be used\.\$/\1/p" "$1" | head -n 1; }

failed=0
say "| kind | to fetch | on disk (apt) | on disk (du) | time |"
say "|---|---:|---:|---:|---:|"
for kind; do
  system=$run/kind-$kind
  log=$run/kind-$kind.log
  cp -a -- "$base" "$system" || { clean; fail "cannot copy $base"; }
  before=$(size "$system")
  start=$(now)
  word=$kind
  [ "$kind" != all ] || word=""
  # /proc for the packages' scripts; the mount ends with the namespace.
  # shellcheck disable=SC2016 # expanded by that shell
  isolated 3600 "$log" sh -c 'mount -t proc proc "$1/proc" &&
    exec chroot "$1" /bin/sh -c "cd /src && exec tools/install.sh -y $2"' \
    sh "$system" "$word"
  status=$?
  end=$(now)
  if [ $status -ne 0 ]; then
    tail -n 20 "$log" >&2
    say "bench/install.sh: $kind: tools/install.sh -y $word failed, with status $status (its last lines above)" >&2
    failed=1
  else
    after=$(size "$system")
    LC_ALL=C awk -v kind="$kind" -v fetch="$(figure "$log" 'Need to get')" \
      -v disk="$(figure "$log" 'After this operation')" -v kb=$((after - before)) \
      -v a="$start" -v b="$end" \
      'BEGIN { printf "| %s | %s | %s | %.0f MB | %.0f s |\n", kind, fetch == "" ? "-" : fetch,
        disk == "" ? "-" : disk, kb / 1024, b - a }'
  fi
  rm -rf --one-file-system -- "$system"
done
clean
exit $failed
