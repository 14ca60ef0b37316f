"""What proved a check: lines(ask(field, folder)) gives a line for each
tool of FIELD, a prover row's versions column (split by commas: TOOL FLAG... to
ask TOOL its version, TOOL alone for one that has no flag for it, TOOL -
for one that is not asked; - for none):
  version: TOOL: LINE; Debian package PACKAGE VERSION
LINE is the first line that the tool writes when asked, cut short; the
package, from dpkg, is the one the tool's file comes from, which names
the build that LINE may hide. Each tool is asked in FOLDER, a folder of
its own that goes once it has answered, with a HOME there, so that it
writes nothing of the user's.
"""

import os
import shutil
import subprocess

import bounded

WIDTH = 72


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


def ask(field, folder):
    """Each tool of FIELD asked its version, in FOLDER: (tool, its file or
    None, its line)."""
    tools = []
    for part in field.split(","):
        words = part.split()
        if words and words[0] != "-":
            tools.append((words[0], words[1:]))
    told = []
    for tool, flags in tools:
        file = tool if tool.startswith("/") else shutil.which(tool)
        if not file or not os.path.exists(file):
            told.append((tool, None, f"version: {tool}: not installed"))
            continue
        line = _asked(tool, flags, folder)
        if os.path.isdir(file):
            line = "the folder its parts are built from"
        elif not os.access(file, os.X_OK):
            line = "a file it builds with"
        told.append((tool, file, line))
    return told


def lines(told):
    """The report's lines of what ask told, each with its package."""
    packages = _packages(sorted({file for _tool, file, _line in told if file}))
    return [line if file is None else f"version: {tool}: {line}{packages[file]}"
            for tool, file, line in told]
