"""The prover table (provers/provers, or a table of stand-ins): its rows,
checked, with the rows of {arch} made for each CPU of cmake/cpus.

A row whose name holds {arch} stands for a prover of each CPU of
cmake/cpus but the build machine's (the one dpkg is for), and is made
once for each, in the order of cmake/cpus, with these in its fields:
  {arch}   the CPU as Debian names it
  {qemu}   the qemu-user program of its row
  {type}   its GNU type, as dpkg-architecture gives it
  {gcc}    the Debian package of its gcc: its row's g++ package, named gcc
  {links}  what its row says its static programs are linked with, or
           nothing for -
Without dpkg-architecture the GNU type is not known: such a prover then
compiles with dpkg-architecture itself and names its package, so that its
checks are skipped as not installed until it is.
"""

import pathlib
import re
import shutil
import subprocess
import sys

import table

SOURCE = pathlib.Path(__file__).resolve().parents[2]
CPUS = SOURCE / "cmake" / "cpus"
TABLE = SOURCE / "provers" / "provers"
COLUMNS = ["name", "language", "packages", "setup", "compile", "run", "compare", "versions"]
# A name becomes a test's name and a file's: plain, and never an option
# or a hidden file.
PLAIN = re.compile(r"[A-Za-z0-9_+][A-Za-z0-9._+-]*")


def native_cpu():
    """The CPU that dpkg is for, or "" without dpkg."""
    try:
        done = subprocess.run(["dpkg", "--print-architecture"], capture_output=True,
                              text=True, timeout=60, check=False)
    except (OSError, subprocess.TimeoutExpired):
        return ""
    return done.stdout.strip() if done.returncode == 0 else ""


def gnu_type(arch):
    """ARCH's GNU type by dpkg-architecture, or "" where it knows none. It
    warns that the C compiler is for another CPU: so it is."""
    done = subprocess.run(["dpkg-architecture", "-a", arch, "-qDEB_HOST_GNU_TYPE"],
                          capture_output=True, text=True, timeout=120, check=False)
    return done.stdout.strip() if done.returncode == 0 else ""


def cross_cpus(native=None):
    """The rows of cmake/cpus but the build machine's."""
    native = native_cpu() if native is None else native
    return [row for row in table.read(CPUS) if row.arch != native]


def check(row):
    """Refuses a row that breaks a rule of the prover table."""
    name = row.name
    where = f"{row.table_file}:{row.table_line}"
    if ";" in name:
        raise table.TableError(f"{where}: a prover's name holds no ;: {name}")
    if not PLAIN.fullmatch(name.replace("{arch}", "arch")):
        raise table.TableError(
            f"{where}: a prover's name is letters, digits, ., _, + and -, "
            f"not first a - or a .: {name}")
    if row.language not in ("c", "pascal") or row.compare not in ("exact", "lf"):
        raise table.TableError(
            f"{where}: {name}: the language is c or pascal, the comparison exact or lf")


def rows(path=TABLE, name=None, gnu_types=True):
    """The checked rows of the prover table PATH; with NAME, the list of its
    one row (a TableError where there is none, naming those there are).
    Only NAME's CPU is asked its GNU type then; with GNU_TYPES false, none
    is, and {type} stays in the fields: each asking starts dpkg-architecture,
    a Perl program, which starts gcc."""
    given = table.read(path)
    if given and list(given[0].fields) != COLUMNS:
        raise table.TableError(
            f"{path}: the columns are {' | '.join(COLUMNS)}, not "
            f"{' | '.join(given[0].fields)}")
    for row in given:
        check(row)
    templates = [row for row in given if "{arch}" in row.name]
    # A NAME that no CPU's row can be is its own row, and which CPU this
    # machine is matters not: dpkg is not asked.
    every_cpu = table.read(CPUS) if templates and name is not None else []
    if name is not None and not any(t.name.replace("{arch}", cpu.arch) == name
                                    for t in templates for cpu in every_cpu):
        found = [row for row in given if row.name == name]
        if found:
            return found
    cpus = cross_cpus() if templates else []
    asked = [cpu.arch for cpu in cpus
             if name is None or any(t.name.replace("{arch}", cpu.arch) == name
                                    for t in templates)]
    types = {}
    dpkg_dev = ""
    if asked and not gnu_types and shutil.which("dpkg-architecture"):
        types = {arch: "{type}" for arch in asked}
    elif asked and shutil.which("dpkg-architecture"):
        import concurrent.futures
        with concurrent.futures.ThreadPoolExecutor(16) as pool:
            types = dict(zip(asked, pool.map(gnu_type, asked)))
        for arch, found in types.items():
            if not found:
                raise table.TableError(
                    f"{CPUS}: {arch}: a CPU that dpkg-architecture does not know: an "
                    f"arch is a CPU as Debian names it, one that dpkg-architecture -L lists")
    elif asked:
        import packages
        dpkg_dev = packages.package_of("dpkg-architecture")
    made = []
    for row in given:
        if "{arch}" not in row.name:
            new = [row]
        else:
            new = [for_cpu(row, cpu, types.get(cpu.arch), dpkg_dev) for cpu in cpus]
        for one in new:
            if any(other.name == one.name for other in made):
                raise table.TableError(
                    f"{path}: a second prover {one.name}, made for a CPU of cmake/cpus")
            made.append(one)
    if name is None:
        return made
    found = [row for row in made if row.name == name]
    if not found:
        raise table.TableError(
            f"no prover {name} in {path}, which has: {' '.join(r.name for r in made)}")
    return found


def for_cpu(row, cpu, type_, dpkg_dev):
    """ROW, a row of {arch}, made for CPU."""
    if not type_ and not dpkg_dev:
        # Not asked: a name, and no more.
        return row.replace(name=row.name.replace("{arch}", cpu.arch))
    fields = dict(row.fields)
    if not type_:
        fields["packages"] += " " + dpkg_dev
        fields["compile"] = "dpkg-architecture -a {arch} -qDEB_HOST_GNU_TYPE"
        fields["versions"] = "dpkg-architecture"
    gcc = re.sub(r"^g\+\+", "gcc", cpu.compiler)
    links = "" if cpu.links == "-" else cpu.links
    values = {"{arch}": cpu.arch, "{qemu}": cpu.qemu, "{type}": type_ or "",
              "{gcc}": gcc, "{links}": links}
    for column, value in fields.items():
        for key, part in values.items():
            value = value.replace(key, part)
        # A field that ended in one that is empty ends where its words do.
        fields[column] = value.strip()
    return table.Row(fields, row.table_file, row.table_line)


def main(argv):
    """provers.py TABLE [NAME]: prints the rows of TABLE, or NAME's, a row a
    line, its fields joined by |; a table that breaks a rule is said on
    standard error, status 1."""
    if len(argv) not in (1, 2):
        print("usage: provers.py TABLE [NAME]", file=sys.stderr)
        return 2
    try:
        made = rows(argv[0], argv[1] if len(argv) == 2 else None)
    except table.TableError as error:
        print(error, file=sys.stderr)
        return 1
    for row in made:
        print("|".join(row.fields.values()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
