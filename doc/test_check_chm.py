#!/usr/bin/env python3
"""Shows that the help check finds dialog topics that are not written for
the user: the English help is made from a copy of doc/dialogs.md in which
one dialog's section is only its own labels and another dialog's section
is gone, and check_chm.py must name exactly those two topics.

usage: test_check_chm.py GUIDE DIALOGS IDS LANG_DLL ARTEFACTS WORKDIR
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


def main():
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    guide, dialogs, ids, dll, artefacts, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    planted = os.path.join(work, "dialogs.md")
    with open(dialogs, encoding="utf-8") as f, open(planted, "w", encoding="utf-8") as out:
        out.write(plant(f.read()))
    chm = os.path.join(work, "Kyvolon.chm")
    subprocess.run([sys.executable, os.path.join(DOC, "make_chm.py"), guide, planted, ids, dll, artefacts,
                    os.path.join(work, "chm-work"), chm, "EN"], check=True)
    run = subprocess.run([sys.executable, os.path.join(DOC, "check_chm.py"), chm, dll, ids],
                         capture_output=True, text=True)
    found = sorted(re.findall(r"the topic of (\w+) is (mostly its dialog's own texts|made from its template)",
                              run.stdout))
    expected = [("IDD_LST_CONTACTS", "mostly its dialog's own texts"),
                ("IDD_LST_RIN_RANGE", "made from its template")]
    if run.returncode != 1 or found != expected:
        print(run.stdout)
        sys.exit("test_check_chm: the check named %s (exit %d), not the planted %s"
                 % (found, run.returncode, expected))
    print("test_check_chm: the check names both planted topics and no other")


if __name__ == "__main__":
    main()
