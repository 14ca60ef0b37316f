#!/bin/sh
# Usage: package.sh PACKAGE VERSION SOURCE PROGRAM:TEXT...
# Unpacks a .deb, a .tar.gz or a .zip that a package step made into a
# scratch root and checks its fields, its files, and that each PROGRAM (the
# program's file) writes the text TEXT of SOURCE/texts/. The programs run
# with RUNNER, an emulator (one path), if that is set, from the scratch root,
# each within LIMIT seconds where that is set.
# A .deb or a .tar.gz must be for the CPU that CXX, the build's compiler,
# makes programs for, as dpkg names it.
set -u
[ $# -ge 4 ] || {
  echo "usage: package.sh PACKAGE VERSION SOURCE PROGRAM:TEXT..." >&2
  exit 2
}
package=$(cd "$(dirname "$1")" && pwd)/$(basename "$1") version=$2
source=$(cd "$3" && pwd)
shift 3
runner=${RUNNER:-} limit=${LIMIT:-}
[ -f "$package" ] || {
  echo "no package $package: the package step makes it, before the tests"
  exit 1
}
case $package in
  *.zip) "$source/tools/need.py" unzip cmark-gfm || exit ;;
  *) "$source/tools/need.py" file dpkg-deb dpkg-parsechangelog \
       dpkg-architecture cmark-gfm || exit ;;
esac
root=$(mktemp -d) || exit 1
trap 'rm -rf "$root"' EXIT
failed=0
fail() { echo "$*"; failed=1; }

# The CPU the programs were built for, from the compiler's own triplet, not
# from what named the package.
case $package in
  *.deb | *.tar.gz)
    [ -n "${CXX:-}" ] || {
      echo "CXX is unset: name the build's compiler, which says what CPU $package is for"
      exit 1
    }
    triplet=$("$CXX" -dumpmachine) || exit 1
    cpu=$(dpkg-architecture -t "$triplet" -qDEB_HOST_ARCH 2>/dev/null)
    [ -n "$cpu" ] || { echo "dpkg knows no CPU of $CXX's triplet $triplet"; exit 1; }
    ;;
esac

case $package in
  *.deb)
    dpkg-deb -x "$package" "$root" || exit 1
    # Debian's layout: games in /usr/games.
    prefix=$root/usr bin=$root/usr/games layout=unix
    [ ! -e "$root/usr/bin" ] || fail "/usr/bin is there; games go in /usr/games"
    field() { dpkg-deb -f "$package" "$1"; }
    [ "$(field Package)" = couplet ] || fail "Package: $(field Package)"
    [ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
    [ "$(field Section)" = games ] || fail "Section: $(field Section)"
    [ "$(field Architecture)" = "$cpu" ] ||
      fail "Architecture: $(field Architecture), but $CXX builds for $cpu"
    case $package in
      */couplet_"$version"_"$cpu".deb) ;;
      *) fail "$(basename "$package"): not couplet_${version}_$cpu.deb, but $CXX builds for $cpu" ;;
    esac
    maintainer=$(field Maintainer)
    echo "$maintainer" | grep -q '^[^<>]* <[^<>@ ]*@[^<>@ ]*>$' ||
      fail "Maintainer: $maintainer"
    # Dynamic programs depend on the C library; static ones on nothing,
    # and say why lintian should let them be.
    if file -L "$bin/${1%%:*}" | grep -q 'statically linked'; then
      [ -z "$(field Depends)" ] || fail "Depends: $(field Depends)"
      grep -qx 'couplet: statically-linked-binary' \
        "$prefix/share/lintian/overrides/couplet" ||
        fail "static programs without their lintian override"
    else
      field Depends | grep -q '^libc6' || fail "Depends: $(field Depends)"
    fi
    ;;
  *.tar.gz)
    tar -xzf "$package" -C "$root" || exit 1
    # One folder, relocatable, whose programs run on any Linux of the CPU.
    prefix=$root/$(basename "$package" .tar.gz) bin=$prefix/bin maintainer=
    layout=unix
    [ -d "$prefix" ] || fail "no folder $(basename "$package" .tar.gz)"
    case $package in
      */couplet-"$version"-Linux-"$cpu".tar.gz) ;;
      *) fail "$(basename "$package"): not couplet-$version-Linux-$cpu.tar.gz, but $CXX builds for $cpu" ;;
    esac
    for pair in "$@"; do
      program=${pair%%:*}
      file -L "$bin/$program" | grep -q 'statically linked' ||
        fail "bin/$program is not statically linked"
    done
    ;;
  *.zip)
    unzip -q "$package" -d "$root" || exit 1
    # Laid out as FreeDOS packages are: the folders at the top.
    prefix=$root bin=$root/BIN layout=zip
    ;;
  *) echo "not a .deb, a .tar.gz or a .zip: $package"; exit 1 ;;
esac

# The manual pages, the README, the changelog and the copyright file, where
# Debian has them.
unix_documents() {
  doc=$prefix/share/doc/couplet man=$prefix/share/man/man6
  for pair in "$@"; do
    [ -f "$man/${pair%%:*}.6.gz" ] || fail "missing ${man#"$root"}/${pair%%:*}.6.gz"
  done
  for file in "$doc/README.md" "$doc/changelog.gz" "$doc/copyright"; do
    [ -f "$file" ] || fail "missing ${file#"$root"}"
  done
  # What the README leads to, each where the source has it and as it is
  # there; and every document renders (below).
  for file in "$source/CONTRIBUTING.md" "$source"/doc/*.md \
    "$source"/doc/*.png "$source/bench/README.md"; do
    [ -e "$file" ] || continue  # a pattern that matched nothing
    file=${file#"$source"/}
    cmp -s "$source/$file" "$doc/$file" || fail "missing ${doc#"$root"}/$file"
  done

  # gzip -9n: maximum compression, and no file name or time in the header.
  for gz in "$man"/*.gz "$doc"/changelog.gz; do
    header=$(od -An -tu1 -N9 "$gz" | tr -s ' ')
    [ "$header" = " 31 139 8 0 0 0 0 0 2" ] ||
      fail "${gz#"$root"}: gzip header$header, not that of gzip -9n"
  done
  for page in "$man"/*.6.gz; do
    gzip -dc "$page" | grep -q "couplet $version" ||
      fail "${page#"$root"} does not carry version $version"
    # FILES names a file of the install, the program's web page, from the
    # prefix the build had (a .tar.gz unpacks where its user says).
    file=$(gzip -dc "$page" | sed -n '/^\.SH FILES$/{n;n;s/^\.I //p;}' | sed 's/\\-/-/g')
    case $file in
      */share/doc/couplet/?*) [ -f "$doc/${file#*/share/doc/couplet/}" ] ;;
      *) false ;;
    esac ||
      fail "${page#"$root"}: FILES names ${file:-nothing}, not a file of the install"
  done

  # The changelog in Debian's form, its newest entry this version, signed by
  # the package's maintainer (an archive has none to compare with).
  gzip -dc "$doc/changelog.gz" >"$root/changelog"
  [ "$(dpkg-parsechangelog -l "$root/changelog" -S Version)" = "$version" ] ||
    fail "changelog.gz: newest entry is not $version"
  [ -z "$maintainer" ] ||
    [ "$(dpkg-parsechangelog -l "$root/changelog" -S Maintainer)" = "$maintainer" ] ||
    fail "changelog.gz: not signed by the maintainer"

  # The copyright file: machine-readable, and LICENSE whole as rebuilt from
  # it, Expat being that format's name for the MIT License: the title, the
  # notice from its Copyright field, and its License field's text.
  head -n 1 "$doc/copyright" | grep -qx \
    'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "copyright: no DEP-5 Format line"
  {
    printf 'MIT License\n\n'
    sed -n 's/^Copyright: /Copyright (c) /p' "$doc/copyright"
    echo
    sed '1,/^License: Expat$/d; s/^ //; s/^\.$//' "$doc/copyright"
  } >"$root/LICENSE"
  cmp "$root/LICENSE" "$source/LICENSE" ||
    fail "copyright: LICENSE rebuilt from it is not LICENSE"
}

# dos_text FILE: every line of FILE ends in CR LF.
dos_text() {
  [ -s "$1" ] && awk '!/\r$/ { bad = 1 } END { exit bad }' "$1" ||
    fail "${1#"$root"/}: not a text with CR LF line ends"
}

# The manual and the licence as DOS texts, and for DOS the package's
# description, with names that DOS can hold.
zip_documents() {
  doc=$prefix/DOC/COUPLET
  dos_text "$doc/COUPLET.TXT"
  dos_text "$doc/LICENSE.TXT"
  tr -d '\r' <"$doc/LICENSE.TXT" | cmp -s - "$source/LICENSE" ||
    fail "DOC/COUPLET/LICENSE.TXT is not LICENSE"
  # One page a program, each with the version at its foot, and the web
  # page that its FILES names there.
  [ "$(grep -c "^couplet $version " "$doc/COUPLET.TXT")" -eq $# ] ||
    fail "DOC/COUPLET/COUPLET.TXT does not hold $# pages of version $version"
  files=$(tr -d '\r' <"$doc/COUPLET.TXT" | sed -n '/^FILES/{n;s/^ *//p;}')
  [ "$(printf '%s\n' "$files" | grep -c .)" -eq $# ] ||
    fail "DOC/COUPLET/COUPLET.TXT names $# web pages under FILES, not: $files"
  for file in $files; do
    [ -f "$prefix/$(printf '%s' "$file" | tr '\\' /)" ] ||
      fail "DOC/COUPLET/COUPLET.TXT: FILES names $file, not a file of the .zip"
  done
  # The manual speaks of its own system: each program writing its text as
  # its shell writes it, how a status is read there and what a user has;
  # and nothing of Linux's, a signal for a closed pipe, its status in the
  # shell, the CRs to drop. DOS names a text as the build names the
  # program, 8.3: in upper case, without -.
  case $1 in
    *.COM:*) system=DOS words='IF ERRORLEVEL 1|Disk full|COMMAND.COM' ;;
    *) system=Windows words='cmd|%ERRORLEVEL%|fc /b|/usr/lib/wine/wine64' ;;
  esac
  for pair in "$@"; do
    program=${pair%%:*} text=${pair#*:}
    case $system in
      DOS) words="$words|${program%.COM} > $(echo "$text" | tr a-z A-Z | tr -d -)" ;;
      *) words="$words|${program%.exe} > $text" ;;
    esac
  done
  manual=$(tr -d '\r' <"$doc/COUPLET.TXT" | tr -s ' \n' '  ')
  IFS='|'
  for word in $words; do
    case $manual in
      *"$word"*) ;;
      *) fail "DOC/COUPLET/COUPLET.TXT says nothing of '$word', as it should on $system" ;;
    esac
  done
  for word in SIGPIPE 141 'tr -d' 'drop the CRs'; do
    case $manual in
      *"$word"*) fail "DOC/COUPLET/COUPLET.TXT speaks of Linux on $system: '$word'" ;;
    esac
  done
  unset IFS
  case $1 in
    *.COM:*) ;;
    *)
      [ ! -e "$prefix/APPINFO" ] || fail "APPINFO/ is for DOS packages only"
      return
      ;;
  esac
  lsm=$prefix/APPINFO/COUPLET.LSM cr=$(printf '\r')
  dos_text "$lsm"
  [ "$(head -n 1 "$lsm")" = "Begin3$cr" ] &&
    [ "$(tail -n 1 "$lsm")" = "End$cr" ] ||
    fail "APPINFO/COUPLET.LSM is not a block Begin3 ... End"
  grep -q "^Version: *$version$cr\$" "$lsm" ||
    fail "APPINFO/COUPLET.LSM: no Version: $version"
  for field in Title Entered-date Description Keywords Author \
    Maintained-by Platforms Copying-policy; do
    grep -q "^$field: *[^ ]" "$lsm" ||
      fail "APPINFO/COUPLET.LSM: no field $field"
  done
  names=$(cd "$root" && find . -mindepth 1 | sed 's|^\./||' | tr '/' '\n' |
    grep -v -E '^[A-Z0-9_]{1,8}(\.[A-Z0-9_]{1,3})?$')
  [ -z "$names" ] || fail "not DOS (8.3) names:" $names
}

for pair in "$@"; do
  [ -f "$bin/${pair%%:*}" ] || fail "missing ${bin#"$root"/}/${pair%%:*}"
done
${layout}_documents "$@"
# Every document of the install renders, its relative links leading to a
# file of the install.
if [ -n "$(find "$root" -type f \( -name '*.md' -o -iname '*.html' -o -iname '*.htm' \) | head -n 1)" ]; then
  sh "$source/tests/documents.sh" "$root" || failed=1
fi

cd "$root" || exit 1
for pair in "$@"; do
  program=${pair%%:*} text=${pair#*:}
  if [ -n "$limit" ]; then
    timeout -k 5 "$limit" ${runner:+"$runner"} "$bin/$program" >"$root/$text"
  else
    ${runner:+"$runner"} "$bin/$program" >"$root/$text"
  fi
  case $limit.$? in
    *.0) ;;
    ?*.124 | ?*.137) echo "$program did not end within $limit s"; exit 1 ;;
    *) fail "$program failed" ;;
  esac
  cmp "$root/$text" "$source/texts/$text" || failed=1
done
[ $failed -eq 0 ] && echo "package: $package holds what it should"
exit $failed
