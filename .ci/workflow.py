#!/usr/bin/python3 -B
"""Usage: workflow.py [-C DIR] [--for WHICH] PRESET...

Runs the steps of each workflow preset PRESET of DIR/CMakePresets.json
(DIR is this source tree unless given) in DIR, one by one, as
cmake --workflow --preset PRESET does there, and stops at the first step
whose status is not 0 with a line that names it: cmake --workflow of
CMake 3.25 can exit 0 when one of its steps was killed or interrupted, so
here each step's own status is the verdict. WHICH, such as
"for COUPLET_CPU=arm64", tells apart the runs of one workflow in its
lines. Each step runs bounded (tools/lib/bounded.py): INT, TERM or HUP
ends it and what it left running, and then this, with 130, 143 or 129.
"""

import pathlib
import signal
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tools" / "lib"))
import bounded  # noqa: E402
import presets  # noqa: E402

SOURCE = pathlib.Path(__file__).resolve().parents[1]
COMMANDS = {"configure": ["cmake", "--preset"], "build": ["cmake", "--build", "--preset"],
            "test": ["ctest", "--preset"], "package": ["cpack", "--preset"]}


def run(directory, workflow, which=""):
    """The steps of WORKFLOW in DIRECTORY, one by one: 0 when each passed,
    else 1 after the line that names the step that failed. A Stopped ends
    the step, says so and goes on."""
    directory = pathlib.Path(directory)
    file = directory / "CMakePresets.json"
    try:
        found = presets.steps(file, workflow)
    except presets.PresetsError as error:
        print(f"workflow.py: {error}", file=sys.stderr)
        return 1
    if found is None:
        print(f"workflow.py: there is no workflow preset \"{workflow}\" in {file}",
              file=sys.stderr)
        return 1
    for k, (kind, name) in enumerate(found, 1):
        what = f"workflow \"{workflow}\"{which}, step {k} of {len(found)}, {kind} preset \"{name}\""
        print(f"Running {what}", flush=True)
        if kind not in COMMANDS:
            print(f"workflow.py: {what}: a type of step that this does not run", file=sys.stderr)
            return 1
        try:
            result = bounded.run(COMMANDS[kind] + [name], None, cwd=directory)
        except bounded.Stopped as stop:
            print(f"workflow.py: interrupted ({stop}), in {what}", file=sys.stderr, flush=True)
            raise
        if result.status != 0:
            signal_name = ""
            if result.status > 128:
                try:
                    signal_name = f" ({signal.Signals(result.status - 128).name})"
                except ValueError:
                    pass
            print(f"workflow.py: failed: {what}, with status {result.status}{signal_name}",
                  file=sys.stderr, flush=True)
            return 1
    print(f"workflow \"{workflow}\"{which}: its {len(found)} steps passed", flush=True)
    return 0


def main(argv):
    usage = "usage: workflow.py [-C DIR] [--for WHICH] PRESET..."
    directory, which = SOURCE, ""
    while argv and argv[0].startswith("-"):
        if argv[0] in ("-C", "--for") and len(argv) >= 2:
            if argv[0] == "-C":
                directory = pathlib.Path(argv[1])
            else:
                which = f" {argv[1]}"
            argv = argv[2:]
        else:
            print(usage, file=sys.stderr)
            return 2
    if not argv:
        print(usage, file=sys.stderr)
        return 2
    bounded.on_signals()
    try:
        for workflow in argv:
            if run(directory, workflow, which) != 0:
                return 1
    except bounded.Stopped as stop:
        return stop.status
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
