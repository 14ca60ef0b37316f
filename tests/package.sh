#!/bin/sh
# Usage: package.sh BUILD_DIR SOURCE
# Unpacks the .deb that the package preset made into a scratch root and
# checks its fields, its files, and the bytes each installed program writes.
set -u
build=$1 source=$2
deb=$(ls "$build"/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "no .deb in $build"; exit 1; }
root=$(mktemp -d) || exit 1
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root" || exit 1
failed=0

field() { dpkg-deb -f "$deb" "$1"; }
version=$(sed -n 's/^project(couplet VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
[ "$(field Package)" = couplet ] || { echo "Package: $(field Package)"; failed=1; }
[ "$(field Version)" = "$version" ] || { echo "Version: $(field Version)"; failed=1; }
[ "$(field Section)" = games ] || { echo "Section: $(field Section)"; failed=1; }
field Depends | grep -q '^libc6' || { echo "Depends: $(field Depends)"; failed=1; }

for file in share/man/man6/self.6 share/man/man6/couplet.6 \
  share/man/man6/couplet-c.6 share/doc/couplet/README.md \
  share/doc/couplet/LICENSE; do
  [ -f "$root/usr/$file" ] || { echo "missing /usr/$file"; failed=1; }
done
grep -q "couplet $version" "$root/usr/share/man/man6/self.6" ||
  { echo "self.6 does not carry version $version"; failed=1; }

for pair in self:self.c couplet:couplet-c.c couplet-c:couplet.pas; do
  program=${pair%%:*} text=${pair#*:}
  "$root/usr/bin/$program" >"$root/$text" || { echo "$program failed"; failed=1; }
  cmp "$root/$text" "$source/texts/$text" || failed=1
done
[ $failed -eq 0 ] && echo "package: $deb holds what it should"
exit $failed
