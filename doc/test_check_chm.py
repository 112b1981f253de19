#!/usr/bin/env python3
"""Shows that the help check finds dialog topics that are not written for
the user, and tasks of the guide that are not written as tasks: the
English help is made from a copy of doc/dialogs.md in which one dialog's
section is only its own labels and another dialog's section is gone, and
from a copy of doc/guide.md in which one task's steps are prose and
another task has lost its picture; check_chm.py must name exactly those
two topics and those two tasks. With the German language library given,
the German help is made from a copy of doc/de/guide.md that has lost one
task heading, and the check against that English file must name exactly
the topic whose tasks differ.

usage: test_check_chm.py GUIDE DIALOGS IDS LANG_DLL ARTEFACTS WORKDIR [DE_LANG_DLL]
Exits 1 when the check misses a planted fault or names another topic.
"""
import os
import re
import shutil
import subprocess
import sys

DOC = os.path.dirname(os.path.abspath(__file__))

# The contact list's options, described by nothing but the words the
# dialog already shows.
LABEL_LIST = """## IDD_LST_CONTACTS
guide: report-lists

Family Contact List Options: **Phone numbers**, **Mailing addresses**,
**E-mail addresses**. **Only those born in or before**. **OK**, **Cancel**.

"""


def plant(text):
    """The dialogs.md text with the two faults planted."""
    def section(name):
        return re.compile(r"(?ms)^## %s\n.*?(?=^## |\Z)" % re.escape(name))
    text, labels = section("IDD_LST_CONTACTS").subn(LABEL_LIST, text)
    text, removed = section("IDD_LST_RIN_RANGE").subn("", text)
    if labels != 1 or removed != 1:
        sys.exit("test_check_chm: the sections to plant the faults in are missing")
    return text


# The tasks planted in the guide: steps turned into prose, a picture gone.
PROSE_TASK, NO_PICTURE_TASK = "task-relationship", "task-backup"


def task_section(ident):
    return re.compile(r"(?ms)^### [^\n]*\{#%s \.task\}\n.*?(?=^#|\Z)" % re.escape(ident))


def plant_guide(text):
    """The guide's text with its steps and its picture taken from the two
    tasks."""
    def prose(m):
        return re.sub(r"(?m)^\d+\. ", "", m.group(0))

    def no_picture(m):
        return re.sub(r"(?m)^!\[.*\n", "", m.group(0))
    text, steps = task_section(PROSE_TASK).subn(prose, text)
    text, pictures = task_section(NO_PICTURE_TASK).subn(no_picture, text)
    if steps != 1 or pictures != 1:
        sys.exit("test_check_chm: the tasks to plant the faults in are missing")
    return text


# The German task whose heading is planted away: its steps join the task
# before it on the same page.
LOST_TASK, LOST_TASK_PAGE = "task-notes", "guide/sources-notes.htm"


def check_german(ids, de_dll, artefacts, work, english_chm):
    """The German help made without one task heading: the check against
    the English file names that page's tasks, and no other page's."""
    with open(os.path.join(DOC, "de", "guide.md"), encoding="utf-8") as f:
        text, lost = re.subn(r"(?m)^### [^\n]*\{#%s \.task\}\n" % re.escape(LOST_TASK), "", f.read())
    if lost != 1:
        sys.exit("test_check_chm: the German task to plant the fault in is missing")
    planted = os.path.join(work, "guide-de.md")
    with open(planted, "w", encoding="utf-8") as out:
        out.write(text)
    chm = os.path.join(work, "KyvolonDE.chm")
    subprocess.run([sys.executable, os.path.join(DOC, "make_chm.py"), planted, os.path.join(DOC, "de", "dialogs.md"),
                    ids, de_dll, artefacts, os.path.join(work, "chm-work-de"), chm, "DE"], check=True)
    run = subprocess.run([sys.executable, os.path.join(DOC, "check_chm.py"), chm, de_dll, ids,
                          "--english", english_chm], capture_output=True, text=True)
    pages = re.findall(r"check_chm: (\S+) has the tasks (.*), the English file (.*)$", run.stdout, re.M)
    if run.returncode != 1 or [p[0] for p in pages] != [LOST_TASK_PAGE] or LOST_TASK in pages[0][1].split(", ") \
            or LOST_TASK not in pages[0][2].split(", "):
        print(run.stdout)
        sys.exit("test_check_chm: the check against English named %s (exit %d), not the lost task %s of %s"
                 % (pages, run.returncode, LOST_TASK, LOST_TASK_PAGE))


def main():
    if len(sys.argv) not in (7, 8):
        sys.exit(__doc__)
    guide, dialogs, ids, dll, artefacts, work = sys.argv[1:7]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    planted = os.path.join(work, "dialogs.md")
    with open(dialogs, encoding="utf-8") as f, open(planted, "w", encoding="utf-8") as out:
        out.write(plant(f.read()))
    planted_guide = os.path.join(work, "guide.md")
    with open(guide, encoding="utf-8") as f, open(planted_guide, "w", encoding="utf-8") as out:
        out.write(plant_guide(f.read()))
    chm = os.path.join(work, "Kyvolon.chm")
    subprocess.run([sys.executable, os.path.join(DOC, "make_chm.py"), planted_guide, planted, ids, dll, artefacts,
                    os.path.join(work, "chm-work"), chm, "EN"], check=True)
    run = subprocess.run([sys.executable, os.path.join(DOC, "check_chm.py"), chm, dll, ids],
                         capture_output=True, text=True)
    found = sorted(re.findall(r"the topic of (\w+) is (mostly its dialog's own texts|made from its template)",
                              run.stdout))
    expected = [("IDD_LST_CONTACTS", "mostly its dialog's own texts"),
                ("IDD_LST_RIN_RANGE", "made from its template")]
    tasks = sorted(re.findall(r"the task guide/\w[\w-]*\.htm#([\w-]+) \(.*\) has (no numbered steps|no picture)",
                              run.stdout))
    expected_tasks = [(NO_PICTURE_TASK, "no picture"), (PROSE_TASK, "no numbered steps")]
    if run.returncode != 1 or found != expected or tasks != expected_tasks:
        print(run.stdout)
        sys.exit("test_check_chm: the check named %s and %s (exit %d), not the planted %s and %s"
                 % (found, tasks, run.returncode, expected, expected_tasks))
    if len(sys.argv) == 8:
        check_german(ids, sys.argv[7], artefacts, work, chm)
    print("test_check_chm: the check names the planted topics and tasks and no other")


if __name__ == "__main__":
    main()
