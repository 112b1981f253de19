#!/usr/bin/env python3
"""Keeps what the report tests wrote and compares a later run with it.

    report_output.py save    <build> <folder>   keep this run's output in <folder>
    report_output.py compare <build> <folder>   compare this run's output with <folder>

A run's output is what test_render, test_reports and test_collect leave for
their read-back checks:
  - every RTF file in <build>/render-check, <build>/report-check and
    <build>/artefacts, byte for byte but for the tests' temp folder names
    (kyvtest-<process>-<n>), which a report printing a picture's path shows;
  - the text (pdftotext -layout) and page count of each printed PDF the
    render and report checks name: <build>/render-check/<key>.txt ("job:",
    "older:") and <build>/report-check/job.txt, found in the PDF printer's
    folder as render_check.py finds them (KYV_PDF_FOLDER, else the folder
    scripts/session.sh gives the prefix in WINEPREFIX, else ~/PDF).
Run the tests first (bash scripts/test.sh -R 'test_render|test_reports|test_collect').

A job's file is looked for only near the time its check file was written,
and a compare accepts any PDF of the job from that time whose text matches:
where the printer's folder is shared, another run printing the same job
meanwhile does not make a false difference.

Exit status: 0 same (or saved), 1 differences (listed), 2 nothing to read.
"""
import difflib
import glob
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

from printed_jobs import job_pdfs

RTF_FOLDERS = ["render-check", "report-check", "artefacts"]
# The tests' own temp folders (kyvtest-<process>-<n>) differ from run to run;
# a report that prints a file's path shows them, centred: on such an RTF line
# the name and the position, on such a printed page the name and the spacing
# (the text's layout follows the path's width) are left out of the compare.
RUN_FOLDER = re.compile(r"kyvtest-[0-9]+-[0-9]+")


def masked_line(line):
    if "kyvtest-" not in line:
        return line
    line = RUN_FOLDER.sub("kyvtest-N-N", line)
    line = re.sub(r"\\posx-?[0-9]+", r"\\posxN", line)
    return " ".join(line.split())


def masked(data):
    """RTF bytes by line, printed text by page."""
    if isinstance(data, bytes):
        return "\n".join(masked_line(l) for l in data.decode("latin-1").split("\n")).encode("latin-1")
    pages = []
    for page in data.split("\f"):
        if "kyvtest-" in page:
            page = "\n".join(" ".join(RUN_FOLDER.sub("kyvtest-N-N", l).split()) for l in page.split("\n"))
        pages.append(page)
    return "\f".join(pages)


def pdf_folder():
    """The PDF printer's folder as scripts/session.sh chooses it: the
    prefix's own PDF folder, else (older sessions) ~/PDF-<name> for a prefix
    $HOME/.wine-<name>, else ~/PDF."""
    if os.environ.get("KYV_PDF_FOLDER"):
        return os.environ["KYV_PDF_FOLDER"]
    prefix = os.environ.get("WINEPREFIX", "")
    if prefix and os.path.isdir(os.path.join(prefix, "PDF")):
        return os.path.join(prefix, "PDF")
    name = os.path.basename(os.environ.get("WINEPREFIX", "")).replace(".wine-", "", 1)
    name = re.sub(r"[^A-Za-z0-9_-]", "_", name)
    own = os.path.expanduser("~/PDF-" + name)
    if name and name != "kyvolon" and os.environ.get("WINEPREFIX", "").startswith(os.path.expanduser("~/.wine-")) \
            and os.path.isdir(own):
        return own
    return os.path.expanduser("~/PDF")


def read_fields(path):
    """The check file's fields, the first of each key; "pdf" as the list of
    every text the printed PDF must hold."""
    fields = {"pdf": []}
    with open(path, encoding="utf-8") as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition(": ")
            if key == "pdf":
                fields["pdf"].append(value)
            else:
                fields.setdefault(key, value)
    return fields


def candidates(job, written):
    """The PDFs of a job's title from around the time its check file was
    written, oldest first (the printer names a file after the title, blanks
    made "_")."""
    names = job_pdfs(pdf_folder(), job)
    near = [p for p in names if written - 300 <= os.path.getmtime(p) <= written + 120]
    return sorted(near, key=os.path.getmtime)


def pdf_text(path):
    text = subprocess.run(["pdftotext", "-layout", "-enc", "UTF-8", path, "-"],
                          capture_output=True, check=True).stdout.decode("utf-8")
    pages = text.count("\f")
    return "pages: %d\n%s" % (pages, masked(text))


def printed_jobs(build):
    """{name: (job, older, check file's time, texts it must hold)} for every
    printed report; older -1 where the job is any of its time that holds the
    texts (a title the file name does not keep)."""
    jobs = {}
    for txt in sorted(glob.glob(os.path.join(build, "render-check", "*.txt"))):
        fields = read_fields(txt)
        if fields.get("job"):
            name = "render-" + os.path.splitext(os.path.basename(txt))[0]
            older = int(fields.get("older") or 0) if fields["job"].isascii() else -1
            jobs[name] = (fields["job"], older, os.path.getmtime(txt), fields["pdf"])
    job_txt = os.path.join(build, "report-check", "job.txt")
    if os.path.exists(job_txt):
        with open(job_txt, encoding="utf-8") as f:
            jobs["report-three-pages"] = (f.read().strip(), 0, os.path.getmtime(job_txt), [])
    return jobs


def holds(text, wanted):
    squeezed = " ".join(text.split())
    return all(w in squeezed or w.replace(" ", "") in squeezed.replace(" ", "") for w in wanted)


def chosen(found, older, wanted):
    """The PDF the read-back check reads: the older-th newest; for a negative
    older (a job printed more than once in no fixed order, or a title the
    file name does not keep) the newest that holds every wanted text."""
    if not found:
        return None
    if older < 0:
        for pdf in reversed(found):
            if holds(pdf_text(pdf), wanted):
                return pdf
        return None
    return found[-1 - older] if len(found) > older else None


def rtf_files(build):
    out = {}
    for sub in RTF_FOLDERS:
        for path in sorted(glob.glob(os.path.join(build, sub, "*.rtf"))):
            out[sub + "/" + os.path.basename(path)] = path
    return out


def save(build, folder):
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(os.path.join(folder, "rtf"))
    os.makedirs(os.path.join(folder, "pdf"))
    manifest = {"rtf": {}, "pdf": {}}
    for name, path in rtf_files(build).items():
        flat = name.replace("/", "__")
        shutil.copyfile(path, os.path.join(folder, "rtf", flat))
        manifest["rtf"][name] = flat
    missing = []
    for name, (job, older, written, wanted) in printed_jobs(build).items():
        pdf = chosen(candidates(job, written), older, wanted)
        if not pdf:
            missing.append(name)
            continue
        with open(os.path.join(folder, "pdf", name + ".txt"), "w", encoding="utf-8") as f:
            f.write(pdf_text(pdf))
        manifest["pdf"][name] = job
    with open(os.path.join(folder, "manifest.json"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=1, sort_keys=True, ensure_ascii=False)
    print("report_output: kept %d RTF files and %d printed texts in %s" %
          (len(manifest["rtf"]), len(manifest["pdf"]), folder))
    for name in missing:
        print("report_output: no PDF found for %s" % name)
    return 0 if manifest["rtf"] or manifest["pdf"] else 2


def first_difference(old, new, label):
    diff = list(difflib.unified_diff(old.splitlines(), new.splitlines(), "kept/" + label, "now/" + label,
                                     lineterm="", n=1))
    return "\n".join(diff[:40]) + ("\n..." if len(diff) > 40 else "")


def compare(build, folder):
    manifest_path = os.path.join(folder, "manifest.json")
    if not os.path.exists(manifest_path):
        print("report_output: nothing kept in %s" % folder)
        return 2
    with open(manifest_path, encoding="utf-8") as f:
        manifest = json.load(f)
    differences = []
    now_rtf = rtf_files(build)
    for name, flat in sorted(manifest["rtf"].items()):
        if name not in now_rtf:
            differences.append("%s: not written" % name)
            continue
        with open(os.path.join(folder, "rtf", flat), "rb") as f:
            old = masked(f.read())
        with open(now_rtf[name], "rb") as f:
            new = masked(f.read())
        if old != new:
            differences.append("%s: differs (%s now, %s kept)\n%s" % (
                name, hashlib.sha1(new).hexdigest()[:10], hashlib.sha1(old).hexdigest()[:10],
                first_difference(old.decode("latin-1"), new.decode("latin-1"), name)))
    for name in sorted(set(now_rtf) - set(manifest["rtf"])):
        differences.append("%s: new, not kept" % name)
    jobs = printed_jobs(build)
    for name, job in sorted(manifest["pdf"].items()):
        with open(os.path.join(folder, "pdf", name + ".txt"), encoding="utf-8") as f:
            old = masked(f.read())
        if name not in jobs:
            differences.append("%s: no check file names job %r" % (name, job))
            continue
        job, older, written, wanted = jobs[name]
        found = candidates(job, written)
        texts = [pdf_text(p) for p in found]
        if old in texts:
            continue
        pdf = chosen(found, older, wanted)
        if not pdf:
            differences.append("%s: no PDF of job %r" % (name, job))
            continue
        differences.append("%s: printed text differs\n%s" % (name, first_difference(old, pdf_text(pdf), name)))
    for name in sorted(set(jobs) - set(manifest["pdf"])):
        differences.append("%s: printed now, not kept" % name)
    for d in differences:
        print(d)
    print("report_output: %d RTF files and %d printed texts compared, %d differences" %
          (len(manifest["rtf"]), len(manifest["pdf"]), len(differences)))
    return 1 if differences else 0


def main(argv):
    if len(argv) != 4 or argv[1] not in ("save", "compare"):
        print(__doc__)
        return 2
    build, folder = os.path.abspath(argv[2]), os.path.abspath(argv[3])
    return save(build, folder) if argv[1] == "save" else compare(build, folder)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
