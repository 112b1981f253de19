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
import struct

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


def read_ids(ids_dir):
    """name -> number of every #define in lang/ids/*.h."""
    names = {}
    for path in sorted(glob.glob(os.path.join(ids_dir, "*.h"))):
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

def _resources(data):
    """(type, name) -> bytes of every resource of a PE file (first language)."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    nsec = struct.unpack_from("<H", data, pe + 6)[0]
    optsize = struct.unpack_from("<H", data, pe + 20)[0]
    opt = pe + 24
    magic = struct.unpack_from("<H", data, opt)[0]
    dirs = opt + (112 if magic == 0x20B else 96)
    rsrc_rva = struct.unpack_from("<I", data, dirs + 2 * 8)[0]
    sections = []
    for i in range(nsec):
        s = opt + optsize + 40 * i
        vsize, va, rawsize, raw = struct.unpack_from("<IIII", data, s + 8)
        sections.append((va, max(vsize, rawsize), raw))

    def off(rva):
        for va, size, raw in sections:
            if va <= rva < va + size:
                return raw + rva - va
        raise ValueError("RVA outside the sections")

    base = off(rsrc_rva)

    def entries(d):
        named, ids = struct.unpack_from("<HH", data, base + d + 12)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", data, base + d + 16 + 8 * i)
            yield name, target

    out = {}
    for rtype, t in entries(0):
        if not t & 0x80000000:
            continue
        for rname, n in entries(t & 0x7FFFFFFF):
            if rname & 0x80000000 or not n & 0x80000000:
                continue   # named resources are not the program's
            for _lang, leaf in entries(n & 0x7FFFFFFF):
                rva, size = struct.unpack_from("<II", data, base + leaf)
                out.setdefault((rtype, rname), data[off(rva):off(rva) + size])
                break
    return out


def _sz_or_ord(b, p):
    w = struct.unpack_from("<H", b, p)[0]
    if w == 0:
        return "", p + 2
    if w == 0xFFFF:
        return struct.unpack_from("<H", b, p + 2)[0], p + 4
    end = p
    while struct.unpack_from("<H", b, end)[0]:
        end += 2
    return b[p:end].decode("utf-16-le"), end + 2


CLASS_ORDINALS = {0x80: "Button", 0x81: "Edit", 0x82: "Static", 0x83: "ListBox",
                  0x84: "ScrollBar", 0x85: "ComboBox"}


def parse_dialog(b):
    """(caption, [(control id, class, text, style)]) of a dialog template."""
    ex = struct.unpack_from("<HH", b, 0) == (1, 0xFFFF)
    if ex:
        _help, _exstyle, style, count = struct.unpack_from("<IIIH", b, 4)
        p = 26
    else:
        style, _exstyle, count = struct.unpack_from("<IIH", b, 0)
        p = 18
    _menu, p = _sz_or_ord(b, p)
    _cls, p = _sz_or_ord(b, p)
    caption, p = _sz_or_ord(b, p)
    if style & 0x40 or style & 0x48 == 0x48:   # DS_SETFONT (or DS_SHELLFONT)
        p += 6 if ex else 2
        _face, p = _sz_or_ord(b, p)
    controls = []
    for _ in range(count):
        p = (p + 3) & ~3
        if ex:
            _h, _x, cstyle = struct.unpack_from("<III", b, p)
            cid = struct.unpack_from("<i", b, p + 20)[0]
            p += 24
        else:
            cstyle = struct.unpack_from("<I", b, p)[0]
            cid = struct.unpack_from("<h", b, p + 16)[0]
            p += 18
        cls, p = _sz_or_ord(b, p)
        text, p = _sz_or_ord(b, p)
        extra = struct.unpack_from("<H", b, p)[0]
        p += 2 + extra
        if isinstance(cls, int):
            cls = CLASS_ORDINALS.get(cls, str(cls))
        controls.append((cid & 0xFFFFFFFF if cid >= 0 else cid, cls, text if isinstance(text, str) else "", cstyle))
    return caption if isinstance(caption, str) else "", controls


def read_dialogs(dll_path):
    """template id -> (caption, controls) of every dialog of a PE file."""
    with open(dll_path, "rb") as f:
        res = _resources(f.read())
    return {name: parse_dialog(b) for (rtype, name), b in sorted(res.items()) if rtype == 5}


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
