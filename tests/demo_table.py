#!/usr/bin/python3 -SB
"""The demo's table as a reader sees it, read back by its columns: the
header names the prover, the texts and "proved by", the line of dashes
under it gives each column's place.

  demo_table.py readme SAMPLE OUTPUT RECORD
      the README's sample of the demo's output, SAMPLE, is the table of
      the run that RECORD (bench/record.json) records, laid out as the
      demo lays it out, each of its cells that the demo's OUTPUT here has
      too the same, and its last lines the demo's, with the folder and
      the count of rows its own
"""

import json
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tools" / "lib"))
import results  # noqa: E402


class Table:
    """A demo's table: its texts, and for each prover its cells and what
    proved it, in order; the lines before and after it."""

    def __init__(self, lines):
        starts = [k for k, line in enumerate(lines) if line.startswith("prover  ")]
        if not starts or starts[0] + 1 >= len(lines):
            raise ValueError("no table: no line that starts with \"prover\"")
        top = starts[0]
        rule = lines[top + 1]
        spans = [m.span() for m in re.finditer(r"-+", rule)]
        header = lines[top]
        names = [header[a:b if k + 1 < len(spans) else None].strip()
                 for k, (a, b) in enumerate(spans)]
        if len(names) < 3 or names[0] != "prover" or names[-1] != "proved by":
            raise ValueError(f"not the header of a table: {header}")
        self.texts = names[1:-1]
        self.rows = []  # (prover, {text: cell}, proved by)
        end = top + 2
        while end < len(lines) and lines[end]:
            line = lines[end]
            cells = [line[a:spans[k + 1][0]].strip() for k, (a, _) in enumerate(spans[:-1])]
            self.rows.append((cells[0], dict(zip(self.texts, cells[1:])),
                              line[spans[-1][0]:].strip()))
            end += 1
        self.lines = lines[top:end]
        self.after = lines[end + 1:] if end < len(lines) else []

    def checks(self):
        """TEXT PROVER OUTCOME of each cell that is not blank."""
        return [(text, prover, cell) for prover, cells, _ in self.rows
                for text, cell in cells.items() if cell]

    def cell(self, prover, text):
        for name, cells, _ in self.rows:
            if name == prover:
                return cells.get(text)
        return None


def tail(lines):
    """The last lines, with the folder of the source and the count of rows
    left out."""
    return [re.sub(r"^[0-9]+ rows: closed [0-9]+;", "ROWS rows: closed ROWS;",
                   re.sub(r" /[^ ]*/build/demo/", " SOURCE/build/demo/", line))
            for line in lines]


def readme(sample_path, output_path, record_path):
    sample = Table(pathlib.Path(sample_path).read_text(encoding="utf-8").splitlines())
    demo = Table(pathlib.Path(output_path).read_text(encoding="utf-8").splitlines())
    with open(record_path, encoding="utf-8") as file:
        recorded = results.of_record(json.load(file))
    wrong = []
    expected = results.table(recorded)
    if sample.lines != expected:
        wrong.append(f"its table is not the one of the run that {record_path} records, "
                     "laid out as the demo does:\n" + "\n".join(expected))
    for text, prover, cell in demo.checks():
        shown = sample.cell(prover, text)
        if text in sample.texts and shown is not None and shown != cell:
            wrong.append(f"its row {prover} says {shown} for {text}; the demo here: {cell}")
    if not demo.checks():
        wrong.append("the demo here showed no row")
    while sample.after and not sample.after[-1]:
        sample.after.pop()
    if tail(sample.after) != tail(demo.after):
        wrong.append("its last lines are not the demo's, which are:\n" + "\n".join(demo.after))
    count = f"{len(recorded)} rows: closed {len(recorded)};"
    if not any(line.startswith(count) for line in sample.after):
        wrong.append(f"it does not count its {len(recorded)} rows as closed")
    print("\n".join(wrong))
    return 1 if wrong else 0


def main(argv):
    if len(argv) == 4 and argv[0] == "readme":
        return readme(*argv[1:])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
