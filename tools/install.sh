#!/bin/sh
# Usage: install.sh [-y] [base|here]
# Installs with apt-get the Debian packages of tools/debian-packages.py
# that are not installed yet, after apt-get update; with base, only those
# without which the build cannot configure and the tests cannot build;
# with here, all but what only the other CPUs of cmake/cpus need (their
# compilers, qemu-user, the provers that run under it). A package counts
# as installed where one that is installed provides it. The lists are
# Python's: python3, where it is missing, is installed first. Run it as
# root (with sudo, or as root itself), from any folder; as another user it
# only says what is missing. -y answers apt-get's question, as CI needs.
# But for base, it also installs the browser test's tools with npm, at the
# versions of tools/browser/package-lock.json, into /usr/local/lib/couplet.
set -u
usage() { echo "usage: install.sh [-y] [base|here]" >&2; exit 2; }
yes="" which=""
for word in "$@"; do
  case $word in
    -y) yes=-y ;;
    base | here) which=$word ;;
    *) usage ;;
  esac
done
here=$(dirname "$0")
updated=""
# root: nothing as root; as another user, the line that says how.
root() {
  if [ "$(id -u)" -ne 0 ]; then
    # sudo is advice only where there is one.
    if command -v sudo >/dev/null 2>&1; then
      echo "install: apt-get installs as root only: run sudo $0${words:+ $words}, or run it as root" >&2
    else
      echo "install: apt-get installs as root only: run $0${words:+ $words} as root" >&2
    fi
    exit 1
  fi
}
# install PACKAGE...: apt-get installs them, as root.
install() {
  root
  # Another apt-get at work holds the lock: wait for it, within a bound.
  lock="-o DPkg::Lock::Timeout=600"
  # shellcheck disable=SC2086 # one word an option
  [ -n "$updated" ] || apt-get $lock update || exit 1
  updated=yes
  # shellcheck disable=SC2086 # one word a package
  DEBIAN_FRONTEND=noninteractive apt-get $lock install $yes --no-install-recommends \
    "$@" || exit 1
}
words=$*
if [ ! -x /usr/bin/python3 ]; then
  echo "install: python3, which reads the lists"
  install python3
fi
packages=$(/usr/bin/python3 -B "$here/debian-packages.py" $which) || exit 1
# The installed packages and what they provide, such as
# libc6-dev-alpha-cross, which libc6.1-dev-alpha-cross does, a name a
# line: one question of dpkg's, not one a package.
installed=$(dpkg-query -W -f='${db:Status-Abbrev}|${Package},${Provides}\n' 2>/dev/null |
  sed -n 's/^ii *|//p' | tr ',' '\n' | sed 's/^ *//; s/ .*//')
# shellcheck disable=SC2086 # one word a package
missing=$(printf '%s\n' $packages | installed=$installed awk '
  BEGIN { n = split(ENVIRON["installed"], name, "\n"); for (i = 1; i <= n; i++) have[name[i]] = 1 }
  $0 != "" && !($0 in have) { printf " %s", $0 }')
browser=/usr/local/lib/couplet/browser
npm=""
[ "$which" = base ] ||
  cmp -s "$here/browser/package-lock.json" "$browser/installed.json" ||
  npm=yes
if [ -z "$missing" ] && [ -z "$npm" ]; then
  echo "install: every package is installed"
  exit 0
fi
echo "install:$missing${npm:+ (npm) $browser}"
# shellcheck disable=SC2086 # one word a package
[ -z "$missing" ] || install $missing
if [ -n "$npm" ]; then
  root
  mkdir -p "$browser" &&
    cp "$here/browser/package.json" "$here/browser/package-lock.json" "$browser" &&
    npm ci --prefix "$browser" --no-audit --no-fund --ignore-scripts &&
    cp "$here/browser/package-lock.json" "$browser/installed.json" || exit 1
fi
echo "install: done"
