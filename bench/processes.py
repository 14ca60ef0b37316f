#!/usr/bin/python3 -SB
"""Usage: bench/processes.py TRACE

Counts the programs that a run started, from TRACE, what
  strace -f -qq --decode-pids=pidns -e signal=none \
    -e trace=execve,clone,clone3,fork,vfork -e status=successful -o TRACE COMMAND...
wrote: every successful execve, split into those of the demo's rows (a
test that CTest started, and all that it started) and the rest (the build,
the demo's own work, CTest), each with its most started programs.
"""

import collections
import re
import sys

LINE = re.compile(r"^(\d+) +(execve|clone3?|v?fork)\((.*)\) += (\d+)")
# A child in a PID namespace of its own (bubblewrap's) by its number in
# strace's.
IN_STRACE = re.compile(r"/\* (\d+) in strace's PID NS \*/")


def main(argv):
    if len(argv) != 1:
        print(__doc__.splitlines()[0], file=sys.stderr)
        return 2
    parent = {}
    programs = {}  # pid -> the programs it was, in order
    execs = []
    ctest = set()
    with open(argv[0], encoding="utf-8", errors="replace") as trace:
        for line in trace:
            found = LINE.match(line)
            if not found:
                continue
            pid, call, args, result = found.groups()
            if call == "execve":
                name = args.split('"')[1].rsplit("/", 1)[-1]
                programs.setdefault(pid, []).append(name)
                execs.append((pid, name))
                if name == "ctest":
                    ctest.add(pid)
            elif result != "0":
                outer = IN_STRACE.search(line[found.end():])
                parent[outer.group(1) if outer else result] = pid

    def in_row(pid):
        # A row is a child of CTest's, once it is no longer CTest.
        while pid in parent:
            up = parent[pid]
            if up in ctest and programs.get(pid, ["ctest"])[-1] != "ctest":
                return True
            pid = up
        return False

    parts = {"rows": collections.Counter(), "the rest": collections.Counter()}
    for pid, name in execs:
        parts["rows" if in_row(pid) else "the rest"][name] += 1
    print(f"{len(execs)} programs started")
    for part, counted in parts.items():
        top = ", ".join(f"{name} {n}" for name, n in counted.most_common(12))
        print(f"  {part}: {sum(counted.values())} ({top})")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
