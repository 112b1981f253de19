#!/usr/bin/env python3
"""Reads back the reports test_render printed and wrote as RTF.

For each <build>/render-check/<key>.txt that test_render left (lines
"job: <print job title>", "artefact: <name>", "older: <n>" (the n-th
newest job of that title, 0 the newest; -1 the newest that holds the texts), "pdf: <text>", "rtf: <text>",
optionally "pages: <n>", "tile: <page columns> <page rows> [<sheet> ...]" (the
sheets printed, when some were left out), "once: <name>",
"repeat: <marker>", "bbox: <word> <x> <y>", "apart: <word><TAB><word>", "whole: <word>" and "bold: <word>"; for the
lists "records: <n> <n> ..." (the collector's record numbers in order),
"collapse: 1" (a record's lines repeat its number) and "row: <cell><TAB>
<cell>..." (a row's cells in order), "steady: <n>"):
  print  - the newest PDF of the job in the PDF printer's folder must hold
           every pdf text (pdftotext) and, with "pages", that many pages;
           the PDF is kept as <artefact>.pdf (for tools/check_layout.py)
           and page 1 as <artefact>.png, or, with "tile", all pages
           joined by page column and row (ImageMagick montage; sheet n is
           column (n - 1) / rows, row (n - 1) % rows, page n sheet n or
           the n-th sheet listed); with "bbox", page 1
           must show the word with its box's top left corner at (x, y)
           inches from the paper's top left corner (within 0.02 inch);
           with "apart", page 1 must show the first word followed on its
           line by the second, the first ending before the second begins
           (a text drawn wider than it was measured runs into the next);
           with "whole", page 1 drawn at 300 dpi must show ink in the last
           quarter letter of every box of the word (a word ending in a
           letter whose ink reaches its right side): a drawing clipped
           short of the text's width cuts it there; with "bold", page 1
           must show every letter of the word in a bold face or emboldened
           (drawn twice, a bold stroke's width apart, at least a thirty-sixth
           of the size; pdfminer);
           with "records", the numbers that begin the lines of the pages
           (pdftotext -bbox) must be those records, each once and in order;
           with "steady: <n>", the years the rows print end at no more
           than n places over all pages (columns that keep their places);
           with "over: <heading><TAB><value><TAB><l|r>", page 1 must show
           the first word that begins with the heading with its left (l)
           or right (r) edge where the first word below it that begins
           with the value has it (within 1.5 points; a cut word begins as
           the whole one): a column's heading stands over its values; with "height: <word>
           <least> <most>", page 1's first such word must be between least
           and most points high (its font's size); with "above: <word>
           <points>", the bottom of every page's last such word must lie at
           least that far above the paper's bottom edge (a footer inside
           the printable area), and the words below that word's top (the
           footer's date, page number and note) must not touch each other;
  unrtf  - <key>.rtf read by unrtf (its text personality with Unicode
           output) must hold every rtf text, and each "row" with its
           cells in order;
  office - <key>.rtf converted by LibreOffice (soffice --headless) must hold
           every rtf text and have the "pages" count, and each "row" with
           its cells in columns (pdftotext -layout), and the lines that
           begin with the "aligned: <text>" texts ending at one right edge;
           page 1 is kept as <artefact>-rtf.png.
  words  - for each report family of FAMILIES that prints and writes RTF:
           the words of the printed PDF (its characters read by pdfminer
           into table cells and lines as a reader reads them, from the PDF
           "print" keeps as <artefact>.pdf: a ruled table's row cell by
           cell, see printed_lines) and of the RTF file (read back by
           tools/rtf_text.py, a table cell's paragraphs before the next
           cell's) are the same words; in the same order where
           the family's text flows (a chart's boxes have no reading order
           and only hold the same letters); and no text of a flowing family
           sits in a positioned frame nor a number ("1.") in a paragraph
           of its own. A printed page's footer and header
           lines (the RTF file's footer and header words, page numbers) are
           left out of the PDF's words, and a book's index, which the word
           processor makes from its own pages, out of both.
Every "once" name must be drawn in full exactly once in each text read back:
an occurrence whose parenthesis of years is followed by a "repeat" marker
is a cross reference. Skips (77) without the files (no printer) or without the tool. For the
record it also prints which non-Latin scripts the printed PDF's text holds.
"""
import collections
import difflib
import glob
import html
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "tools"))
from printed_jobs import job_pdfs  # noqa: E402
import check_layout  # noqa: E402
import rtf_text  # noqa: E402

SKIP = 77


def run(args, **kw):
    return subprocess.run(args, capture_output=True, check=True, **kw).stdout


def squeeze(text):
    return " ".join(text.split())


def missing(text, wanted):
    s = squeeze(text)
    return ["missing %r" % w for w in wanted if w not in s and w.replace(" ", "") not in s.replace(" ", "")]


def not_once(text, expect):
    """The "once" names not drawn in full exactly once in the text."""
    s = squeeze(text)
    markers = expect["repeat"]
    out = []
    for name in expect["once"]:
        full, start = 0, 0
        while True:
            p = s.find(name, start)
            if p < 0:
                break
            start = p + len(name)
            rest = s[start:].lstrip()
            if not rest.startswith("(") or any(rest.startswith(m) for m in markers):
                continue   # a heading, or a repeat with no years
            after = rest[rest.find(")") + 1:].lstrip()
            if not any(after.startswith(m) for m in markers):
                full += 1
        if full != 1:
            out.append("%r drawn in full %d times" % (name, full))
    return out


def read_expected(path):
    expect = {"job": "", "artefact": "", "older": "0", "pdf": [], "rtf": [], "pages": "", "tile": "", "records": "",
              "steady": "", "collapse": "", "row": [], "once": [], "repeat": [], "bbox": [], "apart": [], "whole": [],
              "bold": [], "aligned": [], "over": [], "height": [], "above": []}
    with open(path, encoding="utf-8") as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition(": ")
            if key in ("pdf", "rtf", "row", "once", "repeat", "bbox", "apart", "whole", "bold", "aligned", "over",
                       "height", "above"):
                expect[key].append(value)
            elif key in expect:
                expect[key] = value
    return expect


def row_numbers(pdf):
    """The numbers that begin the rows of list pages: page by page, top
    down, the first word of each line (words on one baseline: their boxes'
    feet within 3 points, as a date drawn in a smaller font on its row has
    a shallower foot) when it is a number; the page's last line, the footer
    with the date, is left out."""
    bbox = run(["pdftotext", "-bbox", "-enc", "UTF-8", pdf, "-"]).decode("utf-8")
    numbers = []
    word = re.compile(r'<word xMin="([\d.]+)" yMin="[\d.]+" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>')
    for page in bbox.split("<page ")[1:]:
        lines = {}
        for x, y, text in sorted(word.findall(page), key=lambda w: -float(w[1])):
            key = next((k for k in lines if k - float(y) <= 3), float(y))
            lines.setdefault(key, []).append((float(x), html.unescape(text)))
        for y in sorted(lines)[:-1]:
            first = min(lines[y])[1]
            if first.isdigit():
                numbers.append(int(first))
    return numbers


def unsteady_columns(pdf, expect):
    """With "steady: <n>": the years the rows print (words of four digits;
    the footer line with today's date left out) end at no more than n
    places over all the pages (ends within a point of each other are one
    place): the date columns stand where they stand on every page."""
    if not expect["steady"]:
        return []
    bbox = run(["pdftotext", "-bbox", "-enc", "UTF-8", pdf, "-"]).decode("utf-8")
    word = re.compile(r'<word xMin="[\d.]+" yMin="[\d.]+" xMax="([\d.]+)" yMax="([\d.]+)">(\d{4})</word>')
    ends = []
    for page in bbox.split("<page ")[1:]:
        years = word.findall(page)
        foot = max((float(y) for _, y, _ in years), default=0)
        ends += [float(x) for x, y, _ in years if float(y) < foot - 3]
    # Ends less than a point apart are one place: a right-aligned text's
    # glyphs are placed to the printer's dot.
    places = [round(x) for x in distinct(ends)]
    if len(places) <= int(expect["steady"]):
        return []
    return ["the years end at %d places over the pages (%s), the columns at %s" %
            (len(places), sorted(places), expect["steady"])]


def wrong_records(pdf, expect):
    if not expect["records"]:
        return []
    wanted = [int(n) for n in expect["records"].split()]
    got = row_numbers(pdf)
    if expect["collapse"]:
        got = [n for i, n in enumerate(got) if i == 0 or got[i - 1] != n]
    if got == wanted:
        return []
    return ["the pages show records %s, the collector holds %s" % (got, wanted)]


def cells_in_columns(cells, line):
    """Whether the line begins with the cells, in order, each a cell of its
    own: two blanks or more between them (text laid out in columns)."""
    parts = [p.strip() for p in re.split(r"\s{2,}", line) if p.strip()]
    return parts[:len(cells)] == cells


def cells_in_sequence(cells, pieces):
    """Whether the cells follow each other among the pieces (unrtf ends each
    tab-separated cell of a row with a line break of its own)."""
    n = len(cells)
    return any(pieces[i:i + n] == cells for i in range(len(pieces) - n + 1))


def missing_rows(text, expect, columns):
    failures = []
    pieces = [l.strip() for l in text.splitlines() if l.strip()]
    for row in expect["row"]:
        cells = [c.strip() for c in row.split("\t") if c.strip()]
        # unrtf gives a table row's cells on one line, a tab before each.
        found = any(cells_in_columns(cells, line) for line in text.splitlines()) if columns \
            else cells_in_sequence(cells, pieces) or any(
                cells_in_sequence(cells, [c.strip() for c in line.split("\t") if c.strip()])
                for line in text.splitlines())
        if not found:
            failures.append("no row holds the cells %r%s" % (cells, " in columns" if columns else " in order"))
    return failures


def page_one(pdf, build, name):
    artefacts = os.path.join(build, "artefacts")
    os.makedirs(artefacts, exist_ok=True)
    run(["pdftoppm", "-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", pdf, os.path.join(artefacts, name)])


def keep_pdf(pdf, build, name):
    """Keeps the printed PDF as <artefact>.pdf for the layout check."""
    artefacts = os.path.join(build, "artefacts")
    os.makedirs(artefacts, exist_ok=True)
    shutil.copyfile(pdf, os.path.join(artefacts, name + ".pdf"))


def page_count(pdf):
    for line in run(["pdfinfo", pdf]).decode("utf-8", "replace").splitlines():
        if line.startswith("Pages:"):
            return int(line.split()[1])
    return 0


def wrong_pages(pdf, expect, what):
    if not expect["pages"]:
        return []
    n = page_count(pdf)
    return [] if n == int(expect["pages"]) else ["%s has %d pages, the report %s" % (what, n, expect["pages"])]


def tiled(pdf, build, name, columns, rows, sheets=None):
    """All pages joined as the sheets of a wall chart are: by page column and
    row; sheets: the 1-based sheets the pages are, when some were left out
    (their places stay blank)."""
    work = tempfile.mkdtemp()
    run(["pdftoppm", "-png", "-r", "40", pdf, os.path.join(work, "p")])
    pages = sorted(glob.glob(os.path.join(work, "p*.png")))
    sheets = sheets or list(range(1, len(pages) + 1))
    page_of = {sheet: page for sheet, page in zip(sheets, pages)}
    ordered = []
    for row in range(rows):
        for column in range(columns):
            ordered.append(page_of.get(column * rows + row + 1, "null:"))
    artefacts = os.path.join(build, "artefacts")
    os.makedirs(artefacts, exist_ok=True)
    run(["montage"] + ordered + ["-tile", "%dx%d" % (columns, rows), "-geometry", "+0+0",
                                 os.path.join(artefacts, name + ".png")])


def misplaced(pdf, wanted):
    """The words of page 1 that are not where they should be (inches)."""
    if not wanted:
        return []
    boxes = run(["pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, "-"]).decode("utf-8")
    words = {}
    for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>', boxes):
        words.setdefault(html.unescape(m.group(3)), []).append((float(m.group(1)) / 72, float(m.group(2)) / 72))
    failures = []
    for line in wanted:
        word, x, y = line.rsplit(" ", 2)
        x, y = float(x), float(y)
        found = words.get(word, [])
        if not any(abs(fx - x) <= 0.02 and abs(fy - y) <= 0.02 for fx, fy in found):
            failures.append("%s not at (%.3f, %.3f) inch: found at %s" %
                            (word, x, y, ", ".join("(%.3f, %.3f)" % p for p in found) or "nowhere"))
    return failures


def word_boxes(pdf, first_page_only=True):
    """The words of the pages (of page 1 alone) as (x0, y0, x1, y1, text)
    in points from the paper's top left corner, a list per page, and the
    pages' heights."""
    args = ["pdftotext", "-bbox", "-enc", "UTF-8"] + (["-f", "1", "-l", "1"] if first_page_only else []) + [pdf, "-"]
    boxes = run(args).decode("utf-8")
    word = re.compile(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>')
    pages, heights = [], []
    for page in boxes.split("<page ")[1:]:
        heights.append(float(re.search(r'height="([\d.]+)"', page).group(1)))
        pages.append([(float(a), float(b), float(c), float(d), html.unescape(t)) for a, b, c, d, t in word.findall(page)])
    return pages, heights


def misplaced_headings(pdf, expect):
    """The "over", "height" and "above" expectations the pages do not meet."""
    if not (expect["over"] or expect["height"] or expect["above"]):
        return []
    pages, heights = word_boxes(pdf, first_page_only=False)
    first = pages[0] if pages else []
    failures = []
    for line in expect["over"]:
        heading, value, edge = line.split("\t")
        top = next((w for w in first if w[4].startswith(heading)), None)
        below = next((w for w in first if top and w[4].startswith(value) and w[1] > top[3]), None)
        if not top or not below:
            failures.append("over: %r or %r below it not on page 1" % (heading, value))
            continue
        k = 0 if edge == "l" else 2
        if abs(top[k] - below[k]) > 1.5:
            failures.append("over: %r's %s edge at %.1f pt, %r's at %.1f pt" %
                            (heading, "left" if k == 0 else "right", top[k], value, below[k]))
    for line in expect["height"]:
        text, least, most = line.rsplit(" ", 2)
        w = next((w for w in first if w[4] == text), None)
        if not w or not float(least) <= w[3] - w[1] <= float(most):
            failures.append("height: %r is %s pt high, not %s to %s" %
                            (text, "%.1f" % (w[3] - w[1]) if w else "nowhere", least, most))
    for line in expect["above"]:
        text, points = line.rsplit(" ", 1)
        for n, (words, height) in enumerate(zip(pages, heights)):
            found = [w for w in words if w[4] == text]
            if found and height - found[-1][3] < float(points):
                failures.append("above: page %d's %r ends %.1f pt above the paper's bottom, less than %s" %
                                (n + 1, text, height - found[-1][3], points))
            # The footer's texts (the words below the top of the footer
            # word: the date, the page number, the small note) touch none
            # of the others.
            band = [w for w in words if found and w[3] > found[-1][1]]
            for i, a in enumerate(band):
                for b in band[i + 1:]:
                    if min(a[2], b[2]) - max(a[0], b[0]) > 0.5 and min(a[3], b[3]) - max(a[1], b[1]) > 0.5:
                        failures.append("above: page %d's footer texts %r and %r touch" % (n + 1, a[4], b[4]))
    return failures


def overlapping(pdf, pairs):
    """The "apart" pairs of words page 1 does not show side by side on a
    line with a gap between them (points)."""
    if not pairs:
        return []
    boxes = run(["pdftotext", "-bbox", "-f", "1", "-l", "1", "-enc", "UTF-8", pdf, "-"]).decode("utf-8")
    word = re.compile(r'<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>')
    lines = {}
    for x0, x1, y, text in word.findall(boxes):
        lines.setdefault(round(float(y)), []).append((float(x0), float(x1), html.unescape(text)))
    failures = []
    for pair in pairs:
        first, second = pair.split("\t")
        seen = []
        for words in lines.values():
            words.sort()
            for (a0, a1, a), (b0, b1, b) in zip(words, words[1:]):
                if a == first and b == second:
                    seen.append((a1, b0))
        if not any(end <= start for end, start in seen):
            failures.append("%r does not end before %r begins on page 1: %s" %
                            (first, second, ", ".join("ends %.2f, begins %.2f pt" % p for p in seen) or "not side by side"))
    return failures


def read_pgm(path):
    """Width, height and the grey bytes of a binary PGM file."""
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    assert fields[0] == b"P5", "not a binary grey map"
    return int(fields[1]), int(fields[2]), data[at + 1:]


def cut_words(pdf, wanted):
    """The words of page 1 whose last letter is cut or that are not there."""
    if not wanted:
        return []
    boxes = run(["pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, "-"]).decode("utf-8")
    words = {}
    pattern = r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>'
    for m in re.finditer(pattern, boxes):
        words.setdefault(html.unescape(m.group(5)), []).append(tuple(float(m.group(i)) * 300 / 72 for i in range(1, 5)))
    with tempfile.TemporaryDirectory() as work:
        base = os.path.join(work, "page")
        run(["pdftoppm", "-gray", "-r", "300", "-f", "1", "-l", "1", "-singlefile", pdf, base])
        width, height, grey = read_pgm(base + ".pgm")
    failures = []
    for word in wanted:
        if word not in words:
            failures.append("%s is not on page 1" % word)
        for x0, y0, x1, y1 in words.get(word, []):
            quarter = (x1 - x0) / len(word) / 4
            columns = range(max(0, int(x1 - quarter)), min(width, int(x1) + 1))
            rows = range(max(0, int(y0)), min(height, int(y1) + 1))
            if not any(grey[r * width + c] < 128 for r in rows for c in columns):
                failures.append("%s at (%.2f, %.2f) inch: its last letter is cut" % (word, x0 / 300, y0 / 300))
    return failures


def not_bold(pdf, words):
    """The "bold" words whose characters page 1 shows neither in a bold face
    nor emboldened (drawn twice, the second time a stroke's width to the
    right): pdfminer's characters with their faces and places."""
    if not words:
        return []
    try:
        from pdfminer.high_level import extract_pages
    except ImportError:
        sys.path.append("/usr/lib/python3/dist-packages")   # Debian's package
        from pdfminer.high_level import extract_pages
    from pdfminer.layout import LTChar, LTContainer
    chars = []

    def walk(item):
        if isinstance(item, LTChar):
            chars.append(item)
        elif isinstance(item, LTContainer):
            for child in item:
                walk(child)

    for page in extract_pages(pdf, maxpages=1):
        walk(page)
    failures = []
    for word in words:
        for letter in word.replace(" ", ""):
            seen = [c for c in chars if c.get_text() == letter]
            # Emboldened: drawn again at least a stroke a bold face adds to
            # a regular one's stems (a thirty-sixth of the size) to the right,
            # and no further than a stem's width; a fainter second drawing
            # reads as regular on paper.
            bold = any("bold" in c.fontname.lower() for c in seen) or any(
                a.size / 36 <= b.x0 - a.x0 <= a.size / 8 and abs(a.y0 - b.y0) < 0.5 for a in seen for b in seen)
            if not bold:
                failures.append("%r of %r is not bold on page 1 (%s)" % (
                    letter, word, ", ".join(sorted({c.fontname for c in seen})) or "not there"))
    return failures


def printed(build, check, key, expect):
    since = os.path.getmtime(os.path.join(check, key + ".txt")) - 300
    folder = os.environ.get("KYV_PDF_FOLDER", os.path.expanduser("~/PDF"))
    pdf = None
    for _ in range(200):
        names = job_pdfs(folder, expect["job"])
        older = int(expect["older"] or 0)
        if not expect["job"].isascii():
            # A title in another script (Chinese, Korean) is dropped from the
            # file name, which keeps only the job number: any such job, the
            # newest whose text holds every text.
            older = -1
        found = [p for p in names if os.path.getmtime(p) >= since]
        if older < 0 and found:
            # Any job of the title: the newest whose text holds every text
            # (prints of one title whose order the run does not fix).
            time.sleep(0.5)
            newest_first = sorted(found, key=os.path.getmtime, reverse=True)
            pdf = newest_first[0]
            for candidate in newest_first:
                text = run(["pdftotext", "-enc", "UTF-8", candidate, "-"]).decode("utf-8")
                if not missing(text, expect["pdf"]) and not misplaced(candidate, expect["bbox"]):
                    pdf = candidate
                    break
            break
        if len(found) > older >= 0:
            pdf = sorted(found, key=os.path.getmtime)[-1 - older]
            break
        time.sleep(0.1)
    if not pdf:
        return ["%s: no PDF of job %r in %s" % (key, expect["job"], folder)]
    time.sleep(0.5)
    text = run(["pdftotext", "-enc", "UTF-8", pdf, "-"]).decode("utf-8")
    failures = (missing(text, expect["pdf"]) + wrong_pages(pdf, expect, "the printed PDF") + wrong_records(pdf, expect)
                + unsteady_columns(pdf, expect) + misplaced_headings(pdf, expect)
                + not_once(text, expect) + misplaced(pdf, expect["bbox"]) + overlapping(pdf, expect["apart"]) +
                cut_words(pdf, expect["whole"]) + not_bold(pdf, expect["bold"]))
    keep_pdf(pdf, build, expect["artefact"])
    if expect["tile"]:
        columns, rows, *sheets = (int(v) for v in expect["tile"].split())
        tiled(pdf, build, expect["artefact"], columns, rows, sheets)
    else:
        page_one(pdf, build, expect["artefact"])
    scripts = {"Greek": (0x370, 0x3FF), "Cyrillic": (0x400, 0x4FF), "CJK": (0x4E00, 0x9FFF), "Hangul": (0xAC00, 0xD7AF)}
    held = [n for n, (lo, hi) in scripts.items() if any(lo <= ord(c) <= hi for c in text)]
    print("render_check %s: the printed PDF's text holds %s" % (key, ", ".join(held) or "no non-Latin script"))
    return failures + ([text] if failures else [])


def unrtf(check, key, expect):
    tool = shutil.which("unrtf")
    if not tool:
        print("render_check: unrtf is not installed")
        return None
    conf = tempfile.mkdtemp()
    with open("/usr/share/unrtf/text.conf", encoding="latin-1") as f:
        text_conf = f.read()
    with open(os.path.join(conf, "utext.conf"), "w", encoding="latin-1") as f:
        f.write(text_conf + "\nutf8_encoding\n\t\nunisymbol_print\n\t&#%;\n")
    text = html.unescape(run([tool, "-P", conf, "-t", "utext", os.path.join(check, key + ".rtf")], cwd=conf)
                         .decode("utf-8", "replace"))
    failures = missing(text, expect["rtf"]) + missing_rows(text, expect, False) + not_once(text, expect)
    return failures + ([text] if failures else [])


def not_aligned(pdf, expect):
    """Each "aligned" text begins a line of the PDF, and those lines end at
    one right edge (within a point): an index's page numbers stand in one
    column, whatever the names' lengths."""
    if not expect["aligned"]:
        return []
    bbox = run(["pdftotext", "-bbox-layout", "-enc", "UTF-8", pdf, "-"]).decode("utf-8")
    word = re.compile(r'<word xMin="[\d.]+" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>')
    lines = []
    for block in re.findall(r"<line[^>]*>(.*?)</line>", bbox, re.S):
        words = [(float(x), html.unescape(w)) for x, w in word.findall(block)]
        if words:
            lines.append((" ".join(w for _, w in words), words[-1][0]))
    ends, failures = {}, []
    for text in expect["aligned"]:
        found = [end for line, end in lines if line.startswith(text)]
        if not found:
            failures.append("no line begins with %r" % text)
        else:
            ends[text] = found[0]
    if ends and max(ends.values()) - min(ends.values()) > 1.0:
        failures.append("lines end at different places: %r" % ends)
    return failures


def office(build, check, key, expect):
    soffice = shutil.which("soffice")
    if not soffice:
        print("render_check: soffice is not installed; the RTF file was not opened")
        return None
    out = tempfile.mkdtemp()
    profile = "file://" + tempfile.mkdtemp()
    run([soffice, "-env:UserInstallation=" + profile, "--headless", "--convert-to", "pdf", "--outdir", out,
         os.path.join(check, key + ".rtf")], timeout=300)
    pdf = os.path.join(out, key + ".pdf")
    if not os.path.exists(pdf):
        return ["LibreOffice made no PDF of %s.rtf" % key]
    text = run(["pdftotext", "-enc", "UTF-8", pdf, "-"]).decode("utf-8")
    failures = (missing(text, expect["rtf"]) + wrong_pages(pdf, expect, "LibreOffice's conversion of the RTF file") +
                not_once(text, expect))
    if expect["row"]:
        layout = run(["pdftotext", "-layout", "-enc", "UTF-8", pdf, "-"]).decode("utf-8")
        failures += missing_rows(layout, expect, True)
    failures += not_aligned(pdf, expect)
    page_one(pdf, build, expect["artefact"] + "-rtf")
    return failures + ([text] if failures else [])


# The report families that print and write RTF, by their check key: how
# the RTF file's words must follow the printed ones ("flow": the same words
# in the same order, and no text in a frame; "bag": a chart, the same
# letters, each as often), and the heading from which both texts are left out (a book's
# index is the word processor's).
FAMILIES = [
    ("report-summary", "flow", None),
    ("report-summary-kin", "flow", None),
    ("fgr", "flow", None),
    ("fos", "flow", None),
    ("report-scrapbook", "bag", None),   # a sheet of pictures, each caption with its frame
    ("calendar", "bag", None),           # a month's grid of days
    ("ahnentafel", "flow", "Index"),
    ("register", "flow", "Index"),
    ("pedigree", "bag", None),
    ("report-ancestry", "bag", None),
    ("report-descendancy", "bag", None),
    ("report-custom", "flow", None),
    ("report-ancestry-wall", "bag", None),
    ("report-descendancy-wall", "bag", None),
    ("chart-box-styles", "bag", None),
]
# The lists: ruled tables whose rows read cell by cell.
LISTS = ("report-alpha-list", "report-rin-list", "report-eol-list", "report-marriages", "report-duplicates",
         "report-problems", "report-orv-ordinances", "report-orv-sealings", "report-unlinked", "list-citations",
         "list-notes", "list-places", "list-sources")
FAMILIES += [(key, "flow", None) for key in LISTS]
# The small note at the foot of a printed list page, which only paper
# carries: left out of the printed page's footer lines.
PAPER_ONLY = {key: "Printed with Kyvolon" for key in ("report-custom",) + LISTS}
# A word: a run of letters, a run of digits, or one other mark; each CJK
# character a word of its own. The printed text's spacing follows the
# glyphs' boxes ("Born-1" for a mark set close to its word, "Saône-et-"
# at a line's end), the word processor's its own wrapping.
WORD = re.compile(r"[\u3000-\u30ff\u3400-\u9fff\uac00-\ud7af\uff00-\uffef]|[^\W\d_]+|\d+|[^\w\s]|_")


def words(text):
    return WORD.findall(text.replace("\u00a0", " "))


def until(items, heading):
    if heading and heading in items:
        return items[:items.index(heading)]
    return items


# Points: edges of the printed table this close are one edge, as the RTF
# writer takes them (reports/framework/ReportFlow.cpp: 20 twips).
NEAR = 1.0


def distinct(values):
    out = []
    for v in sorted(values):
        if not out or v - out[-1] > NEAR:
            out.append(v)
    return out


def table_rows(page):
    """The printed page's table rows: between each two neighbouring
    horizontal edges (a vertical line's end, a horizontal rule) where two
    or more vertical edges (lines, the sides of filled areas) span the whole
    height, a row (top, bottom, the edges' x left to right)."""
    edges, rules = [], []
    for ax, ay, bx, by in page.segments:
        if abs(ax - bx) < 0.5 and abs(ay - by) >= 2:
            edges.append((ax, min(ay, by), max(ay, by)))
        elif abs(ay - by) < 0.5 and abs(ax - bx) >= 7.2:
            rules.append(ay)
    for x0, y0, x1, y1 in page.fills:
        if y1 - y0 >= 2:
            edges += [(x0, y0, y1), (x1, y0, y1)]
    ys = distinct([e[1] for e in edges] + [e[2] for e in edges] + rules)
    rows = []
    for top, bottom in zip(ys, ys[1:]):
        if bottom - top < 2:
            continue
        xs = distinct([x for x, t, b in edges if t <= top + NEAR and b >= bottom - NEAR])
        if len(xs) >= 2:
            rows.append((top, bottom, xs))
    return rows


def text_lines(chars):
    """Characters grouped into lines, a character joining a line when its
    height overlaps the line's by a third of the smaller (a raised footnote
    mark stands half above its line), the lines top to bottom and each left
    to right, a blank where characters stand apart: (top, text) each."""
    lines = []
    for c in sorted(chars, key=lambda c: (c[1], c[0])):
        if lines:
            top, bottom = min(o[1] for o in lines[-1]), max(o[3] for o in lines[-1])
            overlap = min(bottom, c[3]) - max(top, c[1])
            if overlap * 3 >= min(bottom - top, c[3] - c[1]):
                lines[-1].append(c)
                continue
        lines.append([c])
    out = []
    for line in lines:
        line.sort(key=lambda c: c[0])
        text, end = "", None
        for c in line:
            if end is not None and c[0] - end > 0.2 * (c[3] - c[1]):
                text += " "
            text += c[4]
            end = c[2] if end is None else max(end, c[2])
        out.append((min(c[1] for c in line), text))
    return out


def printed_lines(pdf):
    """The printed pages' text lines as a reader reads them, as the RTF file
    of a flowing report holds them: a table row's cells left to right, each
    cell's lines top to bottom (a character is in the row that holds its
    middle, in the cell that holds its left side; those left or right of
    the ruled cells are a cell before or after them); the lines outside
    tables top to bottom and each left to right (text_lines). A character
    drawn twice on about the same place (emboldened by a second drawing a
    stroke's width aside, or a fallback face drawn over the first) is read
    once, as the eye sees it."""
    pages = []
    for page in check_layout.read_pages(pdf):
        chars, seen = [], {}
        for c in sorted(page.chars, key=lambda c: (c[1], c[0])):
            same = seen.setdefault(c[4], [])
            if not any(abs(c[0] - o[0]) < 1.5 and abs(c[1] - o[1]) < 0.5 for o in same):
                same.append(c)
                chars.append(c)
        rows = table_rows(page)
        cells = [collections.defaultdict(list) for _ in rows]
        plain = []
        for c in chars:
            middle = (c[1] + c[3]) / 2
            row = next((i for i, (top, bottom, _) in enumerate(rows) if top <= middle < bottom), None)
            if row is None:
                plain.append(c)
                continue
            xs = rows[row][2]
            if c[0] < xs[0] - NEAR:
                cell = -1
            else:
                cell = next((k for k in range(len(xs) - 1) if c[0] < xs[k + 1] - NEAR), len(xs) - 1)
            cells[row][cell].append(c)
        blocks = [(top, 0, [text]) for top, text in text_lines(plain)]
        for (top, _, _), row in zip(rows, cells):
            if row:
                blocks.append((top, 1, [text for k in sorted(row) for _, text in text_lines(row[k])]))
        blocks.sort(key=lambda b: (b[0], b[1]))
        pages.append([text for _, _, texts in blocks for text in texts])
    return pages


def printed_words(pdf, header, footer, paper_only=""):
    """The printed pages' words, less the lines at a page's bottom that hold
    only footer words, paper-only words and numbers, at least one of them a
    word (a list's last row may hold a number alone), and those at its top
    that hold only header words and numbers, likewise."""
    out = []
    for lines in printed_lines(pdf):
        for margin, end in ((footer + " " + paper_only, -1), (header, 0)):
            allowed = set(words(margin))
            while allowed and lines and all(w in allowed or w.isdigit() for w in words(lines[end])) and \
                    any(w in allowed for w in words(lines[end])):
                lines.pop(end)
        for l in lines:
            out += words(l)
    return out


def same_words(build, check, key, expect, order, heading):
    pdf = os.path.join(build, "artefacts", expect["artefact"] + ".pdf")
    if not os.path.exists(pdf):
        return ["%s: no printed PDF kept (run render_check_print first)" % key]
    rtf = rtf_text.read(os.path.join(check, key + ".rtf"))
    printed_list = until(printed_words(pdf, rtf["header"], rtf["footer"], PAPER_ONLY.get(key, "")), heading)
    written = until(words(rtf["body"]), heading)
    failures = []
    if order == "flow":
        if printed_list != written:
            diff = list(difflib.unified_diff(printed_list, written, "printed PDF", "RTF", n=3, lineterm=""))
            failures.append("%s: the RTF file's words differ from the printed page's:\n  %s" %
                            (key, "\n  ".join(diff[:60])))
        if rtf["framed"]:
            failures.append("%s: text in positioned frames: %r" % (key, rtf["framed"][:5]))
        # A numbered entry's number is one paragraph with its text, not one
        # of its own (a picture beside the entry goes before both).
        alone = [p.strip() for p in rtf["body"].split("\n") if re.fullmatch(r"\s*\d+\.\s*", p)]
        if alone:
            failures.append("%s: numbers in paragraphs of their own: %r" % (key, alone[:5]))
    else:
        # A chart's boxes have no reading order, and texts set close in a
        # box run into each other's lines: its letters are compared.
        a, b = collections.Counter("".join(printed_list)), collections.Counter("".join(written))
        if a != b:
            failures.append("%s: letters only printed %r, only in the RTF %r" %
                            (key, "".join(sorted((a - b).elements()))[:80], "".join(sorted((b - a).elements()))[:80]))
    return failures


def main(build, what):
    build = os.path.abspath(build)
    check = os.path.join(build, "render-check")
    expected_files = sorted(glob.glob(os.path.join(check, "*.txt")))
    if not expected_files:
        print("render_check: test_render left no report (no printer); skipped")
        return SKIP
    failures = []
    skipped = False
    if what == "words":
        compared = 0
        for key, order, heading in FAMILIES:
            if os.path.exists(os.path.join(check, key + ".txt")) and os.path.exists(os.path.join(check, key + ".rtf")):
                failures += same_words(build, check, key, read_expected(os.path.join(check, key + ".txt")), order,
                                       heading)
                compared += 1
            else:
                failures.append("%s: test_render wrote no check file or RTF file" % key)
        if failures:
            print("render_check words:\n%s" % "\n".join(failures))
            return 1
        print("render_check words: the same words in %d report(s)" % compared)
        return 0
    for path in expected_files:
        key = os.path.splitext(os.path.basename(path))[0]
        expect = read_expected(path)
        if what != "print" and not expect["rtf"]:
            continue
        if what == "print" and not expect["pdf"]:
            continue
        if what == "print":
            result = printed(build, check, key, expect)
        elif what == "office":
            result = office(build, check, key, expect)
        else:
            result = unrtf(check, key, expect)
        if result is None:
            skipped = True
            continue
        failures += result
    if skipped and not failures:
        return SKIP
    if failures:
        print("render_check %s:\n%s" % (what, "\n".join(failures)))
        return 1
    print("render_check %s: every text of %d report(s)" % (what, len(expected_files)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
