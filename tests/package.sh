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
fail() { echo "$*"; failed=1; }

field() { dpkg-deb -f "$deb" "$1"; }
version=$(sed -n 's/^project(couplet VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
[ "$(field Package)" = couplet ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
field Depends | grep -q '^libc6' || fail "Depends: $(field Depends)"
field Maintainer | grep -q '^[^<>]* <[^<>@ ]*@[^<>@ ]*>$' ||
  fail "Maintainer: $(field Maintainer)"

doc=$root/usr/share/doc/couplet man=$root/usr/share/man/man6
for file in usr/games/self usr/games/couplet usr/games/couplet-c \
  usr/share/man/man6/self.6.gz usr/share/man/man6/couplet.6.gz \
  usr/share/man/man6/couplet-c.6.gz usr/share/doc/couplet/README.md \
  usr/share/doc/couplet/changelog.gz usr/share/doc/couplet/copyright; do
  [ -f "$root/$file" ] || fail "missing /$file"
done
[ ! -e "$root/usr/bin" ] || fail "/usr/bin is there; games go in /usr/games"

# gzip -9n: maximum compression, and no file name or time in the header.
for gz in "$man"/*.gz "$doc"/changelog.gz; do
  header=$(od -An -tu1 -N9 "$gz" | tr -s ' ')
  [ "$header" = " 31 139 8 0 0 0 0 0 2" ] ||
    fail "${gz#"$root"}: gzip header$header, not that of gzip -9n"
done
gzip -dc "$man/self.6.gz" | grep -q "couplet $version" ||
  fail "self.6.gz does not carry version $version"

# The changelog in Debian's form, its newest entry this version, signed by
# the package's maintainer.
gzip -dc "$doc/changelog.gz" >"$root/changelog"
[ "$(dpkg-parsechangelog -l "$root/changelog" -S Version)" = "$version" ] ||
  fail "changelog.gz: newest entry is not $version"
[ "$(dpkg-parsechangelog -l "$root/changelog" -S Maintainer)" = "$(field Maintainer)" ] ||
  fail "changelog.gz: not signed by the maintainer"

# The copyright file: machine-readable, and its licence text is LICENSE's.
head -n 1 "$doc/copyright" | grep -qx \
  'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright: no DEP-5 Format line"
holder=$(sed -n 's/^Copyright (c) //p' "$source/LICENSE")
grep -qx "Copyright: $holder" "$doc/copyright" || fail "copyright: no holder"
sed '1,/^License: Expat$/d; s/^ //; s/^\.$//' "$doc/copyright" >"$root/licence"
sed '1,/^Copyright (c)/d' "$source/LICENSE" | sed '1{/^$/d;}' |
  cmp - "$root/licence" || fail "copyright: licence text is not LICENSE's"

for pair in self:self.c couplet:couplet-c.c couplet-c:couplet.pas; do
  program=${pair%%:*} text=${pair#*:}
  "$root/usr/games/$program" >"$root/$text" || fail "$program failed"
  cmp "$root/$text" "$source/texts/$text" || failed=1
done
[ $failed -eq 0 ] && echo "package: $deb holds what it should"
exit $failed
