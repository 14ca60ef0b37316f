"""Usage: page.py TEST PAGE PROGRAM TABLE SHOT AXE

Loads the page PAGE of the program PROGRAM (its file, run here for the
text it writes), whose table is TABLE, in headless Chromium and tries
there each case of page/cases whose test is TEST, one after the other;
AXE is axe-core's script, and SHOT the screenshot that the case links
takes. After each case the page's own script has raised no error. With
TEST mutant, one byte of a copy of PAGE is linked to the next line, and
the check of the links must fail on it.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.parse
import urllib.request

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

TESTS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(TESTS), "tools", "lib"))
import table as table_rows  # noqa: E402

CASES = os.path.join(TESTS, "page", "cases")

MEANING = {"^": "\r\n", "#": "'", "%": '"', "@": "\\"}
LITERAL_DELIMITERS = set("\"',\r\n")

# What a click on a line keeps marked on the other side, for a line of each
# kind: an ordinary one, a list's literal, a count, and a template line.
CLICKS = {
    "s": {"t.0": "s.0", "t.2": "s.0 s.1", "s.0": "t.0 t.2"},
    "c": {"t.0": "c.0", "t.3": "c.0 c.2", "t.1": "c.1 c.33",
          "c.0": "t.0 t.3"},
    "p": {"t.0": "p.0", "t.3": "p.0 p.2", "t.1": "p.1 p.35",
          "p.0": "t.0 t.3"},
}
# A kept line, a line pointed at: what the pointer adds to the marks.
POINTS = {
    "s": ("t.2", "s.9", "t.11 t.30"),
    "c": ("t.3", "c.9", "t.12 t.81"),
    "p": ("t.3", "p.9", "t.12 t.79"),
}
# A click on a text line: the line it quotes, then the line of the
# directive that wrote it, both to be seen.
VIEWS = {
    "s": {"t.2": ("s.0", "s.1"), "t.20": ("s.18", "s.1")},
    "c": {"t.40": ("p.0", "c.4"), "t.60": ("p.20", "c.4"),
          "t.70": ("p.30", "c.4")},
    "p": {"t.45": ("c.4", "p.4"), "t.60": ("c.19", "p.4"),
          "t.70": ("c.29", "p.4")},
}
# A byte (its line and its place in it) pointed at: the template characters
# marked, and the note beside the pointer.
BYTES = {
    "s": [
        ("t.2", 3, "s.0.2 s.1.12",
         "$ of s.1: the lines of s as literals; this is line 0's character 2"),
        ("t.2", 0, "s.0 s.1.12",
         "$ of s.1: the lines of s as literals; this is around line 0's"
         " literal"),
        ("t.0", 18, "s.0.19", "^ of s.0: a line end, CR LF"),
        ("t.0", 0, "s.0.0",
         "/ of s.0: the next character as it is, never a directive"),
        ("t.0", 1, "s.0.2", "i of s.0: itself"),
    ],
    "c": [
        ("t.1", 9, "c.1.8 c.33",
         "& of c.1: the highest index of c, the number of its last line;"
         " c's last line is 33"),
        ("t.1", 3, "c.1.3", "space of c.1: itself"),
    ],
    "p": [
        ("t.1", 9, "p.1.9 p.35",
         "& of p.1: the highest index of p, the number of its last line;"
         " p's last line is 35"),
    ],
}
# The address of a line: the page opened at it keeps it.
ADDRESSES = {"s": "s.1", "c": "c.4", "p": "t.45"}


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


def ids(driver, selector):
    """The ids of what SELECTOR finds, or the links of the bytes it finds."""
    return set(driver.execute_script(
        "return Array.from(document.querySelectorAll(arguments[0]),"
        " e => e.id || e.dataset.by + '@' + e.parentElement.id)", selector))


def marked(driver, line):
    """The lines that the kept marks hold on the side other than LINE's."""
    other = ".tline.on" if line.startswith("t.") else "#text .line.on"
    return ids(driver, other)


def in_view(driver, key):
    """Whether the line KEY is whole in the view of its side."""
    return driver.execute_script("""
        const el = document.getElementById(arguments[0]);
        const side = el.closest('.side').getBoundingClientRect();
        const r = el.getBoundingClientRect();
        // A pixel's rounding either way.
        return r.top >= side.top - 1 && r.bottom <= side.bottom + 1
            && r.top >= -1 && r.bottom <= innerHeight + 1;""", key)


def edge_names(driver):
    """The lines that the shown marks at the sides' edges name."""
    return [e.text.split()[1].rstrip(":") for e in
            driver.find_elements(By.CSS_SELECTOR, ".edge:not([hidden])")]


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


def rgb(css):
    return tuple(int(n) for n in re.findall(r"\d+", css)[:3])


def navigate(driver, url, ready):
    """To URL, until the script READY holds in the new document. The driver
    is not left to wait for the load: with several browsers at once it
    can miss the load's end and look again only a second later, so a
    mark in the old document tells the new one."""
    driver.execute_script("window.left = true")
    driver.get(url)
    # A load takes a tenth of a second or so: looked for every half second,
    # as the driver would, most of each case would be waiting.
    WebDriverWait(driver, 10, poll_frequency=0.02,
                  ignored_exceptions=(WebDriverException,)).until(
        lambda d: d.execute_script(f"return !window.left && {ready}"))


def start(driver, url):
    if "#" in url:  # a page loaded anew, not the same one scrolled
        navigate(driver, "about:blank", "document.readyState === 'complete'")
    navigate(driver, url,
             "document.body && document.body.dataset.ready === 'yes'")


def check_links(driver, page, text, table, failures):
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


def check_marks(driver, table, failures):
    """Kept marks stay while the pointer explores; pointing adds its own."""
    act = ActionChains(driver)
    for line, expected in CLICKS[table].items():
        element = driver.find_element(By.ID, line)
        driver.execute_script("arguments[0].scrollIntoView()", element)
        try:
            element.click()
        except WebDriverException as error:
            failures.append(f"{line} cannot be clicked: {error.msg}")
            continue
        if marked(driver, line) != set(expected.split()):
            failures.append(f"a click on {line} marks"
                            f" {' '.join(sorted(marked(driver, line)))},"
                            f" not {expected}")
        element.click()
        if ids(driver, ".on, .hit, .kept"):
            failures.append(f"a second click on {line} does not let it go")
    kept, pointed, adds = POINTS[table]
    element = driver.find_element(By.ID, kept)
    driver.execute_script("arguments[0].scrollIntoView()", element)
    element.click()
    before = ids(driver, ".on, .hit, .kept")
    number = driver.find_element(By.CSS_SELECTOR, f'[id="{pointed}"] .j')
    driver.execute_script("arguments[0].scrollIntoView({block: 'center'})",
                          number)
    act.move_to_element(number).perform()
    if ids(driver, ".on, .hit, .kept") != before:
        failures.append(f"pointing at {pointed} changes the marks of the"
                        f" kept {kept}")
    near = ids(driver, ".line.near, .tline.near")
    if near != {pointed, *adds.split()}:
        failures.append(f"pointing at {pointed} marks {' '.join(sorted(near))},"
                        f" not {pointed} {adds}")
    act.move_to_element(driver.find_element(By.TAG_NAME, "h1")).perform()
    if ids(driver, ".near, .near-hit, .near-in"):
        failures.append(f"the pointer's marks stay when it leaves {pointed}")
    if ids(driver, ".on, .hit, .kept") != before:
        failures.append(f"the marks of the kept {kept} go with the pointer")
    ActionChains(driver).send_keys(Keys.ESCAPE).perform()
    if ids(driver, ".on, .hit, .kept"):
        failures.append(f"Escape does not let {kept} go")


def check_views(driver, table, failures):
    """A click brings the quoted line and the directive's line into view."""
    for line, (quoted, directive) in VIEWS[table].items():
        for side in driver.find_elements(By.CSS_SELECTOR, ".side"):
            driver.execute_script("arguments[0].scrollTop = 0", side)
        element = driver.find_element(By.ID, line)
        driver.execute_script("arguments[0].scrollIntoView({block: 'center'})",
                              element)
        element.click()
        if not in_view(driver, quoted):
            failures.append(f"a click on {line} leaves {quoted}, the line it"
                            " quotes, out of view")
        if not in_view(driver, directive) and \
                directive not in edge_names(driver):
            failures.append(f"a click on {line} leaves {directive}, the line"
                            " of its directive, out of view and unnamed")
        element.click()


def check_bytes(driver, table, failures):
    """Pointing at one byte marks its own origin, and the note says it."""
    act = ActionChains(driver)
    for line, at, origin, note in BYTES[table]:
        byte = driver.find_element(By.ID, line).find_elements(
            By.CSS_SELECTOR, ":scope > span")[at]
        driver.execute_script("arguments[0].scrollIntoView({block: 'center'})",
                              byte)
        act.move_to_element(byte).perform()
        got = {m for m in ids(driver, ".near, .near-hit, .near-in")
               if "@" not in m}
        if got != set(origin.split()):
            failures.append(f"pointing at byte {at} of {line} marks"
                            f" {' '.join(sorted(got))}, not {origin}")
        shown = driver.find_element(By.ID, "tip").text
        if shown != note:
            failures.append(f"the note on byte {at} of {line} is"
                            f" {shown!r}, not {note!r}")
    act.move_to_element(driver.find_element(By.TAG_NAME, "h1")).perform()


def check_address(driver, page, table, failures):
    """A line's address keeps it; a click sets it; the header's links lead
    to files."""
    key = ADDRESSES[table]
    start(driver, f"{page}#{key}")
    if ids(driver, ".kept") != {key}:
        failures.append(f"#{key} opens with {' '.join(ids(driver, '.kept'))}"
                        f" kept, not {key}")
    if not in_view(driver, key):
        failures.append(f"#{key} opens with {key} out of view")
    line = next(iter(CLICKS[table]))
    driver.find_element(By.ID, line).click()
    address = driver.execute_script("return location.hash")
    if address != f"#{line}":
        failures.append(f"a click on {line} makes the address {address!r}")
    driver.find_element(By.ID, line).click()
    address = driver.execute_script("return location.hash")
    if address:
        failures.append(f"letting {line} go leaves the address {address!r}")
    names = []
    for a in driver.find_elements(By.CSS_SELECTOR, "header a"):
        href = a.get_attribute("href")
        names.append(a.text)
        path = urllib.request.url2pathname(urllib.parse.urlparse(href).path)
        if not href.startswith("file:") or not os.path.isfile(path):
            failures.append(f"the link {a.text!r} leads to nothing: {href}")
    if len(names) < 4:
        failures.append(f"the header links to {names}, not to the three"
                        " pages and a document")


def check_keys(driver, which, failures):
    """Tab reaches the side WHICH (0, the text; 1, the tables), the arrows
    each of its lines, Enter keeps."""
    def press(key):
        ActionChains(driver).send_keys(key).perform()

    def active():
        return driver.switch_to.active_element.get_attribute("id")

    sides = driver.execute_script("""
        return Array.from(document.querySelectorAll('.side'), s => Array.from(
            s.querySelectorAll('.line, .tline'), e => e.id));""")
    for lines in sides[which:which + 1]:
        for _ in range(40):
            if active() == lines[0]:
                break
            press(Keys.TAB)
        # Every line that the focus comes to, the keys pressed in one go.
        driver.execute_script("""
            if (!window.reached)
              document.addEventListener('focusin',
                                        e => window.reached.push(e.target.id));
            window.reached = [document.activeElement.id];""")
        press(Keys.ARROW_DOWN * (len(lines) - 1))
        reached = driver.execute_script("return window.reached")
        if reached != lines:
            missed = [k for k in lines if k not in reached]
            failures.append(f"the keys do not reach {' '.join(missed[:5])}"
                            f" {'...' if len(missed) > 5 else ''}".rstrip())
            continue
        last = lines[-1]
        press(Keys.ENTER)
        if ids(driver, ".kept") != {last}:
            failures.append(f"Enter on {last} does not keep it")
        press(Keys.ESCAPE)
        if ids(driver, ".kept"):
            failures.append(f"Escape on {last} does not let it go")
        # From the last line: each key, and the line it comes to, as an
        # index of the side's lines, held within them.
        end = len(lines) - 1
        for key, name, to in ((Keys.ARROW_DOWN, "Down", end),
                              (Keys.HOME, "Home", 0),
                              (Keys.ARROW_UP, "Up", 0),
                              (Keys.PAGE_DOWN, "Page Down", min(20, end)),
                              (Keys.END, "End", end),
                              (Keys.PAGE_UP, "Page Up", max(end - 20, 0))):
            was = active()
            press(key)
            if active() != lines[to]:
                failures.append(f"{name} on {was} comes to {active()}, not"
                                f" {lines[to]}")
        press(Keys.SPACE)
        if ids(driver, ".kept") != {lines[to]}:
            failures.append(f"Space on {lines[to]} does not keep it")
        press(Keys.ESCAPE)


def axe(driver, script, where, failures):
    driver.execute_script(script)
    violations = driver.execute_async_script("""
        const done = arguments[0];
        // Its style sheets as the page has them: preloaded anew, by a
        // request that file:// refuses, they would be an error of the page.
        axe.run(document, {preload: false, runOnly: {type: 'tag',
            values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa']}})
          .then(r => done(r.violations.map(v => [v.id, v.nodes.length,
                v.nodes[0].target.join(' ')])),
                e => done([['axe-core failed', 0, String(e)]]));""")
    for rule, nodes, first in violations:
        failures.append(f"axe-core, {where}: {rule} on {nodes} nodes, the"
                        f" first {first}")


def check_axe(driver, page, table, script, state, failures):
    """axe-core in the STATE: as opened, with a line kept and another
    pointed at, or 800 pixels wide."""
    if state == "narrow":
        driver.set_window_size(800, 1000)
        start(driver, page)
    if state == "kept":
        kept, pointed, _ = POINTS[table]
        driver.find_element(By.ID, kept).click()
        ActionChains(driver).move_to_element(
            driver.find_element(By.ID, f"{pointed}.4")).perform()
        axe(driver, script, f"with {kept} kept and {pointed} pointed at",
            failures)
    else:
        axe(driver, script, "800 pixels wide" if state == "narrow"
            else "as opened", failures)


def check_layout(driver, table, failures):
    """The CR and LF marks, the sides at two widths, the side that opens."""
    marks = driver.execute_script("""
        const [cr, lf] = document.querySelectorAll('#text .cr, #text .lf');
        const mark = (e) => {
          const s = getComputedStyle(e, '::before');
          let b = e;
          while (getComputedStyle(b).backgroundColor === 'rgba(0, 0, 0, 0)')
            b = b.parentElement;
          return [s.content, s.color, getComputedStyle(b).backgroundColor,
                  parseFloat(s.fontSize)];
        };
        return [mark(cr), mark(lf), lf.getBoundingClientRect().left -
                cr.getBoundingClientRect().right];""")
    for (content, color, background, size), name in zip(marks[:2],
                                                         ("CR", "LF")):
        if content != f'"{name}"':
            failures.append(f"the mark of a {name} reads {content}")
        ratio = contrast(rgb(color), rgb(background))
        if ratio < 4.5 or size < 9:
            failures.append(f"the mark of a {name} is {size:g} px, its"
                            f" contrast {ratio:.1f} to 1, under 4.5")
    if marks[2] < 2:
        failures.append(f"the marks of CR and LF are {marks[2]:.1f} px apart")
    # The page as opened.
    first = driver.find_elements(By.CSS_SELECTOR, ".side h2")[1].text
    if first.replace(",", "").split()[:2] != ["Table", table] or \
            not in_view(driver, f"{table}.0"):
        failures.append(f"the side of the tables opens on {first!r}, not on"
                        f" table {table}")
    for width, stacked in ((800, True), (1400, False)):
        # Made narrow and wide again, as a person would the window.
        driver.set_window_size(width, 1000)
        sides = driver.execute_script("""
            return Array.from(document.querySelectorAll('.side'), s => {
              const r = s.getBoundingClientRect();
              return [r.top, r.bottom, r.left, s.scrollWidth > s.clientWidth];
            }).concat([[document.documentElement.scrollWidth > innerWidth]]);""")
        (top0, bottom0, left0, wide0), (top1, _, left1, wide1), (wide,) = sides
        if stacked != (top1 >= bottom0) or stacked == (left1 > left0):
            failures.append(f"at {width} pixels the sides are"
                            f" {'not ' if stacked else ''}one above the other")
        if wide0 or wide1 or wide:
            failures.append(f"at {width} pixels a side scrolls sideways")


def check(tried, page, text, table, shot, script, work):
    """The failures of PAGE in the cases TRIED, as a list of lines."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    flags = ["--headless=new", "--disable-gpu", "--window-size=1400,1000",
             f"--user-data-dir={work}/profile"]
    # The browser's own sandbox, but for root, which it refuses.
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    for flag in flags:
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    options.page_load_strategy = "none"
    try:
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"),
                                  options=options)
    except WebDriverException as error:
        raise SystemExit(f"page: the browser did not start, so {page} is not"
                         f" judged: {error.msg}") from None
    failures = []
    url = "file://" + urllib.request.pathname2url(os.path.abspath(page))
    cases = {
        "links": lambda: check_links(driver, page, text, table, failures),
        "marks": lambda: check_marks(driver, table, failures),
        "views": lambda: check_views(driver, table, failures),
        "bytes": lambda: check_bytes(driver, table, failures),
        "address": lambda: check_address(driver, url, table, failures),
        "keys-text": lambda: check_keys(driver, 0, failures),
        "keys-tables": lambda: check_keys(driver, 1, failures),
        "axe": lambda: check_axe(driver, url, table, script, "opened", failures),
        "axe-kept": lambda: check_axe(driver, url, table, script, "kept", failures),
        "axe-narrow": lambda: check_axe(driver, url, table, script, "narrow",
                                        failures),
        "layout": lambda: check_layout(driver, table, failures),
    }
    try:
        driver.set_page_load_timeout(30)
        driver.set_script_timeout(60)
        if tried == ["mutant"]:
            start(driver, url)
            cases["links"]()
            return failures
        # Each case begins on the page as opened, 1400 pixels wide.
        for case in tried:
            driver.set_window_size(1400, 1000)
            start(driver, url)
            # A case that the page makes impossible (a line under another
            # element cannot be clicked, say) fails so, and the next is
            # tried.
            try:
                cases[case]()
            except WebDriverException as error:
                failures.append(f"{case}: the page cannot be used so: "
                                + error.msg.splitlines()[0])
            errors = [e["message"] for e in driver.get_log("browser")
                      if e["level"] == "SEVERE"]
            failures += [f"{case}: the page's script: {e}" for e in errors]
        if "links" in tried:
            start(driver, url)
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
    rows = table_rows.read(CASES)
    tried = [row.case for row in rows if argv[:1] == [row.test]] or \
        (["mutant"] if argv[:1] == ["mutant"] else [])
    if len(argv) != 6 or not tried:
        print(__doc__.splitlines()[0], file=sys.stderr)
        return 2
    test, page, program, table, shot, axe_script = argv
    text = subprocess.run([program], stdout=subprocess.PIPE, check=True,
                          timeout=10).stdout
    with open(axe_script, encoding="utf-8") as f:
        script = f.read()
    # The browser's profile is this test's own: whatever umask it was
    # given, the browser can use it.
    os.umask(0o022)
    with tempfile.TemporaryDirectory() as work:
        if test == "mutant":
            page, what = mutate(page, work)
        failures = check(tried, page, text, table, shot, script, work)
    if test == "mutant":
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
    print(f"page: {page}: passed {', '.join(tried)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
