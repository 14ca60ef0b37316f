#!/bin/sh
# Usage: lint.sh BUILD_DIR
# Fails when clang-format would change a source or clang-tidy finds
# something. BUILD_DIR holds the compile_commands.json of a configured build.
set -eu
build=$1
cd "$(dirname "$0")/.."
sources=$(git ls-files '*.cpp' '*.hpp')
clang-format --dry-run --Werror $sources
clang-tidy -p "$build" --quiet $(git ls-files '*.cpp' ':!:*/dos/*')
# The DOS sources are built freestanding for 16-bit x86, as no native build
# describes them.
clang-tidy --quiet $(git ls-files '*/dos/*.cpp') -- -std=c++20 -m16 \
  -ffreestanding -fno-exceptions -fno-rtti -Iplatform/dos
echo "lint: clean"
