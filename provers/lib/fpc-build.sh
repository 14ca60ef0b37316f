#!/bin/sh
# Usage: . "$here/lib/fpc-build.sh"   (in a runner of provers/, here its
#        folder, after set -u)
#
# What the Free Pascal runners share that build a part of Free Pascal
# from Debian's fpc-source, once, into the folder PROVER_CACHE (through
# prover-cache.sh, which this reads too, and with need.sh's need):
#
#   fpc_source COMPILER    sets version (COMPILER's), source and rtl (the
#                          Free Pascal source of that version), or ends
#                          the runner as need does
#   fpc_compiler TARGET PPC FOLDER
#                          builds the compiler PPC for the CPU TARGET
#                          (make's PPC_TARGET) into FOLDER/PPC
#   fpc_units PPC FOLDER "DIR..." "OPTION..." UNIT...
#                          compiles the units UNIT... of the rtl, the
#                          first the system unit, with PPC into FOLDER;
#                          DIR... are the rtl's folders of include files
. "$here/lib/prover-cache.sh"
. "$here/lib/need.sh"

fpc_source() {
  need "$1"
  version=$("$1" -iV) || exit 1
  source=/usr/share/fpcsrc/$version
  rtl=$source/rtl
  need "$rtl"
  : "${PROVER_CACHE:?set PROVER_CACHE to a folder of the build tree}"
}

# fpcmake looks for the rtl next to the folder it runs in, unless FPCDIR
# says where. The source has no compiled messages: fp-compiler has their
# text beside its x86-64 compiler, and make msg turns it into the
# compiler's include files. It builds in a folder of TMPDIR, whose path
# the checker keeps plain, as the compiler's build takes no long one.
fpc_compiler() {
  fpc_host=$(readlink -f "$(command -v "$(fpc -PB)")") || return 1
  fpc_messages=${fpc_host%/*}/msg/errore.msg
  [ -f "$fpc_messages" ] ||
    { echo "the Free Pascal messages $fpc_messages are missing" >&2; return 1; }
  fpc_build=$(mktemp -d "${TMPDIR:-/tmp}/fpc-build.XXXXXX") || return 1
  cp -R "$source/compiler" "$fpc_build/compiler" &&
    mkdir -p "$fpc_build/compiler/msg" &&
    cp "$fpc_messages" "$fpc_build/compiler/msg/" &&
    (cd "$fpc_build/compiler" && FPCDIR=$source fpcmake -Tlinux &&
      make msg compiler PPC_TARGET="$1" FPC=fpc) &&
    mkdir -p "$3" && mv "$fpc_build/compiler/$2" "$3/$2"
  fpc_built=$?
  rm -rf -- "$fpc_build"
  return $fpc_built
}

# -n: none of /etc/fpc.cfg, whose unit paths are x86-64 Linux's. The
# system unit is compiled as the system unit (-Us), with the operators
# and macros (-Sg) the rtl's sources use.
fpc_units() {
  fpc_ppc=$1 fpc_out=$2 fpc_dirs=$3 fpc_options=$4
  shift 4
  mkdir -p "$fpc_out" || return 1
  fpc_system="-Us -Sg"
  for fpc_unit in "$@"; do
    set --
    for fpc_dir in $fpc_dirs; do
      set -- "$@" -Fi"$rtl/$fpc_dir"
    done
    # shellcheck disable=SC2086 # options are words
    "$fpc_ppc" -n $fpc_options $fpc_system "$@" -Fu"$fpc_out" \
      -FE"$fpc_out" "$rtl/$fpc_unit" || return 1
    fpc_system=""
  done
}
