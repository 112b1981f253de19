#!/usr/bin/env python3
"""Reads a built help file back with extract_chmLib (package libchm-bin) and
checks it:

  - every context id of its map (#IVB) names a topic that is in the file;
  - every link and picture of its pages and of its contents resolves to a
    file inside it;
  - every id the program can ask for (the dialogs of the language library,
    the help numbers of lang/ids, see helpfile.py) has its topic in the map,
    or its pop-up in cshelp.txt;
  - with CALLS files given (the help calls tests recorded while the program
    ran, one "command id file" line each): each call names this file, and
    its id is in the map (a topic) or among the pop-ups.

usage: check_chm.py CHM LANG_DLL IDS_DIR [CALLS...]
Exits 1 with a line for each fault.
"""
import os
import re
import struct
import subprocess
import sys
import tempfile
from html.parser import HTMLParser

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import helpfile  # noqa: E402

HH_HELP_CONTEXT, HH_TP_HELP_CONTEXTMENU, HH_TP_HELP_WM_HELP = 0x000F, 0x0010, 0x0011
HH_DISPLAY_TOC = 0x0001


class Links(HTMLParser):
    def __init__(self):
        super().__init__()
        self.targets = []

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        for key in ("href", "src"):
            if a.get(key):
                self.targets.append(a[key])
        if tag == "param" and (a.get("name") or "").lower() == "local":
            self.targets.append(a.get("value") or "")


def read_map(root):
    with open(os.path.join(root, "#IVB"), "rb") as f:
        ivb = f.read()
    with open(os.path.join(root, "#STRINGS"), "rb") as f:
        strings = f.read()
    size = struct.unpack_from("<I", ivb, 0)[0]
    out = {}
    for p in range(4, min(len(ivb), 4 + size), 8):
        cid, off = struct.unpack_from("<II", ivb, p)
        end = strings.find(b"\0", off)
        out[cid] = strings[off:end].decode("utf-8")
    return out


def read_popups(root):
    with open(os.path.join(root, "cshelp.h"), encoding="utf-8") as f:
        defines = {n: int(v, 0) for n, v in re.findall(r"#define (\S+) (\S+)", f.read())}
    with open(os.path.join(root, "cshelp.txt"), encoding="utf-8") as f:
        blocks = re.split(r"(?m)^\.topic ", f.read())[1:]
    popups = {}
    for b in blocks:
        name, _, text = b.partition("\n")
        if name.strip() in defines and text.strip():
            popups[defines[name.strip()]] = text.strip()
    return popups


def resolve(page, target):
    target = target.split("#")[0]
    if not target or re.match(r"^[a-z]+:", target, re.I):
        return None
    return os.path.normpath(os.path.join(os.path.dirname(page), target))


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    chm, dll, ids_dir = sys.argv[1:4]
    faults = []
    with tempfile.TemporaryDirectory() as root:
        subprocess.run(["extract_chmLib", chm, root], check=True, stdout=subprocess.DEVNULL)
        files = {os.path.relpath(os.path.join(d, f), root).replace(os.sep, "/")
                 for d, _dirs, fs in os.walk(root) for f in fs}
        topic_map = read_map(root)
        for cid, topic in sorted(topic_map.items()):
            if topic.lstrip("/") not in files:
                faults.append("context 0x%X names %s, which is not in the file" % (cid, topic))
        for page in sorted(f for f in files if f.endswith((".htm", ".html", ".hhc", ".hhk"))):
            parser = Links()
            with open(os.path.join(root, page), encoding="utf-8") as f:
                parser.feed(f.read())
            for target in parser.targets:
                rel = page if not page.endswith((".hhc", ".hhk")) else "x"
                path = resolve(rel, target)
                if path is not None and path.replace(os.sep, "/") not in files:
                    faults.append("%s links to %s, which is not in the file" % (page, target))
        popups = read_popups(root)
    names = dict(helpfile.STANDARD_IDS, **helpfile.read_ids(ids_dir))
    need_topics, need_popups = helpfile.required_contexts(helpfile.read_dialogs(dll), names)
    for cid, who in sorted(need_topics.items()):
        if cid not in topic_map:
            faults.append("no topic for %s (context 0x%X)" % (who, cid))
    for cid, who in sorted(need_popups.items()):
        if cid not in popups:
            faults.append("no pop-up for %s (0x%X)" % (who, cid))
    for calls_file in sys.argv[4:]:
        if not os.path.isfile(calls_file):
            faults.append("%s is missing: the tests that record the help calls have not run" % calls_file)
            continue
        with open(calls_file, encoding="utf-8") as f:
            calls = [line.split(None, 2) for line in f if line.strip()]
        if not calls:
            faults.append("%s records no help call" % calls_file)
        for command, cid, path in calls:
            command, cid = int(command, 0), int(cid, 0)
            if os.path.basename(path.strip().replace("\\", "/")).lower() != os.path.basename(chm).lower():
                faults.append("a call opens %s, not %s" % (path.strip(), os.path.basename(chm)))
            if command == HH_HELP_CONTEXT and cid not in topic_map:
                faults.append("a call asks for context 0x%X, which the map lacks" % cid)
            if command in (HH_TP_HELP_WM_HELP, HH_TP_HELP_CONTEXTMENU) and cid not in popups:
                faults.append("a call asks for pop-up 0x%X, which cshelp.txt lacks" % cid)
    for line in faults:
        print("check_chm: " + line)
    print("check_chm: %d topics in the map, %d pop-ups, %d faults" % (len(topic_map), len(popups), len(faults)))
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
