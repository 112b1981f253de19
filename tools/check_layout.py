#!/usr/bin/env python3
"""Checks the layout of every printed page the tests keep.

The print checks (render_check.py, report_check.py, print_pdf_check.py) keep
each PDF the printer made as <build>/artefacts/<artefact>.pdf. This check
reads every such file with pdfminer (the text's character boxes and the
drawn paths) and fails on these faults, each named with its artefact, page
and place (points from the page's top left corner):
  outside page  - a character reaches beyond the paper;
  line crossing - a drawn line or a box's edge runs through a character
                  (a rule through a heading, a connector through a name,
                  text spilling over the edge of its box);
  text on text  - two characters drawn over each other (columns or cells
                  whose texts collide);
  rule on text  - the stroke of a horizontal rule reaches into the foot of
                  a character whose glyph goes below the baseline (a
                  descender, a comma, an ideograph, a Hangul syllable):
                  a value sitting on its row's rule;
  cut value     - a name, date or place of the family file (a "value:"
                  line of the artefact's render-check key) printed cut
                  short without "..." or "\u2026" after it (its beginning
                  followed by other text or by the line's end, as
                  "1794 and" or an era date's year alone), a date or name
                  printed without its first word ("1794 and 1796" for
                  "bet 1794 and 1796"), a name with given names as initials
                  ("A S Smith", "Smith, Astrid S"), a place with a
                  level as its initial ("Rønne, B, Denmark") or a place
                  with a level cut short and no mark after it
                  ("Villefranch,Rhône,France", levels joined by "," or
                  ", ");
  empty sheet   - a page with nothing on it but a header or footer line;
                  for the sheets of a wall chart (the render check's
                  "tile"), also a sheet whose drawing covers less than a
                  tenth of its body.
A fault listed in tools/layout_known.txt (lines "<artefact> <fault>", '#'
begins a comment) is reported as known and does not fail the check; a known
fault that no longer shows is reported, so that the list is shrunk.
Usage: check_layout.py <build folder> [pdf ...]  (with files: only those,
each named after its file). Exits 77 (skip) when no printed PDF was kept.
"""
import glob
import os
import re
import sys

try:
    import pdfminer  # noqa: F401
except ImportError:
    # Debian's package installs for the system's interpreter.
    sys.path.append("/usr/lib/python3/dist-packages")
import copy

from pdfminer.converter import PDFPageAggregator
from pdfminer.layout import LAParams, LTChar, LTContainer, LTCurve, LTLine, LTRect
from pdfminer.pdfinterp import PDFPageInterpreter, PDFResourceManager
from pdfminer.pdfpage import PDFPage


class Aggregator(PDFPageAggregator):
    """The page's layout with each path's line width in page units: the
    width as the content stream sets it, scaled by the transformation in
    force when the path is stroked (the printer's pages draw in device
    dots under a scaling transformation)."""

    def paint_path(self, gstate, stroke, fill, evenodd, path):
        a, b, c, d = self.ctm[:4]
        scaled = copy.copy(gstate)
        scaled.linewidth = gstate.linewidth * abs(a * d - b * c) ** 0.5
        super().paint_path(scaled, stroke, fill, evenodd, path)


def extract_pages(pdf, laparams):
    with open(pdf, "rb") as f:
        manager = PDFResourceManager()
        device = Aggregator(manager, laparams=laparams)
        interpreter = PDFPageInterpreter(manager, device)
        for page in PDFPage.get_pages(f):
            interpreter.process_page(page)
            yield device.get_result()

SKIP = 77
KNOWN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "layout_known.txt")


class Page:
    """The characters and the drawn segments and boxes of one page, in
    points with y growing downwards from the page's top."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.chars = []      # (x0, y0, x1, y1, text)
        self.segments = []   # (x0, y0, x1, y1)
        self.shapes = []     # (x0, y0, x1, y1): every drawn path's extent
        self.fills = []      # (x0, y0, x1, y1): filled areas with no line round them
        self.rules = []      # (x0, x1, y, width): stroked horizontal segments


def read_pages(pdf):
    pages = []
    for layout in extract_pages(pdf, laparams=LAParams(all_texts=True)):
        x0, y0, x1, y1 = layout.bbox
        page = Page(x1 - x0, y1 - y0)
        top = y1

        def flip(b):
            return (b[0] - x0, top - b[3], b[2] - x0, top - b[1])

        def walk(item):
            if isinstance(item, LTChar):
                if item.get_text().strip():
                    page.chars.append(flip(item.bbox) + (item.get_text(),))
                return
            if isinstance(item, (LTLine, LTRect, LTCurve)):
                page.shapes.append(flip(item.bbox))
                if not getattr(item, "stroke", True) and isinstance(item, LTRect):
                    page.fills.append(flip(item.bbox))
                    return   # a filled area: no line is drawn round it
                pts = [(p[0] - x0, top - p[1]) for p in getattr(item, "pts", [])]
                if isinstance(item, LTRect) or len(pts) < 2:
                    a, b, c, d = flip(item.bbox)
                    pts = [(a, b), (c, b), (c, d), (a, d), (a, b)]
                for (ax, ay), (bx, by) in zip(pts, pts[1:]):
                    page.segments.append((ax, ay, bx, by))
                    if abs(ay - by) < 0.01 and getattr(item, "stroke", True):
                        page.rules.append((min(ax, bx), max(ax, bx), ay, getattr(item, "linewidth", 0) or 0))
                return
            if isinstance(item, LTContainer):
                for child in item:
                    walk(child)

        for item in layout:
            walk(item)
        pages.append(page)
    return pages


def core(c):
    """The body of a character's glyph: its box (the font's ascent to
    descent) less a sixth at each side, the room above the capitals at the
    top and the descenders below the baseline."""
    x0, y0, x1, y1 = c[:4]
    w, h = x1 - x0, y1 - y0
    return (x0 + w / 6, y0 + h * 0.17, x1 - w / 6, y1 - h * 0.22)


def runs(chars):
    """The characters joined into runs of text: neighbours on one baseline
    in one size with less than a quarter of their height between them. A
    run's body spans from its first character's body to its last one's."""
    out = []
    for c in sorted(chars, key=lambda c: (round(c[3], 1), c[0])):
        last = out[-1] if out else None
        if last and abs(last[-1][3] - c[3]) < 0.5 and abs((last[-1][3] - last[-1][1]) - (c[3] - c[1])) < 0.5 \
                and -(c[3] - c[1]) / 4 < c[0] - last[-1][2] < (c[3] - c[1]) / 4:
            last.append(c)
        else:
            out.append([c])
    bodies = []
    for run in out:
        first, end = core(run[0]), core(run[-1])
        bodies.append(((first[0], first[1], end[2], first[3]), "".join(c[4] for c in run), run[0]))
    return bodies


def segment_hits(seg, box):
    """Whether the straight segment passes through the box (Liang-Barsky)."""
    ax, ay, bx, by = seg
    dx, dy = bx - ax, by - ay
    lo, hi = 0.0, 1.0
    for p, q in ((-dx, ax - box[0]), (dx, box[2] - ax), (-dy, ay - box[1]), (dy, box[3] - ay)):
        if p == 0:
            if q < 0:
                return False
            continue
        t = q / p
        if p < 0:
            lo = max(lo, t)
        else:
            hi = min(hi, t)
        if lo > hi:
            return False
    return True


def where(c):
    return "'%s' at (%.0f, %.0f)" % (c[4], c[0], c[1])


def outside_page(page):
    for c in page.chars:
        if c[0] < -0.5 or c[1] < -0.5 or c[2] > page.width + 0.5 or c[3] > page.height + 0.5:
            yield "outside page", where(c)


def lines_crossing(page):
    for body, text, first in runs(page.chars):
        if body[2] <= body[0] or body[3] <= body[1]:
            continue
        for s in page.segments:
            if max(s[0], s[2]) < body[0] or min(s[0], s[2]) > body[2] or \
               max(s[1], s[3]) < body[1] or min(s[1], s[3]) > body[3]:
                continue
            if segment_hits(s, body):
                yield "line crossing", "'%s' at (%.0f, %.0f) by (%.0f, %.0f)-(%.0f, %.0f)" % (
                    (text, first[0], first[1]) + s)
                break


def text_on_text(page):
    # Characters by grid cell, so that only neighbours are compared.
    grid, step = {}, 24.0
    cores = [core(c) for c in page.chars]
    for i, b in enumerate(cores):
        for gx in range(int(b[0] // step), int(b[2] // step) + 1):
            for gy in range(int(b[1] // step), int(b[3] // step) + 1):
                grid.setdefault((gx, gy), []).append(i)
    seen = set()
    for members in grid.values():
        for n, i in enumerate(members):
            for j in members[n + 1:]:
                if (i, j) in seen:
                    continue
                seen.add((i, j))
                a, b = cores[i], cores[j]
                w = min(a[2], b[2]) - max(a[0], b[0])
                h = min(a[3], b[3]) - max(a[1], b[1])
                if w <= 0 or h <= 0:
                    continue
                smaller = min((a[2] - a[0]) * (a[3] - a[1]), (b[2] - b[0]) * (b[3] - b[1]))
                if w * h < 0.25 * smaller:
                    continue
                ci, cj = page.chars[i], page.chars[j]
                # A second drawing up to a stem's width (an eighth of the
                # letter's height) to the right is the same letter emboldened.
                stem = max(1, (ci[3] - ci[1]) / 8)
                if ci[4] == cj[4] and abs(ci[0] - cj[0]) < stem and abs(ci[1] - cj[1]) < 1:
                    continue   # the same letter drawn twice: emboldened
                yield "text on text", "%s and %s" % (where(ci), where(cj))


# Glyphs that reach below the baseline: Latin, Greek and Cyrillic
# descenders and the punctuation with a tail; ideographs, kana and Hangul,
# whose feet lie a little below it.
DESCENDERS = set("gjpqyQ,;()[]{}|çşţąęįųβγζημξρςφχψДЦЩдцщруф")


def reaches_down(ch):
    o = ord(ch)
    return ch in DESCENDERS or 0x2E80 <= o <= 0x9FFF or 0xAC00 <= o <= 0xD7AF or 0xF900 <= o <= 0xFAFF \
        or 0xFF00 <= o <= 0xFFEF


def rule_on_text(page):
    for c in page.chars:
        if not reaches_down(c[4]):
            continue
        x0, y0, x1, y1 = c[0], c[1], c[2], c[3]
        w, foot = x1 - x0, y1 - (y1 - y0) * 0.22
        for rx0, rx1, y, width in page.rules:
            if rx1 <= x0 + w / 6 or rx0 >= x1 - w / 6:
                continue
            if y - width / 2 < y1 and y + width / 2 > foot:
                yield "rule on text", "%s on the rule at %.1f" % (where(c), y)
                break


def empty_sheet(page, sheet_of_chart):
    band = page.height * 0.08
    body = [c for c in page.chars if c[1] > band and c[3] < page.height - band]
    drawn = [s for s in page.shapes if s[1] > band and s[3] < page.height - band]
    lines = {round(c[3]) for c in page.chars}
    if not body and not drawn and len(lines) <= 1:
        yield "empty sheet", "nothing on it but %d line(s) of text" % len(lines)
        return
    if sheet_of_chart:
        items = body + drawn
        if not items:
            yield "empty sheet", "a wall chart's sheet with nothing in its body"
            return
        area = sum((b[2] - b[0]) * (b[3] - b[1]) for b in drawn)
        x0, y0 = min(b[0] for b in items), min(b[1] for b in items)
        x1, y1 = max(b[2] for b in items), max(b[3] for b in items)
        share = (x1 - x0) * (y1 - y0) / (page.width * (page.height - 2 * band))
        if share < 0.1:
            yield "empty sheet", "a wall chart's sheet drawn on %.0f %% of its body" % (share * 100)


def text_lines(page):
    """The page's characters as lines of text: on one baseline, in reading
    order, with a blank where the gap between two characters is wider than
    a seventh of their height (the printer draws no blank)."""
    lines = []
    for c in sorted(page.chars, key=lambda c: (round(c[3]), c[0])):
        last = lines[-1] if lines else None
        if last and abs(last[-1][3] - c[3]) < 1.0 and c[0] >= last[-1][0]:
            last.append(c)
        else:
            lines.append([c])
    out = []
    for line in lines:
        text = ""
        for i, c in enumerate(line):
            if i and c[0] - line[i - 1][2] > (c[3] - c[1]) / 7 and not text.endswith(" "):
                text += " "
            text += c[4]
        out.append(" ".join(text.split()))
    return out


MARKS = ("...", "\u2026")


def initial_forms(value):
    """The shortenings of a name to initials: "A S A Smith", "Astrid S A
    Smith", "Smith, Astrid S A", "Smith, A S A" for "Astrid Sofia
    Andersdotter Smith" (given names first; the last word the surname); of
    a place (levels joined by ", "), a level cut to its initial."""
    if ", " in value:
        # A place: one of its levels cut to its initial ("Rønne, B, Denmark").
        levels = value.split(", ")
        return [", ".join(levels[:i] + [levels[i][0]] + levels[i + 1:]) for i in range(len(levels))]
    words = value.split()
    if len(words) < 2:
        return []
    given, surname = words[:-1], words[-1]
    forms = []
    for keep in range(len(given)):
        shown = given[:keep] + [g[0] for g in given[keep:]]
        forms.append(" ".join(shown + [surname]))
        forms.append(surname + ", " + " ".join(shown))
    return forms


def surname_first(value):
    """A name's surname-first form as lists and indexes print it ("Smith,
    Astrid Sofia" for "Astrid Sofia Smith"); None for a date or a place."""
    words = value.split()
    if ", " in value or len(words) < 2 or any(c.isdigit() for c in value):
        return None
    return words[-1] + ", " + " ".join(words[:-1])


def shown_whole_or_marked(line, form, least):
    """Whether the line shows the form whole, or its beginning (at least
    least characters) followed by "..." or "\u2026"."""
    if form in line:
        return True
    for k in range(len(form) - 1, least - 1, -1):
        at = line.find(form[:k])
        if at >= 0 and line[at + k:].lstrip().startswith(MARKS):
            return True
    return False


def cut_level(line, levels, whole):
    """Whether a level of the place is printed cut short with no mark after
    it: its beginning (two characters at the least) starting a word and
    followed by neither a letter nor a mark, not itself a text the fixture
    has whole (whole: the levels of its places, the words of its other
    values), and read as the level: a later level of the place follows it
    after the separators, a separator stands before a level after the
    first, or it holds two thirds of the level (six characters at the
    least; a shorter beginning alone may be a word of a heading)."""
    for i, level in enumerate(levels):
        for at in range(len(line)):
            if line[at] != level[0] or (at and line[at - 1].isalnum()):
                continue
            m = 0
            while m < len(level) and at + m < len(line) and line[at + m] == level[m]:
                m += 1
            shown, rest = line[at:at + m].rstrip(), line[at + m:]
            if m == len(level) or len(shown) < 2 or rest[:1].isalnum() or shown in whole:
                continue
            if rest.lstrip().startswith(MARKS):
                continue
            after = rest.lstrip(", ") if rest.startswith(",") else ""
            if any(after.startswith(later[0]) for later in levels[i + 1:]) or (i and line[:at].endswith(", ")) \
                    or len(shown) >= max(6, len(level) * 2 // 3):
                return True
    return False


def whole_texts(values):
    """The texts the fixture has whole (see cut_level): every level of its
    places and every word of its names and dates."""
    whole = set()
    for value in values:
        whole.update(value.split(", ") if ", " in value else value.split())
    return whole


def cut_values(page, values):
    """Values of the family file printed cut without a mark (see the
    module's comment). A name counts in its surname-first form too; a
    place in a line whose levels are joined by "," as well as ", "."""
    whole = whole_texts(values)
    for printed in text_lines(page):
        spaced = re.sub(r",\s*", ", ", printed)
        for value in values:
            levels = value.split(", ") if ", " in value else None
            line = spaced if levels else printed
            if value in line:
                continue
            if levels and cut_level(line, levels, whole):
                yield "cut value", "%r printed as %r" % (value, printed)
                continue
            reversed_name = surname_first(value)
            # A surname-first name cut at its end with the mark (the given
            # names give way first, then the surname's end).
            if reversed_name and shown_whole_or_marked(line, reversed_name, 4):
                continue
            for form in initial_forms(value):
                at = line.find(form)
                end = at + len(form)
                if at >= 0 and (at == 0 or not line[at - 1].isalpha()) and (end == len(line) or not line[end].isalpha()):
                    yield "cut value", "%r printed as %r" % (value, line)
                    break
            else:
                least = max(4, len(value) // 2)
                # Its beginning cut inside a word, or ending the line.
                for k in range(len(value) - 1, least - 1, -1):
                    at = line.find(value[:k])
                    if at < 0:
                        continue
                    rest = line[at + k:]
                    inside = value[k - 1].isalnum() and value[k].isalnum()
                    if rest.lstrip().startswith(MARKS) or (inside and rest[:1].isalnum()):
                        break   # marked, or a longer word that begins alike
                    if inside or not rest.strip():
                        yield "cut value", "%r printed as %r" % (value, line)
                    break
                else:
                    # A date or name without its first word (a place's
                    # levels end alike in many places).
                    first, _, tail = value.partition(" ")
                    at = line.find(tail) if tail and ", " not in value and len(tail) >= least else -1
                    if at >= 0 and (at == 0 or not line[at - 1].isalnum()) and not line[:at].rstrip().endswith(MARKS):
                        yield "cut value", "%r printed as %r" % (value, line)


def check_pdf(pdf, sheets_of_chart=False, values=()):
    """The faults of one PDF: (page number, fault, detail), the first four
    of each kind on a page and the number of the others."""
    out = []
    for number, page in enumerate(read_pages(pdf), 1):
        for check in (outside_page(page), lines_crossing(page), text_on_text(page), rule_on_text(page),
                      empty_sheet(page, sheets_of_chart), cut_values(page, values)):
            found = list(check)
            for fault, detail in found[:4]:
                out.append((number, fault, detail))
            if len(found) > 4:
                out.append((number, found[4][0], "and %d more" % (len(found) - 4)))
    return out


def read_known():
    known = set()
    if os.path.exists(KNOWN):
        with open(KNOWN, encoding="utf-8") as f:
            for line in f:
                line = line.split("#", 1)[0].strip()
                if line:
                    name, _, fault = line.partition(" ")
                    known.add((name, fault.strip()))
    return known


def chart_sheets(build):
    """The artefacts the render check tiles: the sheets of wall charts; and
    the values of the family file each artefact must print whole (its key's
    "value:" lines)."""
    names, values = set(), {}
    for path in glob.glob(os.path.join(build, "render-check", "*.txt")):
        with open(path, encoding="utf-8") as f:
            lines = [l.rstrip("\n") for l in f]
        fields = dict(l.partition(": ")[::2] for l in lines if ": " in l)
        if fields.get("tile") and fields.get("artefact"):
            names.add(fields["artefact"])
        if fields.get("artefact"):
            values.setdefault(fields["artefact"], []).extend(
                l.partition(": ")[2] for l in lines if l.startswith("value: "))
    return names, values


def main(args):
    build = os.path.abspath(args[0])
    pdfs = args[1:] or sorted(glob.glob(os.path.join(build, "artefacts", "*.pdf")))
    if not pdfs:
        print("check_layout: no printed PDF kept in %s/artefacts; skipped" % build)
        return SKIP
    known, (charts, values) = read_known(), chart_sheets(build)
    failures, still_known = [], set()
    for pdf in pdfs:
        name = os.path.splitext(os.path.basename(pdf))[0]
        faults = check_pdf(pdf, name in charts, values.get(name, ()))
        for page, fault, detail in faults:
            line = "%s page %d: %s: %s" % (name, page, fault, detail)
            if (name, fault) in known:
                still_known.add((name, fault))
            else:
                failures.append(line)
        print("check_layout %s: %d page fault(s)%s" % (name, len(faults), " (known)" if faults and all(
            (name, f) in known for _, f, _ in faults) else ""))
    checked = {os.path.splitext(os.path.basename(p))[0] for p in pdfs}
    for name, fault in sorted(known - still_known):
        if name in checked:
            print("check_layout: %s no longer shows %r: take it off %s" % (name, fault, KNOWN))
    if failures:
        print("check_layout: %d fault(s):\n%s" % (len(failures), "\n".join(failures)))
        return 1
    print("check_layout: %d printed PDF(s) laid out without a new fault" % len(pdfs))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
