#!/usr/bin/python3 -B
"""Usage: workflows.py WORK

.ci/presets.py on presets of its own, written to the folder WORK: the
workflows' names, one workflow's steps, and the workflows that package
with their build trees, as a preset's own binaryDir gives it or the
presets it inherits from do, with a variable of the environment, left
out where that is unset or empty; presets that include another file are
refused. Then .ci/reproducible.py on a git checkout of its own, whose
package workflow makes a file the same twice, or, given FIXTURE_DIFFERS,
one that holds its build's path: the check passes, then fails naming the
file; and a WORK of someone else's is left as it is.
"""

import contextlib
import io
import json
import subprocess
import sys

import cases

sys.path.insert(0, str(cases.SOURCE / ".ci"))
import presets  # noqa: E402

PRESETS = {
    "version": 6,
    "configurePresets": [
        {"name": "_base", "binaryDir": "${sourceDir}/build/${presetName}"},
        {"name": "_other"},
        {"name": "plain", "inherits": "_base"},
        {"name": "packed", "inherits": ["_other", "_base"]},
        {"name": "varied", "inherits": "_base",
         "binaryDir": "${sourceDir}/build/varied-$env{WORKFLOWS_TEST_CPU}"}],
    "workflowPresets": [
        {"name": "plain", "steps": [{"type": "configure", "name": "plain"},
                                    {"type": "build", "name": "plain"}]},
        {"name": "packed", "steps": [{"type": "configure", "name": "packed"},
                                     {"type": "package", "name": "packed"}]},
        {"name": "varied", "steps": [{"type": "configure", "name": "varied"},
                                     {"type": "test", "name": "varied"},
                                     {"type": "package", "name": "varied"}]}]}
# The build trees of the packing workflows, with WORKFLOWS_TEST_CPU as
# given (- unset), and what is said on standard error.
CASES = """
# case   | cpu   | trees                                  | says
set      | arm64 | packed build/packed, varied build/varied-arm64 | -
unset    | -     | packed build/packed                    | varied: left out, its build tree takes WORKFLOWS_TEST_CPU, which is unset or empty
empty    |       | packed build/packed                    | varied: left out, its build tree takes WORKFLOWS_TEST_CPU, which is unset or empty
"""
FIXTURE = """cmake_minimum_required(VERSION 3.25)
project(fixture NONE)
if(DEFINED ENV{FIXTURE_DIFFERS})
  file(WRITE ${CMAKE_BINARY_DIR}/made.txt "${CMAKE_BINARY_DIR}")
else()
  file(WRITE ${CMAKE_BINARY_DIR}/made.txt "the same")
endif()
file(WRITE ${CMAKE_BINARY_DIR}/package-files "made.txt\\n")
install(FILES ${CMAKE_BINARY_DIR}/made.txt DESTINATION .)
set(CPACK_GENERATOR TGZ)
include(CPack)
"""
FIXTURE_PRESETS = {
    "version": 6,
    "configurePresets": [{"name": "pack", "binaryDir": "${sourceDir}/build/${presetName}"}],
    "packagePresets": [{"name": "pack", "configurePreset": "pack"}],
    "workflowPresets": [{"name": "pack", "steps": [{"type": "configure", "name": "pack"},
                                                   {"type": "package", "name": "pack"}]}]}


def main(argv):
    if len(argv) != 1:
        print("usage: workflows.py WORK", file=sys.stderr)
        return 2
    work = cases.work(argv[0])
    fail = cases.Failures("workflows")
    file = work / "presets.json"
    file.write_text(json.dumps(PRESETS))
    if presets.workflows(file) != ["plain", "packed", "varied"]:
        fail(f"the names: {presets.workflows(file)}")
    steps = [("configure", "varied"), ("test", "varied"), ("package", "varied")]
    if presets.steps(file, "varied") != steps:
        fail(f"the steps of varied: {presets.steps(file, 'varied')}")
    if presets.steps(file, "none") is not None:
        fail("a workflow that is not there has steps")
    for case in cases.cases(CASES, "workflows.py"):
        environ = {} if case.cpu == "-" else {"WORKFLOWS_TEST_CPU": case.cpu}
        said = io.StringIO()
        with contextlib.redirect_stderr(said):
            trees = presets.package_trees(file, environ)
        want = [tuple(tree.split()) for tree in case.trees.split(", ")]
        says = "" if case.says == "-" else case.says + "\n"
        if trees != want or said.getvalue() != says:
            fail(f"{case.case}: {trees}, \"{said.getvalue()}\", not {want}, \"{says}\"")
    including = work / "including.json"
    including.write_text(json.dumps({"include": ["other.json"], **PRESETS}))
    for read in (presets.workflows, lambda path: presets.steps(path, "plain"),
                 presets.package_trees):
        try:
            read(including)
            fail("presets that include a file were read")
        except presets.PresetsError as error:
            if "includes other files, which this does not read" not in str(error):
                fail(f"refused the presets that include a file without saying so: {error}")

    # The reproducibility check on a checkout of its own.
    cases.need("git", "cmake", "cpack", failures=fail)
    source = work / "source"
    source.mkdir()
    (source / "CMakeLists.txt").write_text(FIXTURE)
    (source / "CMakePresets.json").write_text(json.dumps(FIXTURE_PRESETS))
    git = ["git", "-C", str(source), "-c", "user.name=test", "-c", "user.email=test@localhost"]
    for argv_ in (["init", "-q"], ["add", "."], ["commit", "-q", "-m", "fixture"]):
        subprocess.run(git[:3] + argv_ if argv_[0] == "init" else git + argv_, check=True,
                       capture_output=True)
    check = [sys.executable, "-B", str(cases.SOURCE / ".ci" / "reproducible.py"), str(source)]
    for differs, status in ((None, 0), ("yes", 1)):
        done = cases.run(check + [str(work / "check")],
                         env=cases.environment(FIXTURE_DIFFERS=differs))
        out = done.stdout
        if done.returncode != status:
            fail(f"FIXTURE_DIFFERS={differs}: status {done.returncode}, not {status}: {out}")
        elif status == 0 and "made the same 1 package files twice" not in out:
            fail(f"the same bytes twice, not said so: {out}")
        elif status == 1 and "made.txt and " not in out:
            fail(f"two files that differ, not named: {out}")
    theirs = work / "theirs"
    theirs.mkdir()
    (theirs / "file").write_text("")
    done = cases.run(check + [str(theirs)])
    if done.returncode != 1 or sorted(p.name for p in theirs.iterdir()) != ["file"]:
        fail(f"a WORK of someone else's: status {done.returncode}: {done.stdout}")
    fail.end("presets.py names the workflows, their steps and their packages' build trees; "
             "reproducible.py tells the same bytes from others")


sys.exit(main(sys.argv[1:]))
