#!/usr/bin/python3 -B
"""Usage: debian-packages.py [provers|tools|base|here]
Prints the Debian packages that the provers (provers/provers), the builds
and the tests (tools/tools, and the compilers of cmake/cpus) need, or
those of one kind, on one line:
  apt-get install $(tools/debian-packages.py)
base: those of the tools without which the build cannot configure and
the tests cannot build; every other test and prover then skips.
here: all but what only the other CPUs need, those of cmake/cpus but the
build machine's (the one dpkg is for): their compilers, their emulators,
and the provers whose programs run under one of those emulators. A
package that a row of this machine's needs too stays.
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "lib"))
import packages  # noqa: E402
import table  # noqa: E402

if len(sys.argv) > 2 or (len(sys.argv) == 2 and sys.argv[1] not in packages.KINDS[1:]):
    print("usage: debian-packages.py [provers|tools|base|here]", file=sys.stderr)
    sys.exit(2)
try:
    print(" ".join(packages.to_install(sys.argv[1] if len(sys.argv) == 2 else "all")))
except table.TableError as error:
    print(f"error: {error}", file=sys.stderr)
    sys.exit(1)
