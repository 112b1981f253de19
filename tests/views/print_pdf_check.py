#!/usr/bin/env python3
"""Reads back the PDF that test_views printed on the session's CUPS PDF printer.

test_views leaves the job's name in <build>/print-check/job.txt; the printer
writes <PDF folder>/<name>-job_<n>.pdf shortly after the job ends. This check
waits for that file, reads it with pdftotext (the Latin and accented names,
two pages) and keeps page 1 as <build>/artefacts/print-page.png (pdftoppm).
Without job.txt (no printer, so test_views skipped) it skips.
"""
import glob
import os
import subprocess
import sys
import time

SKIP = 77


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
    os.remove(marker)
    if failures:
        print("print_pdf_check: %s\n%s" % ("; ".join(failures), text))
        return 1
    print("print_pdf_check: %s holds both pages and the names; page 1 kept as print-page.png" % pdf)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
