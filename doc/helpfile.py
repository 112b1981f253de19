"""What the help file is made from and checked against, shared by
make_chm.py and check_chm.py:

  - the dialog templates of the language library (read from the built DLL,
    so the ids are the ones the program uses), with their controls;
  - the help numbers of lang/ids/*.h (IDH_, IDHD_, IDHF_, see help.h) and
    the names of the dialogs and controls;
  - the context ids the program asks for, with the topic or pop-up each
    needs.

Context ids (the program's calls):
  dialog (F1, Help button)     0x20000 + template id, or + IDHD_ number
  control pop-up (F1, "?")     ((dialog help id + 0x8000) << 16) + control id
  edit-screen field pop-up     0x80000000 + (103 << 16) + IDHF_ number
  topic by number              IDH_ number as it stands
"""
import glob
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "tools"))
import peresources  # noqa: E402

DIALOG_BASE = 0x20000
FIELD_WINDOW = 103
SHEET_HELP_IDS = {298: "Preferences", 299: "Reports"}   # property sheets' own help ids
SHEET_CONTROLS = [(1, "OK"), (2, "Cancel"), (9, "Help"), (0x3020, "tabs"), (0x3021, "Apply")]

STANDARD_IDS = {"IDOK": 1, "IDCANCEL": 2, "ID_HELP": 57670}   # the system's, for dialogs.md
DEFINE = re.compile(r"^\s*#define\s+([A-Za-z_]\w*)\s+(-?(?:0x[0-9A-Fa-f]+|\d+))\b", re.M)


def control_help_id(dialog_help_id, control_id):
    return ((dialog_help_id + 0x8000) << 16) + control_id & 0xFFFFFFFF


def field_help_id(number):
    return control_help_id(FIELD_WINDOW, number)


def read_ids(ids):
    """name -> number of every #define in lang/ids/*.h, and in the further
    headers named after it (IDS: folders and files joined by ",", e.g. the
    help numbers a dialog of the program keeps in its own header)."""
    names = {}
    paths = []
    for one in ids.split(","):
        paths += sorted(glob.glob(os.path.join(one, "*.h"))) if os.path.isdir(one) else [one]
    for path in paths:
        with open(path, encoding="utf-8") as f:
            for name, value in DEFINE.findall(f.read()):
                names.setdefault(name, int(value, 0))
    return names


def help_numbers(names):
    """The IDH_, IDHD_ and IDHF_ numbers: three dicts name -> number."""
    pick = lambda prefix: {n: v for n, v in names.items() if n.startswith(prefix)}
    topics = {n: v for n, v in pick("IDH_").items()}
    return topics, pick("IDHD_"), pick("IDHF_")


# ---- Dialog templates of a PE file ----------------------------------------

def read_dialogs(dll_path):
    """template id -> (caption, [(control id, class, text, style)]) of every
    dialog of a PE file."""
    dialogs = peresources.read_resources(dll_path).get(peresources.RT_DIALOG, {})
    out = {}
    for name, raw in sorted((n, b) for n, b in dialogs.items() if isinstance(n, int)):
        caption, controls = peresources.dialog_of(raw)
        out[name] = (caption, [(cid, cls, text, style) for cid, cls, style, text in controls])
    return out


def read_strings(dll_path):
    """string id -> text of the string table of a PE file."""
    tables = peresources.read_resources(dll_path).get(peresources.RT_STRING, {})
    out = {}
    for block, raw in tables.items():
        if not isinstance(block, int):
            continue
        pos = 0
        for k in range(16):
            n = int.from_bytes(raw[pos:pos + 2], "little")
            pos += 2
            if n:
                out[(block - 1) * 16 + k] = raw[pos:pos + 2 * n].decode("utf-16-le", "replace")
            pos += 2 * n
    return out


def helped_controls(controls):
    """The controls of a template that have a control help id (1..0xFFFE)."""
    seen = set()
    for cid, cls, text, style in controls:
        if 1 <= cid <= 0xFFFE and cid not in seen:
            seen.add(cid)
            yield cid, cls, text, style


# ---- The ids the program asks for ----------------------------------------

def required_contexts(dialogs, names):
    """{context id: what asks for it} of the topics (HH_HELP_CONTEXT) and
    {context id: what asks for it} of the pop-ups (cshelp.txt)."""
    topics_by_number, dialog_numbers, field_numbers = help_numbers(names)
    topics, popups = {}, {}
    for tid, (caption, controls) in dialogs.items():
        topics[DIALOG_BASE + tid] = "dialog %d %s" % (tid, caption)
        for cid, _cls, _text, _style in helped_controls(controls):
            popups[control_help_id(tid, cid)] = "control %d of dialog %d" % (cid, tid)
    for name, n in dialog_numbers.items():
        topics[DIALOG_BASE + n] = name
    for name, n in topics_by_number.items():
        topics[n] = name
    for sheet in SHEET_HELP_IDS:
        for cid, _label in SHEET_CONTROLS:
            popups[control_help_id(sheet, cid)] = "control %d of sheet %d" % (cid, sheet)
    for name, n in field_numbers.items():
        popups[field_help_id(n)] = name
    return topics, popups


def plain_label(text):
    """A control's text as the help names it: without its access key, be it
    marked in the text ("&File") or after it ("ファイル(&F)"), and without a
    trailing colon or dots."""
    text = re.sub(r"\s*\(&\w\)", "", text).replace("&", "")
    return text.rstrip(".:：…").strip()


def dialog_texts(caption, controls):
    """The texts a dialog shows of itself: its caption and its controls'
    texts, as the help names them."""
    texts = {plain_label(caption or "")}
    texts.update(plain_label(text) for _cid, _cls, text, _style in controls)
    return {t for t in texts if len(t) > 1}


def own_text_share(text, own_texts):
    """The share (0..1) of the letters of a topic's text that are the
    dialog's own texts (dialog_texts): a topic that only repeats the labels
    the user already sees scores near 1."""
    def letters(t):
        return len(re.findall(r"[^\W\d_]", t))
    total = letters(text)
    if not total:
        return 1.0
    rest = text.casefold()
    for own in sorted(own_texts, key=len, reverse=True):
        rest = rest.replace(own.casefold(), " ")
    return 1.0 - letters(rest) / total
