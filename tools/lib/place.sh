# Sourced by tools/close-loop.sh, after lib/bounded.sh: where the steps
# of a check run.
#   place WORK
#       sets steps to the folder that the steps work in, and exports
#       PROVER_CACHE, PROVER_WINEPREFIX, SOURCE_DIR (and so PATH) and
#       TMPDIR as the steps see them
#   place_end
#       puts what the steps made in WORK, where they worked elsewhere
#
# Some tools take no long path, or none with some characters: DOSBox
# overflows a buffer, Free Pascal reads a glob's characters in a unit
# path and loses an apostrophe in the name of an object file, wine cannot
# open a long working folder. So each of those folders is given to the
# steps by a plain path: its own where it is plain, else a link to it in
# the steps' folder; and where WORK itself is not plain, the steps work
# in a folder made for them where a plain path can be had (TMPDIR, or
# else /tmp), and what they made is moved into WORK when the check ends.
# TMPDIR is always a folder of the check's own, in the steps' folder:
# whatever TMPDIR was (none, one that cannot be written, one of odd
# characters), the steps have one that works.

# plain PATH: a path that every prover here takes.
plain() {
  case $1 in /*) ;; *) return 1 ;; esac
  case $1 in *[!A-Za-z0-9/._+\ -]*) return 1 ;; esac
  [ ${#1} -le 120 ]
}

place() {
  place_work=$1 steps=$1 place_stage=""
  if ! plain "$1"; then
    for place_base in "${TMPDIR:-}" /tmp; do
      plain "$place_base" && [ -d "$place_base" ] && [ -w "$place_base" ] &&
        place_stage=$(mktemp -d "$place_base/close-loop.XXXXXX" 2>/dev/null) &&
        break
      place_stage=""
    done
    [ -z "$place_stage" ] || steps=$place_stage
  fi
  # The folders of the check's, by plain paths.
  for place_name in PROVER_CACHE PROVER_WINEPREFIX SOURCE_DIR; do
    eval "place_dir=\${$place_name:-}"
    [ -n "$place_dir" ] && ! plain "$place_dir" || continue
    place_link=$steps/.$(printf '%s' "$place_name" | tr 'A-Z_' 'a-z-')
    mkdir -p -- "$place_dir" 2>/dev/null
    ln -s -- "$place_dir" "$place_link" || return 1
    eval "$place_name=\$place_link"
  done
  PATH=$SOURCE_DIR/provers:$SOURCE_DIR/tools:$PATH
  TMPDIR=$steps/.tmp
  mkdir -p -- "$TMPDIR" || return 1
  export PROVER_CACHE PROVER_WINEPREFIX SOURCE_DIR PATH TMPDIR
}

place_end() {
  [ -n "$place_stage" ] || return 0
  (cd -P -- "$place_stage" && cp -R -- . "$place_work/") &&
    rm -rf -- "$place_stage"
  place_stage=""
}
