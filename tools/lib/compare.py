"""What a program wrote against what it should have written.

compare(output, expected, name, shown, how, over) compares the bytes
OUTPUT with EXPECTED: byte for byte where HOW is exact; where it is lf,
with EXPECTED read with CR LF as LF, as a Linux runtime writes it (a CR
alone stays). OVER, where given, is the number of bytes after which the
run was stopped, as it wrote more. It returns None when they are the same,
else the report's lines ("differs: NAME: WHERE (SHOWN, how it was read)",
then that line of each, or how the longer one goes on). Each line it
writes is cut short.
"""

SHOWN = 200
REST = 32
# In a string between double quotes, as C writes it.
QUOTED = b'"\\'


def as_c(data, quoted=b""):
    """DATA as C writes it in a string: a line end as \\n, a CR as \\r, a
    tab as \\t, each byte of QUOTED after a \\, a byte that is not
    printable ASCII as \\ and its octal."""
    out = []
    for byte in data:
        if byte == 10:
            out.append("\\n")
        elif byte == 13:
            out.append("\\r")
        elif byte == 9:
            out.append("\\t")
        elif byte < 32 or byte > 126:
            out.append(f"\\{byte:03o}")
        elif byte in quoted:
            out.append("\\" + chr(byte))
        else:
            out.append(chr(byte))
    return "".join(out)


def _line(data, at):
    """The line of byte AT (from 1) of DATA, whose lines end with LF."""
    return data.count(b"\n", 0, at - 1) + 1


def _line_text(data, number):
    start = 0
    for _ in range(number - 1):
        start = data.find(b"\n", start) + 1
        if start == 0:
            return b""
    end = data.find(b"\n", start, start + SHOWN)
    return data[start:start + SHOWN] if end < 0 else data[start:end]


def _first_difference(one, other):
    """The first byte, from 1, where ONE and OTHER differ; where one is the
    start of the other, the byte after the shorter one. In blocks, so that
    the time grows with the sizes, no faster."""
    size = min(len(one), len(other))
    for start in range(0, size, 65536):
        end = min(start + 65536, size)
        if one[start:end] != other[start:end]:
            return next(i + 1 for i in range(start, end) if one[i] != other[i])
    return size + 1


def compare(output, expected, name, shown, how, over=None):
    if how == "exact":
        against, read = expected, "byte for byte"
    else:
        against, read = expected.replace(b"\r\n", b"\n"), "read with CR LF as LF"
    if output == against and over is None:
        return None
    stopped = f"; it writes more than {over} bytes, and was stopped there" if over else ""
    at = _first_difference(output, against)
    where = f"({shown}, {read})"
    if at > len(output):
        return [f"differs: {name}: the output stops before byte {at}, line "
                f"{_line(against, at)} {where}",
                f'expected goes on with: "{as_c(against[at - 1:at - 1 + REST], QUOTED)}"']
    if at > len(against):
        return [f"differs: {name}: the output goes on past the end, at byte {at}, line "
                f"{_line(output, at)} {where}{stopped}",
                f'the output goes on with: "{as_c(output[at - 1:at - 1 + REST], QUOTED)}"']
    line = _line(output, at)
    return [f"differs: {name}: byte {at}, line {line} {where}{stopped}",
            f"expected: {as_c(_line_text(against, line))}",
            f"output:   {as_c(_line_text(output, line))}"]
