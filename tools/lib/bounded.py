"""The one way the tools here run a command that they must be able to
stop, and stop it; and the one place that sets up the signals.

A command runs in a session and process group of its own. At its limit,
or when the tool is stopped (INT, TERM, HUP), the group is sent TERM, and
KILL a grace period later; once the command has ended, what it left in
its group is ended too. What leaves the group (a daemon in a session of
its own) only a PID namespace ends: the steps of a check run in one
(sandbox.py), and the kernel ends all of it with the step.
"""

import collections
import os
import re
import select
import signal
import subprocess
import time

# Ctrl-C, TERM and HUP, and the status that each ends a tool with.
STOPS = {signal.SIGINT: 130, signal.SIGTERM: 143, signal.SIGHUP: 129}


class Stopped(Exception):
    """A signal of STOPS came: every step ends, and the tool says so."""

    def __init__(self, signum):
        super().__init__(signal.Signals(signum).name)
        self.signum = signum
        self.status = STOPS[signum]


class SettingError(Exception):
    """A setting that is no number of seconds, and such: told before
    anything runs."""


def _raise_stopped(signum, _frame):
    # Once is enough: a second signal while the steps end is not a second
    # stop.
    for each in STOPS:
        signal.signal(each, signal.SIG_IGN)
    raise Stopped(signum)


def on_signals():
    """Turns INT, TERM and HUP into Stopped, and lets SIGPIPE end a write
    as an error (Python's default), in the one tool that calls it."""
    for signum in STOPS:
        signal.signal(signum, _raise_stopped)


PR_SET_PDEATHSIG = 1


def with_parent(signum, parent=None):
    """A function that has the kernel send this process, or the child it
    is run in before its program starts (a preexec_fn), SIGNUM when the
    parent PARENT (by default this process's parent now) ends, however it
    ends: a tool killed by KILL runs no handler that could stop what it
    started. Where PARENT has ended already, SIGNUM comes at once. It is
    made before a fork: the child only calls it."""
    import ctypes
    prctl = ctypes.CDLL(None, use_errno=True).prctl
    parent = os.getppid() if parent is None else parent

    def arrange():
        if prctl(PR_SET_PDEATHSIG, int(signum)) == 0 and os.getppid() != parent:
            os.kill(os.getpid(), signum)
    return arrange


def seconds(name, value):
    """VALUE, the setting NAME, as a number of seconds above 0 and below a
    million; a SettingError on one line otherwise."""
    if re.fullmatch(r"[0-9]+(\.[0-9]*)?|\.[0-9]+", value or "") and 0 < float(value) < 1e6:
        return float(value)
    shown = (value or "").replace("\n", "\\n")
    raise SettingError(f"{name}={shown}: a number of seconds above 0 and below a million")


def grace():
    return seconds("COUPLET_GRACE", os.environ.get("COUPLET_GRACE", "5"))


# The status is the exit status, or 128 + the signal that ended it.
Result = collections.namedtuple("Result", "status timed_out seconds")


def _group_ended(group, deadline):
    """Whether GROUP has no process left by DEADLINE (one that has ended
    and is not reaped yet still counts)."""
    while True:
        try:
            os.killpg(group, 0)
        except ProcessLookupError:
            return True
        except PermissionError:
            pass
        if time.monotonic() >= deadline:
            return False
        time.sleep(0.05)


def _wait(process, limit):
    """Waits for PROCESS, LIMIT seconds at most (None: no limit); raises
    subprocess.TimeoutExpired at the limit. Woken by the end itself,
    through a descriptor of the process: Popen's own wait with a limit
    looks every 50 ms, and a check of 20 ms steps would lose most of its
    time so."""
    if limit is None:
        return process.wait()
    try:
        ended = os.pidfd_open(process.pid)
    except OSError:
        return process.wait(timeout=limit)
    try:
        poll = select.poll()
        poll.register(ended, select.POLLIN)
        deadline = time.monotonic() + limit
        while not poll.poll(max(0.0, deadline - time.monotonic()) * 1000):
            if time.monotonic() >= deadline:
                raise subprocess.TimeoutExpired(process.args, limit)
    finally:
        os.close(ended)
    return process.wait()


def _end_group(process, wait_first):
    """TERM to PROCESS's group, KILL a grace period later to what is left
    of it; wait for it. The leader may end first (CTest ends at once on
    TERM, and leaves its tests to end as they do): the group is waited
    for, so that each may say how it ended."""
    deadline = time.monotonic() + wait_first
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    try:
        _wait(process, wait_first)
    except subprocess.TimeoutExpired:
        pass
    _group_ended(process.pid, deadline)
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()


def run(argv, limit=None, **options):
    """Runs ARGV (subprocess.Popen's OPTIONS: stdin, stdout, stderr, cwd,
    env, pass_fds) bounded by LIMIT seconds (None: no limit). Its standard
    input is /dev/null unless given. Returns a Result; a Stopped that
    comes meanwhile ends the command first, then goes on."""
    options.setdefault("stdin", subprocess.DEVNULL)
    began = time.monotonic()
    process = subprocess.Popen(argv, start_new_session=True, **options)
    timed_out = False
    try:
        try:
            _wait(process, limit)
        except subprocess.TimeoutExpired:
            timed_out = True
            _end_group(process, grace())
    except Stopped:
        _end_group(process, grace())
        raise
    # What it left in its group goes with it.
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except (ProcessLookupError, PermissionError):
        pass
    status = process.returncode
    status = 128 - status if status < 0 else status
    return Result(status, timed_out, time.monotonic() - began)
