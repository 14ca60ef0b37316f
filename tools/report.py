#!/usr/bin/python3 -SB
"""Usage: report.py REPORT CHECK...

Runs the check CHECK (tools/close-loop.py and its arguments), keeps all
that it writes in the file REPORT, then writes that on standard output
too, and ends with the check's status: the command of each loop test
(cmake/loops.cmake), so of each row of the demo. A report that starts
with no outcome of tools/outcomes, as when the checker is killed (by
KILL, say, as the system does when memory runs out), is given one: its
first line is then "error: ..." and says how the checker ended, and the
status is the error's. The checker's steps end with it: each runs in a
sandbox that ends when the checker does (lib/sandbox.py).
"""

import os
import pathlib
import signal
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "lib"))

import bounded  # noqa: E402
import outcomes  # noqa: E402


def write(path, data):
    """DATA into PATH, by a new file beside it renamed over it, so that a
    report is whole or as it was."""
    new = f"{path}.new"
    with open(new, "wb") as file:
        file.write(data)
    os.replace(new, path)


def main(argv):
    if len(argv) < 2:
        print("usage: report.py REPORT CHECK...", file=sys.stderr)
        return 2
    report, check = argv[0], argv[1:]
    error = outcomes.by_word("error").status
    try:
        os.makedirs(os.path.dirname(os.path.abspath(report)), exist_ok=True)
        with open(report, "wb") as out:
            # The check runs in this tool's process group, where a signal to
            # the group reaches it at once; one to this tool alone is passed
            # on.
            process = subprocess.Popen(check, stdin=subprocess.DEVNULL, stdout=out,
                                       stderr=subprocess.STDOUT)

            def pass_on(signum, _frame):
                process.send_signal(signal.SIGTERM if signum != signal.SIGINT else signum)
            for signum in bounded.STOPS:
                signal.signal(signum, pass_on)
            status = process.wait()
    except OSError as why:
        print(f"error: cannot write the report {report}: {why.strerror}", file=sys.stderr)
        return error
    with open(report, "rb") as file:
        data = file.read()
    first = data.split(b"\n", 1)[0].decode("utf-8", "replace")
    if outcomes.of_report(first) is None:
        if status < 0:
            how = f"ended by signal {-status} ({signal.Signals(-status).name.removeprefix('SIG')})"
        else:
            how = f"ended with status {status}"
        data = (f"error: the checker {how} before it told an outcome: {' '.join(check)}\n"
                .encode() + data)
        status = error
        try:
            write(report, data)
        except OSError as why:
            print(f"error: cannot write the report {report}: {why.strerror}", file=sys.stderr)
            return error
    sys.stdout.buffer.write(data)
    sys.stdout.flush()
    return status if status >= 0 else 128 - status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
