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

HERE = pathlib.Path(__file__).resolve().parent
CHECKER = HERE / "close-loop.py"
sys.path.insert(0, str(HERE / "lib"))

import bounded  # noqa: E402
import outcomes  # noqa: E402


def write(path, data):
    """DATA into PATH, by a new file beside it renamed over it, so that a
    report is whole or as it was."""
    new = f"{path}.new"
    with open(new, "wb") as file:
        file.write(data)
    os.replace(new, path)


def start(check, out):
    """The process of CHECK, its output on OUT: its PID, and how to wait
    for its status (as Popen's). The checker, run a row at a time by the
    demo, is run in a fork of this one, whose Python is started already."""
    try:
        ours = os.path.samefile(check[0], CHECKER)
    except OSError:
        ours = False
    if not ours:
        process = subprocess.Popen(check, stdin=subprocess.DEVNULL, stdout=out,
                                   stderr=subprocess.STDOUT)
        return process.pid, process.wait
    sys.stdout.flush()
    sys.stderr.flush()
    pid = os.fork()
    if pid:
        return pid, lambda: os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1])
    status = 1
    try:
        with open(os.devnull, "rb") as nothing:
            os.dup2(nothing.fileno(), 0)
        os.dup2(out.fileno(), 1)
        os.dup2(out.fileno(), 2)
        out.close()
        sys.argv = list(check)
        # As runpy would run it, without the modules runpy brings.
        code = compile(CHECKER.read_bytes(), str(CHECKER), "exec")
        exec(code, {"__name__": "__main__", "__file__": str(CHECKER),  # noqa: S102
                    "__builtins__": __builtins__})
        status = 0
    except SystemExit as end:
        status = end.code if isinstance(end.code, int) else 1
    except BaseException:  # noqa: B036: the fork must not go on as report.py
        import traceback
        traceback.print_exc()
    finally:
        try:
            sys.stdout.flush()
            sys.stderr.flush()
        finally:
            os._exit(status)


def main(argv):
    if len(argv) < 2:
        print("usage: report.py REPORT CHECK...", file=sys.stderr)
        return 2
    report, check = argv[0], argv[1:]
    error = outcomes.by_word("error").status
    # A report's run ends as on TERM when what started it ends, KILL too:
    # CTest, as the demo's supervisor dies.
    with_parent = bounded.with_parent(signal.SIGTERM)
    try:
        os.makedirs(os.path.dirname(os.path.abspath(report)), exist_ok=True)
        with open(report, "wb") as out:
            # The check runs in this tool's process group, where a signal to
            # the group reaches it at once; one to this tool alone is passed
            # on.
            pid, wait = start(check, out)

            def pass_on(signum, _frame):
                os.kill(pid, signal.SIGTERM if signum != signal.SIGINT else signum)
            for signum in bounded.STOPS:
                signal.signal(signum, pass_on)
            with_parent()
            status = wait()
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
