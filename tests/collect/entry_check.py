#!/usr/bin/env python3
"""Reads back the entry texts test_collect kept in <build>/artefacts.

entry-texts.html (the three web-page forms) must pass tidy without errors
or warnings and hold the sample family's names; headless Chromium keeps it
as entry-texts-web.png. entry-texts.rtf goes through LibreOffice (soffice
--headless --convert-to pdf): the PDF must hold the names; its first page
is kept as entry-texts.png. A missing tool skips its check (exit 77).
"""
import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
NAMES = ["Lefèvre", "Παπαδοπούλου", "Иванова", "山田", "Élodie"]


def run(args, **kw):
    return subprocess.run(args, capture_output=True, **kw)


def main():
    build, what = sys.argv[1], sys.argv[2]
    art = os.path.join(build, "artefacts")
    html_path = os.path.join(art, "entry-texts.html")
    rtf_path = os.path.join(art, "entry-texts.rtf")
    failures = []
    if what == "tidy":
        if not shutil.which("tidy"):
            print("tidy is not installed"); return SKIP
        r = run(["tidy", "-q", "-e", "-utf8", html_path])
        if r.returncode != 0:
            failures.append("tidy: " + r.stderr.decode("utf-8", "replace"))
        text = open(html_path, encoding="utf-8").read()
        failures += ["missing %r" % n for n in NAMES if n not in text]
    elif what == "web":
        browser = shutil.which("chromium") or shutil.which("chromium-browser")
        if not browser:
            print("chromium is not installed"); return SKIP
        shot = os.path.join(art, "entry-texts-web.png")
        with tempfile.TemporaryDirectory() as profile:
            r = run([browser, "--headless", "--no-sandbox", "--disable-gpu", "--user-data-dir=" + profile,
                     "--window-size=1000,1400", "--screenshot=" + shot, "file://" + os.path.abspath(html_path)],
                    timeout=120)
        if not os.path.exists(shot):
            failures.append("no screenshot: " + r.stderr.decode("utf-8", "replace")[-2000:])
    elif what == "office":
        if not shutil.which("soffice"):
            print("soffice is not installed"); return SKIP
        with tempfile.TemporaryDirectory() as out:
            r = run(["soffice", "--headless", "-env:UserInstallation=file://" + out + "/profile",
                     "--convert-to", "pdf", "--outdir", out, rtf_path], timeout=300)
            pdf = os.path.join(out, "entry-texts.pdf")
            if not os.path.exists(pdf):
                failures.append("no PDF: " + r.stderr.decode("utf-8", "replace"))
            else:
                text = run(["pdftotext", "-enc", "UTF-8", pdf, "-"]).stdout.decode("utf-8")
                squeezed = "".join(text.split())
                failures += ["missing %r" % n for n in NAMES if n.replace(" ", "") not in squeezed]
                run(["pdftoppm", "-png", "-r", "70", "-f", "1", "-l", "1", "-singlefile", pdf,
                     os.path.join(art, "entry-texts")])
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
