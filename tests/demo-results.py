#!/usr/bin/python3 -SB
"""Usage: demo-results.py WORK

How the demo judges a row from what its check left, a case a row of the
table below, each in a folder of its own under WORK: the row's report (or
none, or a folder in its place), CTest's verdict of its test and of its
prover's set-up, and what the demo must make of it: the outcome, whether
the row failed, and the first line of its report once judged.
"""

import pathlib
import shutil
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tools" / "lib"))
import record  # noqa: E402
import results  # noqa: E402

# report: the report's text (\n for a line end), none, or folder;
# verdict, setup: CTest's, or - for none.
#   case           | report                                      | verdict  | setup   | outcome       | failed | first
CASES = """
closed           | closed: p\\n                                 | Passed   | -       | closed        | no     | closed: p
skipped          | not installed: p\\nskipped: x (Debian packages a b)\\n | Skipped | - | not installed | no | not installed: p
ci-skip          | not installed: p\\n                          | Failed   | -       | not installed | yes    | not installed: p
differs          | differs: p: byte 3, line 1 (x)\\n            | Failed   | -       | differs       | yes    | differs: p: byte 3, line 1 (x)
closed-but-fail  | closed: p\\n                                 | Failed   | -       | error         | yes    | error: p: its report says closed, but CTest saw its check end so: Failed
closed-no-ctest  | closed: p\\n                                 | -        | -       | error         | yes    | error: p: its report says closed, but CTest saw its check end so: not at all
no-outcome       | Segmentation fault\\n                        | Failed   | -       | error         | yes    | Segmentation fault
not-a-row        | ran: p: nothing compared\\n                  | Passed   | -       | error         | yes    | ran: p: nothing compared
empty            | none                                        | Failed   | -       | error         | yes    | error: p: its check left no report (Failed)
never-ended      | none                                        | -        | -       | error         | yes    | error: p: its check never ended: CTest was stopped
setup-failed     | none                                        | Not Run: Fixture dependency failed | Failed | error | yes | error: p: not run, as its set-up failed (Failed), in LOOPS/setup.p.log:
setup-skipped    | none                                        | Failed   | Skipped | error         | yes    | error: p: its check left no report (Failed)
folder           | folder                                      | Failed   | -       | error         | yes    | error: p: its report LOOPS/t.c.p.log is a folder
"""

# The seconds that a report's time line gives, as the record keeps them.
#   time line                      | seconds
TIMES = """
time: compile 0.03 s, run 0.01 s | 0.04
time: compile 1.5 s              | 1.50
time: compile 0.99 s, run 0.02 s | 1.01
time: compile abc s              | None
"""


def rows(text):
    for line in text.strip().splitlines():
        yield [field.strip() for field in line.split("|")]


def main(argv):
    if len(argv) != 1:
        print("usage: demo-results.py WORK", file=sys.stderr)
        return 2
    work = pathlib.Path(argv[0]).absolute()
    shutil.rmtree(work, ignore_errors=True)
    wrong = []
    for case, report, verdict, setup, outcome, failed, first in rows(CASES):
        loops = work / case
        loops.mkdir(parents=True)
        path = loops / "t.c.p.log"
        if report == "folder":
            path.mkdir()
        elif report != "none":
            path.write_text(report.replace("\\n", "\n"), encoding="utf-8")
        verdicts = {}
        if verdict != "-":
            verdicts["loop.t.p"] = verdict
        if setup != "-":
            verdicts["setup.p"] = setup
        row = results.judge(str(loops), [results.Row("t", "p", "t.c")], verdicts)[0]
        got = (row.outcome, "yes" if row.failed else "no", row.report.split("\n", 1)[0])
        want = (outcome, failed, first.replace("LOOPS", str(loops)))
        if got != want:
            wrong.append(f"{case}: {got}, not {want}")
        elif report != "folder" and path.read_text(encoding="utf-8") != row.report:
            wrong.append(f"{case}: its report file is not what the demo judged")
    for line, seconds in rows(TIMES):
        got = record.seconds(line + "\n")
        if str(got) != seconds:
            wrong.append(f"{line}: {got} seconds, not {seconds}")
    if wrong:
        print("\n".join(wrong))
        return 1
    print(f"passed: the demo's judgement of {len(list(rows(CASES)))} rows and "
          f"{len(list(rows(TIMES)))} times")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
