"""The one way a step of a check (a set-up, a compile, a run) is run: in
a sandbox of bubblewrap's, bounded (bounded.py).

What a step sees:
  - the system, read-only: /usr, /etc, /opt and the links of /bin, /lib
    and such, and each folder of PATH elsewhere; nothing of the users'
    (/home, /root, /srv, /mnt, /var and the rest are not there);
  - a /tmp, a /dev and a /proc of its own, and no network;
  - of the source tree, provers/ and tools/ alone, read-only;
  - its own folder, the check's, writable, and nothing else of WORK's
    folder: the other checks, their reports, EXPECTED are not there;
  - the prover cache and wine's prefix, to a prover with a set-up:
    writable to the set-up; to a compile or a run a copy-on-write layer
    of its own, which ends with it, so that no row changes them under
    another and a crash leaves them whole. A prover with no set-up uses
    neither, and is given neither.
A folder whose path some tool cannot take (not plain, below) is seen by a
plain one in /tmp. Every process of a step lives in a PID namespace of
its own, which the kernel ends with the step, whatever it started, in
whatever session; and the step ends with the checker, even one killed by
KILL (bubblewrap's --die-with-parent).
"""

import collections
import os
import re
import resource
import shutil

import bounded

SYSTEM = ["usr", "etc", "opt", "bin", "sbin", "lib", "lib32", "lib64", "libx32"]
# DOSBox overflows a buffer on a long path, Free Pascal reads a glob's
# characters in a unit path and loses an apostrophe in an object's name,
# wine cannot open a long working folder.
PLAIN = re.compile(r"/[A-Za-z0-9/._+ -]*")
LONGEST = 120
# A command of the table is run by sh -c; one of plain words and no word
# of the shell's is the same run as those words, and is started so, with
# no shell: a check starts several.
WORDS = re.compile(r"[A-Za-z0-9_./+,:@%=-]+(?: +[A-Za-z0-9_./+,:@%=-]+)*")
SHELL_WORDS = set("""! { } . : [ alias break case cd command continue echo eval exec exit export
false for getopts hash if kill local printf pwd read readonly return set shift test times
trap true type ulimit umask unalias unset until wait while""".split())
ASSIGNMENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*=")


class Unavailable(Exception):
    """No sandbox can be made here: the message says why and what to do."""


def plain(path):
    """Whether every prover here takes PATH as it is."""
    return bool(PLAIN.fullmatch(path)) and len(path) <= LONGEST


class Folders(collections.namedtuple("Folders", "work source cache prefix shared",
                                     defaults=(True,))):
    """The folders of a check, by their paths outside; seen() gives the
    path a step sees each by. SHARED: whether the step is given the cache
    and the prefix: a set-up makes them, and a prover with none uses
    neither."""

    __slots__ = ()

    def seen(self, name):
        path = getattr(self, name)
        return path if plain(path) else f"/tmp/{name}"


def _ancestor(parent, path):
    return path == parent or path.startswith(parent.rstrip("/") + "/")


def arguments(kind, folders, folder, hidden=()):
    """bwrap's arguments for a step of KIND (setup, compile or run) that
    works in FOLDER, a folder of folders.work; the files HIDDEN (the text,
    EXPECTED) are empty to it, wherever they are."""
    args = ["bwrap", "--unshare-pid", "--unshare-net", "--unshare-ipc", "--unshare-uts",
            "--die-with-parent", "--new-session"]
    for name in SYSTEM:
        top = "/" + name
        if os.path.islink(top):
            args += ["--symlink", os.readlink(top), top]
        elif os.path.isdir(top):
            args += ["--ro-bind", top, top]
    # /tmp is its own before anything is bound there: a folder of PATH's
    # or a work folder in the user's /tmp lies on top of it.
    args += ["--dev", "/dev", "--proc", "/proc", "--tmpfs", "/tmp"]
    shown = [top for top in ("/" + name for name in SYSTEM) if os.path.isdir(top)]
    # A folder of PATH's elsewhere, but none of the source tree's, of
    # WORK's folder's, or one that holds a hidden file.
    private = [folders.source, os.path.dirname(folders.work)]
    for entry in os.environ.get("PATH", "").split(":"):
        real = os.path.realpath(entry) if entry.startswith("/") else ""
        if (real and os.path.isdir(real) and not any(_ancestor(s, real) for s in shown)
                and not any(_ancestor(p, real) or _ancestor(real, p) for p in private)
                and not any(_ancestor(real, os.path.realpath(h)) for h in hidden)):
            args += ["--ro-bind", real, real]
            shown.append(real)
    source = folders.seen("source")
    for part in ("provers", "tools"):
        args += ["--ro-bind", os.path.join(folders.source, part), os.path.join(source, part)]
    for name in ("cache", "prefix") if folders.shared else ():
        path = getattr(folders, name)
        if not os.path.isdir(path):
            continue
        if kind == "setup":
            args += ["--bind", path, folders.seen(name)]
        else:
            args += ["--overlay-src", path, "--tmp-overlay", folders.seen(name)]
    inside = folders.seen("work") + folder[len(folders.work):]
    args += ["--bind", folder, inside, "--chdir", inside]
    for path in hidden:
        real = os.path.realpath(path)
        if any(_ancestor(s, real) for s in shown):
            args += ["--ro-bind", "/dev/null", real]
        for part in ("provers", "tools"):
            top = os.path.join(os.path.realpath(folders.source), part)
            if _ancestor(top, real):
                args += ["--ro-bind", "/dev/null", os.path.join(source, part) + real[len(top):]]
    return args


def environment(folders, base=None):
    """What a step is given: the caller's environment but CI (a runner
    only reports what is missing: CI is judged by the checker), with the
    runners and the tools on PATH, and the folders as the step sees them."""
    env = dict(os.environ if base is None else base)
    env.pop("CI", None)
    source = folders.seen("source")
    env.update(
        PATH=f"{source}/provers:{source}/tools:{env.get('PATH', '/usr/bin:/bin')}",
        SOURCE_DIR=source,
        PROVER_CACHE=folders.seen("cache"),
        PROVER_WINEPREFIX=folders.seen("prefix"),
        TMPDIR="/tmp",
        HOME="/tmp",
    )
    return env


def command_line(command):
    """What runs COMMAND: its words, where sh would make just those of it,
    or sh -c COMMAND."""
    words = command.split()
    if (WORDS.fullmatch(command.strip()) and words[0] not in SHELL_WORDS
            and not ASSIGNMENT.match(words[0])):
        return words
    return ["sh", "-c", command]


def _file_limit(size):
    """Each file that the step writes is at most SIZE bytes."""
    def limit():
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
    return limit


def step(kind, command, folders, folder, limit, stdout, stderr, env=None, hidden=(),
         file_size=None):
    """Runs COMMAND (as sh -c would) as a step of KIND in FOLDER, bounded by LIMIT
    seconds, its streams STDOUT and STDERR (open files), its files at most
    FILE_SIZE bytes each where given. Returns bounded.Result; Unavailable
    where bubblewrap made no sandbox."""
    if shutil.which("bwrap") is None:
        raise Unavailable(
            "bubblewrap is not installed, and each step runs in its sandbox: "
            "install the Debian package bubblewrap")
    read, write = os.pipe()
    args = arguments(kind, folders, folder, hidden)
    args += ["--json-status-fd", str(write), *command_line(command)]
    try:
        result = bounded.run(args, limit, stdout=stdout, stderr=stderr,
                             env=environment(folders, env), pass_fds=(write,),
                             preexec_fn=_file_limit(file_size) if file_size else None)
    finally:
        os.close(write)
        with os.fdopen(read, "rb") as status:
            told = status.read()
    if b'"child-pid"' not in told and not result.timed_out:
        raise Unavailable(_why(stderr))
    return result


def _why(log):
    """What bwrap said, from the end of the step's log."""
    said = ""
    try:
        log.flush()
        with open(log.name, "rb") as again:
            lines = again.read()[-4096:].decode("utf-8", "replace").splitlines()
        said = next((line for line in reversed(lines) if line.startswith("bwrap:")), "")
    except (OSError, AttributeError):
        pass
    return (f"bubblewrap cannot make the sandbox of a step ({said or 'it said nothing'}): "
            "each step runs in one; where user namespaces are off, allow them "
            "(sysctl kernel.unprivileged_userns_clone=1 and user.max_user_namespaces "
            "above 0), or run the check as root")
