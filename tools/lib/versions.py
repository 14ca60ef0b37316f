"""What proved a check: lines(ask(field, folder, kept), kept) gives a
line for each tool of FIELD, a prover row's versions column (split by
commas: TOOL FLAG... to ask TOOL its version, TOOL alone for one that has
no flag for it, TOOL - for one that is not asked; - for none):
  version: TOOL: LINE; Debian package PACKAGE VERSION
LINE is the first line that the tool writes when asked, cut short; the
package, from dpkg, is the one the tool's file comes from, which names
the build that LINE may hide. Each tool is asked in FOLDER, a folder of
its own that goes once it has answered, with a HOME there, so that it
writes nothing of the user's.

What a tool answered, and its package, are kept in a folder KEPT (the
prover cache's versions/), a file a tool, and not asked again while the
tool's file and dpkg's database are as they were: the demo's checks ask
the same tools over and over.
"""

import json
import os
import shutil
import subprocess
import zlib

import bounded

WIDTH = 72
DPKG = "/var/lib/dpkg/status"


class Told:
    """What a tool of a field told: its file (None where it is not
    there), its line, and its package's words where they were kept."""

    def __init__(self, tool, file, line, package=None, key=None):
        self.tool, self.file, self.line, self.package, self.key = tool, file, line, package, key


def _key(tool, flags, file):
    """What a tool's answer is kept by: the tool as asked, its file as it
    is, and dpkg's database as it is."""
    parts = [tool, flags, os.path.realpath(file)]
    for path in (file, DPKG):
        try:
            stat = os.stat(path)
            parts += [stat.st_dev, stat.st_ino, stat.st_size, stat.st_mtime_ns, stat.st_ctime_ns]
        except OSError:
            parts.append(None)
    return json.dumps(parts)


def _file(key):
    """The file's name: two keys may share one, and the file says whose it is."""
    return f"{zlib.crc32(key.encode()):08x}"


def _kept(kept, key):
    try:
        with open(os.path.join(kept, _file(key)), encoding="utf-8") as file:
            whose, line, package = json.load(file)
    except (OSError, ValueError, TypeError):
        return None
    # One that is not as _keep writes it, or another key's, is asked again.
    if whose == key and isinstance(line, str) and isinstance(package, str):
        return line, package
    return None


def _keep(kept, key, line, package):
    """Kept by a new file renamed into place, so that a check that reads
    it meanwhile finds it whole or not at all; a folder that cannot take
    it keeps nothing."""
    new = os.path.join(kept, f".{_file(key)}.{os.getpid()}")
    try:
        os.makedirs(kept, exist_ok=True)
        with open(new, "w", encoding="utf-8") as file:
            json.dump([key, line, package], file)
        os.replace(new, os.path.join(kept, _file(key)))
    except OSError:
        try:
            os.unlink(new)
        except OSError:
            pass


def _asked(tool, flags, folder):
    if not flags:
        return "it gives no version"
    if flags == ["-"]:
        return "not asked: PROVER_VERSIONS names the command that asks it"
    home = os.path.join(folder, "home")
    os.makedirs(home, exist_ok=True)
    said = os.path.join(folder, "version")
    try:
        with open(said, "wb") as out:
            bounded.run([tool, *flags], 10, stdout=out, stderr=subprocess.STDOUT, cwd=folder,
                        env={**os.environ, "HOME": home})
        with open(said, "rb") as out:
            text = out.read(1 << 20).decode("utf-8", "replace")
    except OSError:
        text = ""
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    line = next((line.strip() for line in text.splitlines() if line.strip()), "")
    return line[:WIDTH] if line else "it wrote no version"


def _packages(files):
    """The Debian package of each file of FILES, where dpkg has one: it
    names a file by the path it was installed as, which a merged /usr may
    have moved, so each is asked by its path, its link's target and both
    without /usr. Two questions of dpkg, whatever the number of files."""
    asked = {}
    for file in files:
        real = os.path.realpath(file)
        names = []
        for name in (real, real.removeprefix("/usr"), file, file.removeprefix("/usr")):
            if name and name not in names:
                names.append(name)
        asked[file] = names
    every = sorted({name for names in asked.values() for name in names})
    found = {}
    if every:
        done = subprocess.run(["dpkg-query", "-S", *every], capture_output=True, text=True,
                              timeout=60, check=False)
        for line in done.stdout.splitlines():
            packages, _, path = line.partition(": ")
            if path.startswith("/") and path not in found:
                found[path] = packages.split(",")[0].split(":")[0].strip()
    packages = {file: next((found[n] for n in names if n in found), "")
                for file, names in asked.items()}
    versions = {}
    named = sorted({p for p in packages.values() if p})
    if named:
        done = subprocess.run(["dpkg-query", "-W", "-f=${Package} ${Version}\n", *named],
                              capture_output=True, text=True, timeout=60, check=False)
        for line in done.stdout.splitlines():
            package, _, version = line.partition(" ")
            versions[package] = version
    return {file: f"; Debian package {package} {versions.get(package, '')}" if package
            else "; from no Debian package" for file, package in packages.items()}


def ask(field, folder, kept):
    """Each tool of FIELD asked its version, in FOLDER, or its answer read
    from KEPT: a Told each."""
    tools = []
    for part in field.split(","):
        words = part.split()
        if words and words[0] != "-":
            tools.append((words[0], words[1:]))
    told = []
    for tool, flags in tools:
        file = tool if tool.startswith("/") else shutil.which(tool)
        if not file or not os.path.exists(file):
            told.append(Told(tool, None, f"version: {tool}: not installed"))
            continue
        key = _key(tool, flags, file)
        answer = _kept(kept, key)
        if answer:
            told.append(Told(tool, file, *answer))
            continue
        if os.path.isdir(file):
            line = "the folder its parts are built from"
        elif not os.access(file, os.X_OK):
            line = "a file it builds with"
        else:
            line = _asked(tool, flags, folder)
        told.append(Told(tool, file, line, key=key))
    return told


def lines(told, kept):
    """The report's lines of what ask told, each with its package; what
    was asked anew is kept in KEPT."""
    packages = _packages(sorted({each.file for each in told if each.file and each.key}))
    shown = []
    for each in told:
        if each.file is None:
            shown.append(each.line)
            continue
        if each.key:
            each.package = packages[each.file]
            _keep(kept, each.key, each.line, each.package)
        shown.append(f"version: {each.tool}: {each.line}{each.package}")
    return shown
