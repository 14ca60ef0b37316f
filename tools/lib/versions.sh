# Sourced by tools/close-loop.sh, after lib/bounded.sh, in the work folder:
#   versions FIELD
# writes what proved a check, a line for each tool of FIELD, a prover
# row's versions column (split by commas: TOOL FLAG... to ask TOOL its
# version, TOOL alone for one that has no flag for it, TOOL - for one that
# is not asked; - for none):
#   version: TOOL: LINE; Debian package PACKAGE VERSION
# LINE is the first line that the tool writes when asked, cut short; the
# package, from dpkg, is the one the tool's file comes from, which names
# the build that LINE may hide.

# version TOOL [FLAG...]: the line of TOOL.
version() {
  tool=$1
  shift
  # The file on PATH, not a builtin of the shell's of the same name.
  file=$tool
  case $tool in
    /*) ;;
    *)
      file=$(IFS=:; for dir in $PATH; do
        [ -f "$dir/$tool" ] && [ -x "$dir/$tool" ] && echo "$dir/$tool" && break
      done)
      [ -n "$file" ] || { say "version: $tool: not installed"; return; } ;;
  esac
  case $* in
    '') line="it gives no version" ;;
    -) line="not asked: PROVER_VERSIONS names the command that asks it" ;;
    *)
      # Asked where it can write nothing of the user's, as for a run.
      mkdir -p .home &&
        bounded 10 env HOME="$PWD/.home" "$tool" "$@" </dev/null >.version 2>&1
      line=$(grep -m 1 '[^[:space:]]' .version | sed 's/^[[:space:]]*//' |
        cut -c 1-72)
      [ -n "$line" ] || line="it wrote no version"
      rm -rf .home .version ;;
  esac
  if [ -d "$file" ]; then
    line="the folder its parts are built from"
  elif [ ! -x "$file" ]; then
    line="a file it builds with"
  fi
  # dpkg names the package of a file as PACKAGE[:ARCH]: PATH, by the path
  # it was installed as, which a merged /usr may have moved.
  real=$(readlink -f -- "$file")
  package=$(dpkg-query -S "$real" "${real#/usr}" "$file" "${file#/usr}" \
    2>/dev/null | sed -n 's/^\([^ :,]*\)[^ ]*: \/.*/\1/p' | head -n 1)
  if [ -n "$package" ]; then
    package="; Debian package $package $(dpkg-query -W -f='${Version}' \
      "$package" 2>/dev/null)"
  else
    package="; from no Debian package"
  fi
  say "version: $tool: $line$package"
}

versions() {
  printf '%s\n' "$1" | tr ',' '\n' | while read -r tool flags; do
    # shellcheck disable=SC2086 # flags are words
    case $tool in '' | -) ;; *) version "$tool" $flags ;; esac
  done
}
