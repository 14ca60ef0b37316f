#!/bin/sh
# Usage: lint.sh BUILD_DIR
# Fails when clang-format would change a source or clang-tidy finds
# something. BUILD_DIR holds the compile_commands.json of a configured build.
set -eu
build=$1
cd "$(dirname "$0")/.."
sources=$(git ls-files '*.cpp' '*.hpp')
clang-format --dry-run --Werror $sources
clang-tidy -p "$build" --quiet $(git ls-files '*.cpp')
echo "lint: clean"
