#!/bin/sh
# Usage: workflows.sh WORK
# .ci/workflows.cmake on presets of its own, written to the folder WORK,
# in each of its modes: the workflows' names, one workflow's steps, and
# the workflows that package with their build trees, as a preset's own
# binaryDir gives it or the presets it inherits from do, with a variable
# of the environment, left out where that is unset; and presets that
# include another file are refused.
set -u
[ $# -eq 1 ] || { echo "usage: workflows.sh WORK" >&2; exit 2; }
source=$(cd "$(dirname "$0")/.." && pwd) || exit 1
. "$source/tools/lib/work-folder.sh"
work_folder "$1" workflows.sh 120 || exit 1
presets=$work_dir/presets.json
cat >"$presets" <<'JSON' || exit 1
{
  "version": 6,
  "configurePresets": [
    {"name": "_base", "binaryDir": "${sourceDir}/build/${presetName}"},
    {"name": "_other"},
    {"name": "plain", "inherits": "_base"},
    {"name": "packed", "inherits": ["_other", "_base"]},
    {"name": "varied", "inherits": "_base",
     "binaryDir": "${sourceDir}/build/varied-$env{WORKFLOWS_TEST_CPU}"}
  ],
  "workflowPresets": [
    {"name": "plain", "steps": [{"type": "configure", "name": "plain"},
                                {"type": "build", "name": "plain"}]},
    {"name": "packed", "steps": [{"type": "configure", "name": "packed"},
                                 {"type": "package", "name": "packed"}]},
    {"name": "varied", "steps": [{"type": "configure", "name": "varied"},
                                 {"type": "test", "name": "varied"},
                                 {"type": "package", "name": "varied"}]}
  ]
}
JSON
failed=0
# check WHAT WANT SETTING ARG...: cmake -P workflows.cmake with ARG...,
# WORKFLOWS_TEST_CPU set as SETTING (VAR=VALUE) or, where it is -, unset,
# must print WANT, standard error included, and end with 0.
check() {
  what=$1 want=$2 setting=$3
  shift 3
  got=$(unset WORKFLOWS_TEST_CPU
    [ "$setting" = - ] || export "${setting?}"
    cmake -DPRESETS="$presets" "$@" -P "$source/.ci/workflows.cmake" 2>&1)
  status=$?
  [ $status -eq 0 ] && [ "$got" = "$want" ] && return
  printf '%s: status %s, printed:\n%s\nnot:\n%s\n' "$what" $status "$got" "$want"
  failed=1
}
check names "plain
packed
varied" -
check "steps of varied" "configure varied
test varied
package varied" - -DWORKFLOW=varied
check "steps of none" "" - -DWORKFLOW=none
check "packages, the variable set" "packed build/packed
varied build/varied-arm64" WORKFLOWS_TEST_CPU=arm64 -DPACKAGES=ON
for setting in - WORKFLOWS_TEST_CPU=; do
  check "packages, the variable as $setting" "packed build/packed
varied: left out, its build tree takes WORKFLOWS_TEST_CPU, which is unset or empty" \
    "$setting" -DPACKAGES=ON
done

# Presets that another file holds would be left out: refused, in every mode.
sed 's/^{$/{ "include": ["other.json"],/' "$presets" >"$work_dir/including.json" ||
  exit 1
for mode in -DWORKFLOW=plain -DPACKAGES=ON -DPACKAGES=OFF; do
  got=$(cmake -DPRESETS="$work_dir/including.json" "$mode" \
    -P "$source/.ci/workflows.cmake" 2>&1) && {
    echo "$mode: presets that include a file were read: $got"
    failed=1
  }
  case $(printf '%s' "$got" | tr -s ' \n' '  ') in
    *"includes other files, which this script does not read"*) ;;
    *) echo "$mode: refused the presets that include a file without saying so: $got"
      failed=1 ;;
  esac
done

[ $failed -eq 0 ] || exit 1
echo "passed: workflows.cmake names the workflows, their steps and their packages' build trees"
