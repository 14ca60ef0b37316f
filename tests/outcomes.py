#!/usr/bin/python3 -B
"""Usage: outcomes.py SOURCE

The table of the checker's outcomes in doc/provers.md is that of
tools/outcomes: a line for each row, its status, its first line and what
follows, and one more for a status with CI=true of its own, in order.
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tools" / "lib"))

import outcomes  # noqa: E402

HEADER = "| status | first line | |"


def main(argv):
    if len(argv) != 1:
        print("usage: outcomes.py SOURCE", file=sys.stderr)
        return 2
    want = []
    for outcome in outcomes.read(pathlib.Path(argv[0]) / "tools" / "outcomes"):
        want.append(f"| {outcome.status} | `{outcome.line}` | {outcome.then} |")
        if outcome.ci_status is not None:
            want.append(f"| {outcome.ci_status} | `{outcome.line}` | the same with `CI=true`, "
                        "where it is a failure |")
    lines = (pathlib.Path(argv[0]) / "doc" / "provers.md").read_text().splitlines()
    got = []
    if HEADER in lines:
        for line in lines[lines.index(HEADER) + 2:]:
            if not line:
                break
            got.append(line)
    if got != want:
        print("doc/provers.md's table of outcomes is not that of tools/outcomes,")
        print("\n".join(want))
        print("but:")
        print("\n".join(got))
        return 1
    print("passed: doc/provers.md shows the outcomes of tools/outcomes")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
