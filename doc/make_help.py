#!/usr/bin/env python3
"""Makes the help documents that lie beside the program from one Markdown
source (doc/guide.md):

  readme<CODE>.rtf         the chapters whose heading has the class .readme, by pandoc
  <program><CODE>.pdf      the whole guide: pandoc to OpenDocument, then
                           LibreOffice (headless) to PDF
  lessons-<CODE>/<program>.html  the whole guide as one self-contained page

in the language CODE of the source (EN when not given; the code is left
out of the first two names for English, as the program looks for them).
The readme's title is the front matter's "readme-title".

Pictures named in the source are the screenshots the tests keep in the
build's artefacts folder; a picture that is not there yet is left out with
a line naming it (the test run makes the documents again once the
screenshots exist). Each document is written beside its place and renamed
over it only when complete.

usage: make_help.py SOURCE ARTEFACTS OUTDIR WORKDIR [PROGRAM [CODE]]
"""
import os
import re
import shutil
import struct
import subprocess
import sys

IMAGE = re.compile(r"!\[([^\]]*)\]\(([^)\s]+\.png)\)")
README_MARK = re.compile(r"\{[^}]*\.readme\b")


def split_chapters(text):
    """The front matter and the level-1 chapters of the Markdown text."""
    parts = re.split(r"(?m)^(?=# )", text)
    return parts[0], parts[1:]


def with_pictures(text, artefacts, work):
    """The text with each picture copied from the artefacts, or left out."""
    def one(m):
        caption, name = m.group(1), m.group(2)
        found = os.path.join(artefacts, name)
        if os.path.isfile(found):
            shutil.copyfile(found, os.path.join(work, name))
            return m.group(0)
        return "*(%s: the screenshot %s is made by the tests.)*" % (caption, name)
    return IMAGE.sub(one, text)


# Printed pages: a picture wider than this many pixels (the text width of
# the page at the 96 pixels an inch pictures are taken at) is printed this
# wide, else it runs off the page's edge.
PAGE_PICTURE_PX, PAGE_PICTURE_WIDTH = 600, "6in"


def png_width(path):
    """The width in pixels of a PNG file, 0 when it is no PNG."""
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">I", head[16:20])[0] if head[:8] == b"\x89PNG\r\n\x1a\n" else 0


def fitted_to_page(text, work):
    """The text with each picture wider than a printed page's text given the
    page's width."""
    def one(m):
        found = os.path.join(work, m.group(2))
        if os.path.isfile(found) and png_width(found) > PAGE_PICTURE_PX:
            return m.group(0) + "{width=%s}" % PAGE_PICTURE_WIDTH
        return m.group(0)
    return IMAGE.sub(one, text)


def run(args, **kw):
    subprocess.run(args, check=True, **kw)


def replace(made, target):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    os.replace(made, target)


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    source, artefacts, outdir, work = (os.path.abspath(a) for a in sys.argv[1:5])
    program = sys.argv[5] if len(sys.argv) > 5 else "Kyvolon"
    code = sys.argv[6].upper() if len(sys.argv) > 6 else "EN"
    suffix = "" if code == "EN" else code
    os.makedirs(work, exist_ok=True)
    with open(source, encoding="utf-8") as f:
        text = f.read()
    guide = with_pictures(text, artefacts, work)
    front, chapters = split_chapters(guide)
    readme = front + "".join(c for c in chapters if README_MARK.search(c.splitlines()[0]))
    style = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lessons.css")

    guide_md = os.path.join(work, "guide.md")
    paged_md = os.path.join(work, "guide-paged.md")
    readme_md = os.path.join(work, "readme.md")
    with open(guide_md, "w", encoding="utf-8") as f:
        f.write(guide)
    with open(paged_md, "w", encoding="utf-8") as f:
        f.write(fitted_to_page(guide, work))
    with open(readme_md, "w", encoding="utf-8") as f:
        m = re.search(r"(?m)^readme-title: *(.+)$", readme)
        if m:
            readme = re.sub(r"(?m)^title: .*$", "title: " + m.group(1).replace("\\", "\\\\"), readme, count=1)
        f.write(fitted_to_page(readme, work))

    # In Chinese and Japanese a line break inside a paragraph is no space;
    # Korean parts its words with spaces, so there it is one.
    east_asian = code in ("JA", "ZH")
    pandoc = ["pandoc", "--from", "markdown+east_asian_line_breaks" if east_asian else "markdown",
              "--resource-path", work]
    # The Readme.
    run(pandoc + ["-s", "-o", os.path.join(work, "readme.rtf"), readme_md])
    replace(os.path.join(work, "readme.rtf"), os.path.join(outdir, "readme%s.rtf" % suffix))
    # The Lessons page: one file, pictures inside.
    html = os.path.join(work, "lessons.html")
    run(pandoc + ["-s", "--self-contained", "--toc", "--css", style, "-o", html, guide_md])
    replace(html, os.path.join(outdir, "lessons-" + code, program + ".html"))
    # The User Guide: OpenDocument by pandoc, PDF by LibreOffice, with a
    # profile of its own so that other builds' LibreOffice runs do not meet.
    odt = os.path.join(work, "guide.odt")
    run(pandoc + ["-o", odt, paged_md])
    profile = "file://" + os.path.join(work, "lo-profile")
    run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--convert-to", "pdf",
         "--outdir", work, odt], stdout=subprocess.DEVNULL)
    replace(os.path.join(work, "guide.pdf"), os.path.join(outdir, program + suffix + ".pdf"))


if __name__ == "__main__":
    main()
