"""The outcomes of a check (tools/outcomes), one a row: the checker ends
with them, the demo counts them and doc/provers.md shows them."""

import collections
import pathlib

import table

OUTCOMES = pathlib.Path(__file__).resolve().parents[1] / "outcomes"


class Outcome(collections.namedtuple("Outcome", "word status ci_status row line then")):
    __slots__ = ()

    def exit_status(self, ci):
        """The checker's status, or with CI=true its status in CI."""
        return self.ci_status if ci and self.ci_status is not None else self.status


def read(path=OUTCOMES):
    """The outcomes, in the table's order."""
    return [Outcome(row.word, int(row.status), None if row.ci == "-" else int(row.ci),
                    row.row == "yes", row["line"], row.then)
            for row in table.read(path)]


def by_word(word, path=OUTCOMES):
    for outcome in read(path):
        if outcome.word == word:
            return outcome
    raise KeyError(f"{path}: no outcome {word}")


def of_report(first_line, path=OUTCOMES):
    """The outcome that a report's first line starts with, or None."""
    for outcome in read(path):
        if first_line.startswith(outcome.word + ": "):
            return outcome
    return None
