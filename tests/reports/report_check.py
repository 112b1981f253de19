#!/usr/bin/env python3
"""Reads back what test_reports' three-page report made.

test_reports leaves <build>/report-check/job.txt (the print job's name) and
report.rtf. The printed PDF (<PDF folder>/<name>-job_<n>.pdf) must hold every
name and three pages (page 1 kept as report-print.png). With "office" the RTF
file goes through LibreOffice (soffice --headless --convert-to pdf): the PDF
must hold every name, three pages, the portrait (pdfimages) and the table's
faces (pdffonts); page 1 is kept as rtf-report.png. With "unrtf" the RTF
file's text (unrtf's text personality with Unicode output) must hold every name. Without job.txt (no printer)
the check skips; the office check skips where soffice is not installed.
"""
import glob
import html
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
NAMES = ["François Lefèvre", "Zoë Müller-Łukasiewicz", "Γεώργιος Παπαδόπουλος", "Анна Кузнецова",
         "王秀英", "山田 花子", "Descendants of Jean Lefèvre", "Lyon", "Register", "Москва", "東京"]


def run(args, **kw):
    return subprocess.run(args, capture_output=True, check=True, **kw).stdout


def missing_names(text):
    squeezed = " ".join(text.split())
    return ["missing %r" % n for n in NAMES if n not in squeezed and n.replace(" ", "") not in squeezed.replace(" ", "")]


def check_pdf(pdf, artefact, build):
    text = run(["pdftotext", "-enc", "UTF-8", pdf, "-"]).decode("utf-8")
    failures = missing_names(text)
    pages = int([l for l in run(["pdfinfo", pdf]).decode().splitlines() if l.startswith("Pages:")][0].split()[1])
    if pages != 3:
        failures.append("%d pages, expected 3" % pages)
    artefacts = os.path.join(build, "artefacts")
    os.makedirs(artefacts, exist_ok=True)
    run(["pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf, os.path.join(artefacts, artefact)])
    if artefact == "report-print":
        shutil.copyfile(pdf, os.path.join(artefacts, artefact + ".pdf"))   # for tools/check_layout.py
    return failures, text


def printed(build, check):
    with open(os.path.join(check, "job.txt"), encoding="utf-8") as f:
        title = f.read().strip()
    since = os.path.getmtime(os.path.join(check, "job.txt")) - 120
    folder = os.environ.get("KYV_PDF_FOLDER", os.path.expanduser("~/PDF"))
    pdf = None
    for _ in range(200):
        found = [p for p in glob.glob(os.path.join(folder, title + "*.pdf")) if os.path.getmtime(p) >= since]
        if found:
            pdf = max(found, key=os.path.getmtime)
            break
        time.sleep(0.1)
    if not pdf:
        return ["no PDF of job %r in %s" % (title, folder)]
    time.sleep(0.5)
    failures, text = check_pdf(pdf, "report-print", build)
    if failures:
        failures.append(text)
    return failures


def office(build, check):
    soffice = shutil.which("soffice")
    if not soffice:
        print("report_check: soffice (package libreoffice-writer) is not installed; the RTF file was not opened")
        return None
    out = tempfile.mkdtemp()
    profile = "file://" + tempfile.mkdtemp()
    run([soffice, "-env:UserInstallation=" + profile, "--headless", "--convert-to", "pdf", "--outdir", out,
         os.path.join(check, "report.rtf")], timeout=300)
    pdf = os.path.join(out, "report.pdf")
    if not os.path.exists(pdf):
        return ["LibreOffice made no PDF of report.rtf"]
    failures, text = check_pdf(pdf, "rtf-report", build)
    images = run(["pdfimages", "-list", pdf]).decode().splitlines()[2:]
    if not images:
        failures.append("no picture in LibreOffice's PDF")
    fonts = run(["pdffonts", pdf]).decode()
    # The table's faces: Arial (or the metric twin the system puts in its
    # place) and the CJK face of its Japanese row.
    for faces in [("Arial", "Liberation", "NimbusSans"), ("WenQuanYi",)]:
        if not any(face in fonts for face in faces):
            failures.append("none of the faces %s in the PDF:\n%s" % (", ".join(faces), fonts))
    if failures:
        failures.append(text)
    return failures


def unrtf(check):
    tool = shutil.which("unrtf")
    if not tool:
        print("report_check: unrtf is not installed")
        return None
    # unrtf's own text personality prints no character outside ASCII (it
    # lacks the Unicode entries of its HTML personality): the same
    # personality with those entries, and the entities decoded.
    conf = tempfile.mkdtemp()
    with open("/usr/share/unrtf/text.conf", encoding="latin-1") as f:
        text_conf = f.read()
    with open(os.path.join(conf, "utext.conf"), "w", encoding="latin-1") as f:
        f.write(text_conf + "\nutf8_encoding\n\t\nunisymbol_print\n\t&#%;\n")
    text = html.unescape(run([tool, "-P", conf, "-t", "utext", os.path.join(check, "report.rtf")], cwd=conf)
                         .decode("utf-8", "replace"))
    failures = missing_names(text)
    if failures:
        failures.append(text)
    return failures


def main(build, what):
    build = os.path.abspath(build)
    check = os.path.join(build, "report-check")
    if not os.path.exists(os.path.join(check, "job.txt")):
        print("report_check: test_reports made no report (no printer); skipped")
        return SKIP
    failures = printed(build, check) if what == "print" else office(build, check) if what == "office" else unrtf(check)
    if failures is None:
        return SKIP
    if failures:
        print("report_check %s:\n%s" % (what, "\n".join(failures)))
        return 1
    print("report_check %s: every name%s" % (what, "" if what == "unrtf" else ", three pages, artefact kept"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
