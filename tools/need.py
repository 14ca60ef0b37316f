#!/usr/bin/python3 -B
"""Usage: need.py TOOL...
       need.py --package TOOL
       need.py --missing WHAT
Returns 0 when every TOOL is there: a command on PATH, or a file given by
its absolute path. Otherwise it names the first one missing, with its
Debian package from tools/tools, in the line
  skipped: TOOL is not installed (Debian package PACKAGE)
and returns 77, which the tests pass on so that CTest shows a skip; with
CI=true, where every package is installed, the line says so instead and
the status is 1. --missing WHAT applies that rule to a WHAT of the
caller's. With --package, it prints TOOL's package, whether TOOL is there
or not; where no row of tools/tools has it, it says so on standard error,
and the status is 1. The rule is tools/lib/packages.py's.
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "lib"))
import packages  # noqa: E402

sys.exit(packages.main(sys.argv[1:]))
