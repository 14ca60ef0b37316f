"""Usage: page.py [--mutant] PAGE PROGRAM TABLE SHOT CASE...

Loads the page PAGE of the program PROGRAM (its file, run here for the
text it writes), whose table is TABLE, in headless Chromium and checks,
from the page as the browser shows it:
- the text shown is the program's text, byte for byte;
- every byte is linked to a character of TABLE that can have written it,
  as the notation says (a directive to what it writes, a list's literal to
  the line it quotes, a count to its table's last line), in the order the
  table is read;
- a click on a line marks the lines of the other side that CASE names:
  t.N=s.0,s.1 for line N of the text, s.J=t.0,t.2 for line J of table s;
- its own script raised no error;
- a screenshot, SHOT, is not blank.
With --mutant, one byte of a copy of PAGE is linked to the next line, and
the checks must fail on it.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

MEANING = {"^": "\r\n", "#": "'", "%": '"', "@": "\\"}
LITERAL_DELIMITERS = set("\"',\r\n")


def place(key):
    """s.3.5 as ('s', 3, 5); s.3 as ('s', 3, None)."""
    name, j, *i = key.split(".")
    return name, int(j), int(i[0]) if i else None


def links_wrong(chars, template, table, lines_of):
    """What is wrong with the link of each byte, as a list of lines."""
    wrong = []
    last = (-1, -1)
    run = ""  # the bytes that one template character wrote so far
    for n, (byte, by, quotes) in enumerate(chars):
        where = f"byte {n} ({byte!r}, linked to {by or 'nothing'})"
        if not by or by not in template:
            wrong.append(f"{where}: no character of the page")
            continue
        name, j, i = place(by)
        if name != table:
            wrong.append(f"{where}: not a character of table {table}")
            continue
        if (j, i) < last:
            wrong.append(f"{where}: before the character of the byte before")
        run = run + byte if (j, i) == last else byte
        last = (j, i)
        ch = template[by]
        if quotes:
            q_name, q_j, q_i = place(quotes)
            if quotes not in template and not 0 <= q_j < lines_of.get(q_name, 0):
                wrong.append(f"{where}: quotes {quotes}, not on the page")
                continue
        if ch == "$":
            if not quotes:
                ok = byte in "\"'"
            elif q_i is None:
                ok = byte in LITERAL_DELIMITERS
            else:
                ok = template.get(quotes) == byte
        elif ch == "&" and quotes:
            ok = byte.isdigit() and q_i is None and q_j == lines_of[q_name] - 1
        elif quotes:
            ok = False
        elif ch == "/":
            ok = template.get(f"{name}.{j}.{i + 1}") == byte
        elif ch in MEANING:
            ok = MEANING[ch].startswith(run)
        else:
            ok = ch == byte
        if not ok:
            wrong.append(f"{where}: not what {ch!r} writes")
    return wrong


def check(page, text, table, shot, cases, work):
    """The failures of PAGE, as a list of lines."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu",
                 "--window-size=1400,1000", f"--user-data-dir={work}/profile"):
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    try:
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"),
                                  options=options)
    except WebDriverException as error:
        raise SystemExit(f"page: the browser did not start, so {page} is not"
                         f" judged: {error.msg}") from None
    failures = []
    try:
        driver.set_page_load_timeout(30)
        driver.get("file://" + os.path.abspath(page))
        WebDriverWait(driver, 10).until(lambda d: d.execute_script(
            "return document.body && document.body.dataset.ready === 'yes'"))
        shown = driver.execute_script(
            "return document.getElementById('text').textContent")
        if shown.encode("latin-1") != text:
            failures.append("the text shown is not the program's text")
        chars = driver.execute_script("""
            return Array.from(document.querySelectorAll('#text > .line > span'),
                s => [s.textContent, s.dataset.by || '', s.dataset.q || '']);""")
        if "".join(c[0] for c in chars) != shown:
            failures.append("the text holds characters outside the linked spans")
        template = driver.execute_script("""
            const t = {};
            for (const s of document.querySelectorAll('.table .tline > span[id]'))
              t[s.id] = s.textContent;
            return t;""")
        lines_of = driver.execute_script("""
            const n = {};
            for (const t of document.querySelectorAll('.table'))
              n[t.dataset.table] = t.querySelectorAll('.tline').length;
            return n;""")
        failures += links_wrong(chars, template, table, lines_of)
        for case in cases:
            line, expected = case.split("=")
            element = driver.find_element(By.ID, line)
            driver.execute_script("arguments[0].scrollIntoView()", element)
            try:
                element.click()
            except WebDriverException as error:
                failures.append(f"{line} cannot be clicked: {error.msg}")
                continue
            other = ".tline.on" if line.startswith("t.") else "#text .line.on"
            marked = driver.execute_script(
                "return Array.from(document.querySelectorAll(arguments[0]),"
                " e => e.id)", other)
            if sorted(marked) != sorted(expected.split(",")):
                failures.append(f"a click on {line} marks {','.join(marked)},"
                                f" not {expected}")
            element.click()  # lets it go
        errors = [e["message"] for e in driver.get_log("browser")
                  if e["level"] == "SEVERE"]
        failures += [f"the page's script: {e}" for e in errors]
        driver.execute_script("window.scrollTo(0, 0);"
                              " for (const s of document.querySelectorAll('.side'))"
                              " s.scrollTop = 0")
        driver.save_screenshot(shot)
        # Text is dark: a page that shows its text has a share of dark
        # pixels; a blank one, whatever its colours, next to none.
        with Image.open(shot) as image:
            grey = image.convert("L")
            dark = sum(grey.histogram()[:100]) / (grey.width * grey.height)
        if dark < 0.005:
            failures.append(f"the screenshot {shot} is blank: {dark:.2%} of"
                            " it is dark")
    finally:
        driver.quit()
    return failures


def mutate(page, work):
    """A copy of PAGE, its folder's files beside it, with the link of one
    byte, the first of the middle line of the text, moved to the next line."""
    copy = os.path.join(work, "pages")
    shutil.copytree(os.path.dirname(os.path.abspath(page)), copy)
    path = os.path.join(copy, os.path.basename(page))
    with open(path, encoding="ascii") as f:
        html = f.read()
    lines = re.findall(r'<span class="line" id="t\.\d+">', html)
    at = html.index(lines[len(lines) // 2])
    link = re.compile(r'data-by="(\w)\.(\d+)\.(\d+)"').search(html, at)
    moved = f'data-by="{link[1]}.{int(link[2]) + 1}.{link[3]}"'
    with open(path, "w", encoding="ascii") as f:
        f.write(html[:link.start()] + moved + html[link.end():])
    return path, f"{link[0]} made {moved}"


def main(argv):
    mutant = argv[:1] == ["--mutant"]
    argv = argv[1:] if mutant else argv
    if len(argv) < 4:
        print(__doc__.splitlines()[0], file=sys.stderr)
        return 2
    page, program, table, shot, *cases = argv
    text = subprocess.run([program], stdout=subprocess.PIPE, check=True,
                          timeout=10).stdout
    # The browser's profile is this test's own: whatever umask it was
    # given, the browser can use it.
    os.umask(0o022)
    with tempfile.TemporaryDirectory() as work:
        if mutant:
            page, what = mutate(page, work)
        failures = check(page, text, table, shot, cases, work)
    if mutant:
        if not failures:
            print(f"page: the mutant ({what}) passed the checks",
                  file=sys.stderr)
            return 1
        print(f"page: the mutant ({what}) failed, as it must:")
        print("\n".join(failures[:5]))
        return 0
    for failure in failures[:40]:
        print(f"page: {failure}", file=sys.stderr)
    if failures:
        return 1
    print(f"page: {page} shows the text and links every byte; screenshot"
          f" {shot}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
