"""The record of a run of the demo, OUT/record.json: when and on what it
ran, and for each row (a check) the text (its name and SHA-256), the
prover, the versions that its report names, the outcome, what its report
says first ("said": for the checker's error, what failed) and the seconds
of the row's own work (its compile and run, no wait).

It is plain JSON, one key a line, keys in order, as bench/record.json has
it, so that two records compare with diff.
"""

import hashlib
import json
import os
import time

# An array goes on one line where it fits in this many columns.
MARGIN = 74


def _one_line(values):
    if any(isinstance(v, (dict, list)) and v for v in values):
        return False
    if len(values) * 3 >= MARGIN:
        return False
    return 4 + (len(values) - 1) * 2 + sum(len(_dump(v, "")) for v in values) < MARGIN


def _dump(value, indent):
    inner = indent + "  "
    if isinstance(value, dict):
        if not value:
            return "{}"
        members = [f"\n{inner}{json.dumps(key)} : {_dump(value[key], inner)}"
                   for key in sorted(value)]
        return "{" + ",".join(members) + f"\n{indent}}}"
    if isinstance(value, list):
        if not value:
            return "[]"
        if _one_line(value):
            return "[ " + ", ".join(_dump(v, inner) for v in value) + " ]"
        items = [f"\n{inner}{_dump(v, inner)}" for v in value]
        return f"\n{indent}[" + ",".join(items) + f"\n{indent}]"
    return json.dumps(value)


def dumps(record):
    return _dump(record, "") + "\n"


def cpu():
    """The CPU, as "N core MODEL"."""
    model = ""
    try:
        with open("/proc/cpuinfo", encoding="utf-8", errors="replace") as info:
            for line in info:
                if line.startswith("model name"):
                    model = line.partition(":")[2].strip()
                    break
    except OSError:
        pass
    return f"{os.cpu_count()} core {model}".strip()


def begin():
    system = os.uname()
    return {"date": time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime()),
            "system": f"{system.sysname} {system.release}", "cpu": cpu(),
            "cores": os.cpu_count(), "rows": []}


def lines_of(report, word):
    """The lines of REPORT that start with WORD and ": ", without it."""
    head = word + ": "
    return [line[len(head):] for line in report.splitlines() if line.startswith(head)]


def seconds(report):
    """The seconds of the compile and of the run, added up, as the report's
    time line gives them, to the hundredth, as a string (a JSON number
    would be read back as a binary fraction); None where the check never
    got to them."""
    for line in lines_of(report, "time"):
        parts = line.split(", ")
        hundredths = 0
        for part, word in zip(parts, ("compile", "run")):
            words = part.split(" ")
            if len(words) != 3 or words[0] != word or words[2] != "s":
                return None
            whole, dot, fraction = words[1].partition(".")
            if not whole.isdigit() or (dot and not fraction.isdigit()):
                return None
            hundredths += int(whole) * 100 + int((fraction + "00")[:2])
        if len(parts) > 2:
            return None
        return f"{hundredths // 100}.{hundredths % 100:02d}"
    return None


def row(text_file, prover, report, outcome):
    with open(text_file, "rb") as text:
        sha256 = hashlib.sha256(text.read()).hexdigest()
    return {"text": os.path.basename(text_file), "sha256": sha256, "prover": prover,
            "outcome": outcome, "said": report.split("\n", 1)[0],
            "versions": lines_of(report, "version"), "seconds": seconds(report)}


def write(record, path):
    """Writes RECORD to PATH whole: a new file beside it, renamed."""
    new = f"{path}.new"
    with open(new, "w", encoding="utf-8") as file:
        file.write(dumps(record))
    os.replace(new, path)
