#!/usr/bin/env python3
"""Reads back the PDF that test_views printed on the session's CUPS PDF printer.

test_views leaves the job's name in <build>/print-check/job.txt; the printer
writes <PDF folder>/<name>-job_<n>.pdf shortly after the job ends. This check
waits for that file, reads it with pdftotext (the Latin and accented names,
two pages) and keeps page 1 as <build>/artefacts/print-page.png (pdftoppm).
The print preview drew the same page at the same scale: its lowest ink (the
footer) lies as far down the page as on paper, within 2 % of the page's
height (test_views_program leaves the preview's share in print-check/preview.txt).
Without job.txt (no printer, so test_views skipped) it skips.
"""
import glob
import os
import shutil
import subprocess
import sys
import time

SKIP = 77


def lowest_ink_share(pdf):
    """How far down page 1 its lowest dark pixel lies, as a share of the page's height."""
    pgm = subprocess.run(["pdftoppm", "-gray", "-r", "60", "-f", "1", "-l", "1", pdf],
                         capture_output=True, check=True).stdout
    # Binary PGM: "P5", width, height, maximum value, then one byte a pixel.
    fields = []
    at = 0
    while len(fields) < 4:
        while pgm[at:at + 1].isspace():
            at += 1
        if pgm[at:at + 1] == b"#":
            at = pgm.index(b"\n", at) + 1
            continue
        end = at
        while not pgm[end:end + 1].isspace():
            end += 1
        fields.append(pgm[at:end])
        at = end
    width, height = int(fields[1]), int(fields[2])
    pixels = pgm[at + 1:]
    for y in range(height - 1, -1, -1):
        row = pixels[y * width:(y + 1) * width]
        if min(row) < 160:
            return (y + 1) / height
    return 0.0


def main(build):
    marker = os.path.join(build, "print-check", "job.txt")
    if not os.path.exists(marker):
        print("print_pdf_check: no print job was made (no printer); skipped")
        return SKIP
    with open(marker, encoding="utf-16" if open(marker, "rb").read(2) in (b"\xff\xfe", b"\xfe\xff") else "utf-8") as f:
        title = f.read().strip()
    since = os.path.getmtime(marker) - 30
    folder = os.environ.get("KYV_PDF_FOLDER", os.path.expanduser("~/PDF"))
    pdf = None
    for _ in range(200):
        found = [p for p in glob.glob(os.path.join(folder, title + "*.pdf")) if os.path.getmtime(p) >= since]
        if found:
            pdf = max(found, key=os.path.getmtime)
            break
        time.sleep(0.1)
    if not pdf:
        print("print_pdf_check: no PDF of job %r in %s" % (title, folder))
        return 1
    time.sleep(0.5)   # the printer may still be writing it
    text = subprocess.run(["pdftotext", "-enc", "UTF-8", pdf, "-"], capture_output=True, check=True).stdout.decode("utf-8")
    failures = []
    for name in ["François Lefèvre", "Zoë Müller-Łukasiewicz", "Åsa Lindqvist", "Page 1 of 2", "Page 2 of 2",
                 "Nachkommen von Jean Lefèvre"]:
        if name not in text:
            failures.append("missing %r" % name)
    pages = text.count("\f")
    if pages != 2:
        failures.append("%d pages, expected 2" % pages)
    artefacts = os.path.join(build, "artefacts")
    os.makedirs(artefacts, exist_ok=True)
    subprocess.run(["pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf,
                    os.path.join(artefacts, "print-page")], check=True)
    shutil.copyfile(pdf, os.path.join(artefacts, "print-page.pdf"))   # for tools/check_layout.py
    preview = os.path.join(build, "print-check", "preview.txt")
    if os.path.exists(preview):
        with open(preview) as f:
            shown = float(f.read().strip())
        paper = lowest_ink_share(pdf)
        if abs(shown - paper) > 0.02:
            failures.append("the preview's footer lies at %.1f %% of the page, on paper at %.1f %%"
                            % (shown * 100, paper * 100))
        os.remove(preview)
    os.remove(marker)
    if failures:
        print("print_pdf_check: %s\n%s" % ("; ".join(failures), text))
        return 1
    print("print_pdf_check: %s holds both pages and the names; page 1 kept as print-page.png" % pdf)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
