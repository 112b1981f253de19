#!/usr/bin/env python3
"""Reads an RTF file the program wrote back to plain text.

    rtf_text.py <file.rtf>      prints the body text, then the page header
                                and footer text and the texts held in frames

read(path) gives a dict:
  body    - the text a reader sees in the flow, paragraphs and table
            cells ending in "\\n", tabs as "\\t" (hidden text, index entries, field instructions,
            pictures, shapes, font and colour tables are left out);
  header, footer - the page header's and footer's text (a printed page
            repeats them on every page; the page-number field gives no
            text);
  framed  - one entry per paragraph whose text sits in a positioned frame
            (\\posx, \\posy, \\absw, \\phpg, \\pvpg, \\pvpara and their kin):
            its text.
"""
import re
import sys

# Groups whose text is not shown (or not text).
SKIPPED = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "fldinst", "xe", "shpinst", "shprslt", "do",
           "listtable", "listoverridetable", "object", "themedata", "datastore"}
MARGINS = {"header": "header", "headerl": "header", "headerr": "header", "headerf": "header",
           "footer": "footer", "footerl": "footer", "footerr": "footer", "footerf": "footer"}
# Paragraph words that put the paragraph in a frame.
FRAME_WORDS = {"posx", "posy", "posxc", "posxr", "posxl", "posyc", "posyt", "posyb", "absw", "absh", "phpg",
               "pvpg", "pvpara", "phmrg", "pvmrg", "phcol", "dxfrtext"}
TOKEN = re.compile(rb"\\([a-zA-Z]+)(-?\d+)? ?|\\'([0-9a-fA-F]{2})|\\(.)|([{}])|([^\\{}\r\n]+)|[\r\n]+", re.S)


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    out = {"body": [], "header": [], "footer": []}
    framed = []
    # Per group: (skip, where, hidden, uc)
    stack = []
    skip, where, hidden, uc = False, "body", False, 1
    frame = False
    frame_text = []
    pending_skip = 0          # characters to drop after \uN
    star = False

    def emit(text):
        nonlocal pending_skip
        if skip or hidden or not text:
            return
        out[where].append(text)
        if frame and where == "body":
            frame_text.append(text)

    def end_paragraph():
        nonlocal frame_text
        if frame and "".join(frame_text).strip():
            framed.append("".join(frame_text).strip())
        frame_text = []

    for m in TOKEN.finditer(data):
        word, arg, hexa, sym, brace, text = m.groups()
        if pending_skip and (hexa or text or sym):
            if text:
                t = text.decode("latin-1")
                drop = min(pending_skip, len(t))
                pending_skip -= drop
                text = t[drop:].encode("latin-1")
                if not text:
                    continue
            else:
                pending_skip -= 1
                continue
        if brace == b"{":
            stack.append((skip, where, hidden, uc))
            star = False
        elif brace == b"}":
            if stack:
                skip, where, hidden, uc = stack.pop()
        elif word:
            w = word.decode("ascii")
            if w in SKIPPED or (star and w not in MARGINS):
                skip = True
            star = False
            if w in MARGINS:
                where = MARGINS[w]
            elif w in ("par", "cell", "nestcell"):
                emit("\n")
                end_paragraph()
            elif w == "pard":
                end_paragraph()
                frame = False
            elif w in FRAME_WORDS:
                frame = True
            elif w == "line":
                emit("\n")
            elif w == "tab":
                emit("\t")
            elif w == "v":
                hidden = arg != b"0"
            elif w == "uc":
                uc = int(arg or 1)
            elif w == "u":
                n = int(arg)
                emit(chr(n + 65536 if n < 0 else n))
                pending_skip = uc
            elif w in ("emdash", "endash"):
                emit("\u2014" if w == "emdash" else "\u2013")
            elif w in ("lquote", "rquote"):
                emit("'")
            elif w in ("ldblquote", "rdblquote"):
                emit('"')
            elif w == "bullet":
                emit("\u2022")
        elif hexa:
            emit(bytes([int(hexa, 16)]).decode("cp1252", "replace"))
        elif sym:
            s = sym.decode("latin-1")
            if s == "*":
                star = True
            elif s in "\\{}":
                emit(s)
            elif s == "~":
                emit("\u00a0")
            elif s == "\n" or s == "\r":
                emit("\n")
                end_paragraph()
        elif text:
            emit(text.decode("latin-1"))
    end_paragraph()
    return {"body": "".join(out["body"]), "header": "".join(out["header"]), "footer": "".join(out["footer"]),
            "framed": framed}


if __name__ == "__main__":
    result = read(sys.argv[1])
    sys.stdout.write(result["body"])
    print("\n--- header ---\n" + result["header"])
    print("--- footer ---\n" + result["footer"])
    print("--- framed ---")
    for t in result["framed"]:
        print(t)
