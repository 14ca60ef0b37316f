#!/bin/sh
# Usage: install.sh WORK
# tools/install.sh, run by another user than root with packages missing,
# installs nothing and says how to: with sudo where there is one, else as
# root, the words it was given kept as they were. id and dpkg-query are
# stand-ins, made in the folder WORK, that say so of this machine. A
# package that an installed one provides is installed: with every other
# installed, it has nothing to install.
set -u
[ $# -eq 1 ] || { echo "usage: install.sh WORK" >&2; exit 2; }
source=$(cd -P -- "$(dirname -- "$0")/.." && pwd) || exit 1
. "$source/tools/lib/work-folder.sh"
work_folder "$1" install.sh 120 || exit 1
work=$work_dir
mkdir "$work/bin" "$work/sudo" "$work/no-sudo" || exit 1
printf '#!/bin/sh\necho 1000\n' >"$work/bin/id" &&
  printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query" &&
  printf '#!/bin/sh\nexit 1\n' >"$work/sudo/sudo" &&
  chmod +x "$work/bin/id" "$work/bin/dpkg-query" "$work/sudo/sudo" || exit 1
install=$source/tools/install.sh
failed=0
# case WHERE SUDO WORDS: install.sh WORDS, with a sudo on PATH or none,
# must end with status 1 and this line.
check() {
  if [ "$2" = sudo ]; then
    want="install: apt-get installs as root only: run sudo $install${3:+ $3}, or run it as root"
    got=$(cd "$work/$1" && PATH=$work/bin:$work/sudo:$PATH sh "$install" $3 2>&1 >/dev/null)
  else
    want="install: apt-get installs as root only: run $install${3:+ $3} as root"
    # shellcheck disable=SC2086 # no word, or one
    got=$(cd "$work/$1" && PATH=$work/bin:$PATH \
      sh "$source/tests/close-loop/without.sh" sudo sh "$install" $3 2>&1 >/dev/null)
  fi
  status=$?
  [ $status -eq 1 ] && [ "$got" = "$want" ] || {
    echo "install.sh ${3:-}, ${2}: status $status, \"$got\", not 1, \"$want\""
    failed=1
  }
}
check sudo sudo ""
check sudo sudo base
check no-sudo none ""
check no-sudo none base
check sudo sudo here
check no-sudo none here

# dpkg-query says that every package is installed but $missing, which
# the one installed package of its list provides where PROVIDED is set.
mkdir "$work/provides" || exit 1
missing=$("$source/tools/debian-packages.sh" | cut -d' ' -f1)
cat >"$work/provides/dpkg-query" <<EOF || exit 1
#!/bin/sh
case \$* in
  *Provides*) [ -z "\${PROVIDED:-}" ] || echo "ii |other (= 1), $missing"; exit 0 ;;
esac
for package; do :; done
[ "\$package" != "$missing" ] || { echo "unknown ok not-installed"; exit 0; }
echo "install ok installed"
EOF
chmod +x "$work/provides/dpkg-query" || exit 1
for provided in yes ""; do
  want="install: every package is installed" wanted=0
  [ -n "$provided" ] || want="install: $missing" wanted=1
  got=$(PROVIDED=$provided PATH=$work/provides:$work/bin:$PATH sh "$install" 2>/dev/null)
  status=$?
  [ $status -eq $wanted ] && [ "$got" = "$want" ] || {
    echo "install.sh, $missing ${provided:+provided, }not installed: status $status, \"$got\", not $wanted, \"$want\""
    failed=1
  }
done
[ $failed -eq 0 ] && echo "passed: install.sh says how to install, with sudo only where there is one, and takes a package provided for one installed"
exit $failed
