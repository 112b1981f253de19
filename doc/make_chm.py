#!/usr/bin/env python3
"""Makes the help file <program>.chm of one language:

  guide/<slug>.htm     one topic per chapter and section of doc/guide.md;
                       a heading's attribute help="IDH_..." gives it the
                       context id of that number
  dialogs/<name>.htm   one topic per dialog template of the language library
                       (context 0x20000 + template id), and one per dialog
                       help number IDHD_ (0x20000 + n); the texts are the
                       sections of doc/dialogs.md, named by the IDD_, IDHD_
                       or IDH_ name, where one is written
  cshelp.txt, .h       the pop-ups of every control (F1, "?", right click)
                       and of the edit screens' fields (IDHF_)
  pictures/<name>.png  the screenshots the topics show, from the build's
                       artefacts (a picture not made yet is left out with a
                       line naming it)

pandoc turns the Markdown into HTML, chmcmd compiles the project, and the
context topics' names are mended (chmfix.py). Every id the program asks for
(helpfile.required_contexts) must get a topic, else the build stops.

usage: make_chm.py GUIDE DIALOGS IDS_DIR LANG_DLL ARTEFACTS WORKDIR OUT_CHM
"""
import html
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chmfix  # noqa: E402
import helpfile  # noqa: E402

IMAGE = re.compile(r"!\[([^\]]*)\]\(([^)\s]+\.png)\)")
HEADING = re.compile(r"^(#{1,2}) (.*?)\s*(\{[^}]*\})?\s*$")
SPLIT = "KYVTOPICSPLIT"


def slugify(text):
    return re.sub(r"[^a-z0-9]+", "-", text.lower()).strip("-")


class Topic:
    def __init__(self, path, title, markdown, level=1, context_names=()):
        self.path = path                    # inside the .chm, e.g. guide/x.htm
        self.title = title
        self.markdown = markdown
        self.level = level
        self.context_names = list(context_names)
        self.html = ""
        self.children = []


def split_guide(text):
    """The guide's topics, each level-1 chapter with its level-2 sections."""
    text = re.sub(r"(?s)\A---.*?\n---\n", "", text)
    topics, current = [], None
    for line in text.splitlines():
        m = HEADING.match(line)
        if m:
            attrs = m.group(3) or ""
            ident = re.search(r"#([\w-]+)", attrs)
            slug = ident.group(1) if ident else slugify(m.group(2))
            names = re.findall(r'help="([^"]+)"', attrs)
            names = [n for group in names for n in group.split(",")]
            current = Topic("guide/%s.htm" % slug, m.group(2), "", len(m.group(1)), names)
            if current.level == 1 or not topics:
                topics.append(current)
            else:
                topics[-1].children.append(current)
            continue
        if current:
            current.markdown += line + "\n"
    return topics


def read_dialog_texts(path):
    """name -> (guide slug or None, Markdown, {control name: pop-up text})."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    out = {}
    for part in re.split(r"(?m)^## ", text)[1:]:
        head, _, body = part.partition("\n")
        name = head.strip()
        guide = None
        m = re.match(r"guide: *(\S+)\n", body.lstrip("\n"))
        if m:
            guide = m.group(1)
            body = body.lstrip("\n")[m.end():]
        controls = dict(re.findall(r"(?m)^- (ID\w+): (.+)$", body))
        prose = re.sub(r"(?m)^- ID\w+: .+\n?", "", body).strip()
        out[name] = (guide, prose, controls)
    return out


def pandoc_html(fragments):
    """The HTML of each Markdown fragment, by one run of pandoc."""
    joined = "".join("%s\n\n%s-%d\n\n" % (md, SPLIT, i) for i, md in enumerate(fragments))
    out = subprocess.run(["pandoc", "--from", "markdown", "--to", "html5"], input=joined,
                         capture_output=True, text=True, check=True).stdout
    parts = re.split(r"<p>%s-\d+</p>\s*" % SPLIT, out)
    return parts[:len(fragments)]


def control_label(controls, index):
    """The words a user sees for a control: its own text, or the label
    before it for a field or list."""
    cid, cls, text, style = controls[index]
    own = text.replace("&", "").rstrip(".:").strip()
    if own or cls.lower() in ("button", "static"):
        return own
    for _cid, pcls, ptext, _s in reversed(controls[:index]):
        if pcls.lower() == "static" and ptext.strip():
            return ptext.replace("&", "").rstrip(":").strip()
        if pcls.lower() != "static":
            break
    return ""


def control_popup(cid, cls, label, style, caption, text=""):
    c = cls.lower()
    if cid == 1:
        return "Accepts what you entered and closes the window."
    if cid == 2:
        return "Closes the window; what you changed here is not kept."
    if cid in (9, 57670):
        return "Opens the help topic of this window."
    quoted = '"%s"' % label if label else "this"
    if c == "button":
        kind = style & 0xF
        if kind in (2, 3, 5, 6):
            return "Check %s to turn the choice on; clear it to turn it off." % quoted
        if kind in (4, 9):
            return "Choose %s among the options of its group." % quoted
        if kind == 7:
            return "The group %s gathers the choices inside it." % quoted
        if text.rstrip().endswith("..."):
            return "Opens the window for %s." % quoted
        return "Carries out %s in the %s window." % (quoted, caption)
    if c in ("edit", "richedit20w", "richedit20a"):
        return "Type %s here." % (label if label else "the text")
    if c == "combobox":
        return "Choose %s from the list, or type it where the box allows." % (label or "an entry")
    if c in ("listbox", "syslistview32", "systreeview32"):
        return "The list%s. Click an entry to choose it; double-click to open it where the window allows." % (
            " " + quoted if label else "")
    if c == "systabcontrol32":
        return "The tabs switch between the pages of this window."
    if c == "msctls_progress32":
        return "Shows how far the work has come."
    if c == "static":
        return "Shows %s." % (quoted if label else "what the window reports here")
    return "Part of the %s window%s." % (caption, ": " + label if label else "")


def page(title, body, depth):
    up = "../" * depth
    return ("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>%s</title>\n<link rel=\"stylesheet\" href=\"%shelp.css\">\n</head>\n"
            "<body>\n<h1>%s</h1>\n%s\n</body>\n</html>\n" % (
                html.escape(title), up, html.escape(title), body))


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def sitemap(items):
    """An .hhc list of (title, path, children)."""
    out = ["<ul>"]
    for title, path, children in items:
        out.append('<li><object type="text/sitemap"><param name="Name" value="%s">'
                   '<param name="Local" value="%s"></object>' % (html.escape(title, True), path))
        if children:
            out.extend(sitemap(children))
    out.append("</ul>")
    return out


def main():
    if len(sys.argv) != 8:
        sys.exit(__doc__)
    guide_md, dialogs_md, ids_dir, dll, artefacts, work, out_chm = (os.path.abspath(a) for a in sys.argv[1:])
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    names = dict(helpfile.STANDARD_IDS, **helpfile.read_ids(ids_dir))
    dialogs = helpfile.read_dialogs(dll)
    number_names = {}
    for n, v in sorted(names.items()):
        if n.startswith("IDD_") or n.startswith("AFX_IDD_"):
            number_names.setdefault(v, n)
    texts = read_dialog_texts(dialogs_md)

    with open(guide_md, encoding="utf-8") as f:
        guide = split_guide(f.read())
    all_guide = [t for top in guide for t in [top] + top.children]
    slugs = {os.path.basename(t.path)[:-4]: t for t in all_guide}

    # Pictures: copied from the artefacts, or a line in their place.
    pictures = []

    def with_pictures(md):
        def one(m):
            caption, name = m.group(1), os.path.basename(m.group(2))
            found = os.path.join(artefacts, name)
            if os.path.isfile(found):
                os.makedirs(os.path.join(work, "pictures"), exist_ok=True)
                shutil.copyfile(found, os.path.join(work, "pictures", name))
                pictures.append("pictures/" + name)
                return "![%s](../pictures/%s)" % (caption, name)
            return "*(%s: the screenshot %s is made by the tests.)*" % (caption, name)
        return IMAGE.sub(one, md)

    # Dialog topics: one per template, one per dialog help number.
    dialog_topics = []
    for tid, (caption, controls) in sorted(dialogs.items()):
        name = number_names.get(tid, "IDD_%d" % tid)
        dialog_topics.append((name, caption or name, controls, [helpfile.DIALOG_BASE + tid]))
    _, dialog_numbers, field_numbers = helpfile.help_numbers(names)
    for name, n in sorted(dialog_numbers.items()):
        if name not in texts:
            sys.exit("make_chm: %s has no section in %s" % (name, dialogs_md))
        dialog_topics.append((name, None, [], [helpfile.DIALOG_BASE + n]))

    popups = {}   # context id -> (name, text)
    fragments, owners = [], []
    for t in all_guide:
        links = "".join("\n- [%s](%s)" % (c.title, os.path.basename(c.path)) for c in t.children)
        fragments.append(with_pictures(t.markdown) + ("\n\nIn this chapter:\n" + links if links else ""))
        owners.append(t)
    pages = []
    for name, caption, controls, ids in dialog_topics:
        guide_slug, prose, control_texts = texts.get(name, (None, "", {}))
        if prose.startswith("# "):   # a title of its own
            caption, _, prose = prose[2:].partition("\n")
            caption = caption.strip()
        caption = caption or name
        body = with_pictures(prose) if prose else (
            "The %s window. What each of its parts does is listed below; press F1 on a part, "
            "or right-click it, to see its line alone." % caption)
        parts = []
        helped = list(helpfile.helped_controls(controls))
        for index, (cid, cls, text, style) in enumerate(controls):
            if (cid, cls, text, style) not in helped:
                continue
            label = control_label(controls, index)
            cname = next((n for n, v in names.items() if v == cid and n in control_texts), None)
            popup = control_texts[cname] if cname else control_popup(cid, cls, label, style, caption, text)
            popups[helpfile.control_help_id(ids[0] - helpfile.DIALOG_BASE, cid)] = (
                "H%s_%d" % (name, cid), popup)
            if cls.lower() != "static" and (label or cname):
                parts.append("- **%s**: %s" % (label, popup) if label else "- " + popup)
        if parts:
            body += "\n\n## Its parts\n\n" + "\n".join(parts)
        if guide_slug:
            if guide_slug not in slugs:
                sys.exit("make_chm: %s names the guide topic %s, which does not exist" % (name, guide_slug))
            body += "\n\nSee also: [%s](../guide/%s.htm)." % (slugs[guide_slug].title, guide_slug)
        topic = Topic("dialogs/%s.htm" % name.lower(), caption, body)
        topic.ids = ids
        pages.append(topic)
        fragments.append(body)
        owners.append(topic)
    # Topics that only carry a number (IDH_) and are written in dialogs.md.
    for name, n in sorted(helpfile.help_numbers(names)[0].items()):
        if name in texts and not any(name in t.context_names for t in all_guide):
            guide_slug, prose, _ = texts[name]
            title = prose.splitlines()[0].lstrip("# ").strip() if prose.startswith("# ") else name
            body = prose.split("\n", 1)[1] if prose.startswith("# ") else prose
            if guide_slug:
                body += "\n\nSee also: [%s](../guide/%s.htm)." % (slugs[guide_slug].title, guide_slug)
            topic = Topic("dialogs/%s.htm" % name.lower(), title, with_pictures(body))
            topic.ids = [n]
            pages.append(topic)
            fragments.append(topic.markdown)
            owners.append(topic)

    for t, h in zip(owners, pandoc_html(fragments)):
        t.html = h
    for t in all_guide:
        t.ids = [names[n] for n in t.context_names if n in names]
        missing = [n for n in t.context_names if n not in names]
        if missing:
            sys.exit("make_chm: the guide names unknown help numbers %s" % ", ".join(missing))

    # Each context id needs a file of its own (chmcmd keeps one id per file):
    # a topic with several ids is written once more for each further id.
    files, aliases = [], []
    for t in all_guide + pages:
        write(os.path.join(work, t.path), page(t.title, t.html, t.path.count("/")))
        files.append(t.path)
        for k, cid in enumerate(t.ids):
            path = t.path if k == 0 else t.path[:-4] + "-%d.htm" % cid
            if k:
                write(os.path.join(work, path), page(t.title, t.html, path.count("/")))
                files.append(path)
            aliases.append(("HID_%08X" % cid, path, cid))

    # Pop-ups of the edit screens' fields.
    for name, n in sorted(field_numbers.items()):
        if name not in texts or not texts[name][1]:
            sys.exit("make_chm: %s has no text in %s" % (name, dialogs_md))
        popups[helpfile.field_help_id(n)] = (name, " ".join(texts[name][1].split()))
    for sheet, sheet_name in helpfile.SHEET_HELP_IDS.items():
        for cid, label in helpfile.SHEET_CONTROLS:
            text = control_popup(cid, "Button" if cid != 0x3020 else "SysTabControl32", label, 0, sheet_name)
            if cid == 0x3021:
                text = "Keeps what you changed on the pages and leaves the window open."
            popups[helpfile.control_help_id(sheet, cid)] = ("HSHEET%d_%d" % (sheet, cid), text)
    with open(os.path.join(work, "cshelp.txt"), "w", encoding="utf-8") as f:
        for cid, (name, text) in sorted(popups.items()):
            f.write(".topic %s\n%s\n\n" % (name, text))
    with open(os.path.join(work, "cshelp.h"), "w", encoding="utf-8") as f:
        for cid, (name, _text) in sorted(popups.items()):
            f.write("#define %s 0x%08X\n" % (name, cid))

    # Every id the program can ask for has its topic or pop-up.
    need_topics, need_popups = helpfile.required_contexts(dialogs, names)
    have = {cid for _n, _p, cid in aliases}
    lost = sorted(set(need_topics) - have)
    lost_popups = sorted(set(need_popups) - set(popups))
    if lost or lost_popups:
        sys.exit("make_chm: no topic for %s; no pop-up for %s" % (
            ", ".join("%s (0x%X)" % (need_topics[c], c) for c in lost),
            ", ".join("%s (0x%X)" % (need_popups[c], c) for c in lost_popups)))

    shutil.copyfile(os.path.join(os.path.dirname(guide_md), "help.css"), os.path.join(work, "help.css"))
    toc = [(t.title, t.path, [(c.title, c.path, []) for c in t.children]) for t in guide]
    toc.append(("Windows and dialogs", pages[0].path,
                sorted(((p.title, p.path, []) for p in pages), key=lambda x: x[0].lower())))
    write(os.path.join(work, "toc.hhc"),
          "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n<html><body>\n%s\n</body></html>\n"
          % "\n".join(sitemap(toc)))
    chm_name = os.path.basename(out_chm)
    hhp = ["[OPTIONS]", "Compatibility=1.1 or later", "Compiled file=%s" % chm_name,
           "Contents file=toc.hhc", "Default topic=%s" % all_guide[0].path,
           "Display compile progress=No", "Language=0x409 English (United States)",
           "Title=%s Help" % os.path.splitext(chm_name)[0], "", "[FILES]"]
    hhp += files + pictures + ["help.css", "cshelp.txt", "cshelp.h", "", "[ALIAS]"]
    hhp += ["%s=%s" % (n, p) for n, p, _c in aliases] + ["", "[MAP]"]
    hhp += ["#define %s %d" % (n, c) for n, _p, c in aliases] + [""]
    project = os.path.join(work, "help.hhp")
    write(project, "\n".join(hhp))
    log = subprocess.run(["chmcmd", "--no-html-scan", project], cwd=work, capture_output=True, text=True)
    made = os.path.join(work, chm_name)
    if log.returncode != 0 or not os.path.isfile(made):
        sys.exit("make_chm: chmcmd failed:\n" + log.stdout + log.stderr)
    chmfix.mend_first_chunk(made)
    with tempfile.TemporaryDirectory(dir=work) as out:
        subprocess.run(["extract_chmLib", made, out], check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(out, "#STRINGS"), "rb") as f:
            strings = f.read()
    chmfix.mend_context_names(made, strings, work.rstrip("/") + "/")
    os.makedirs(os.path.dirname(out_chm), exist_ok=True)
    os.replace(made, out_chm)


if __name__ == "__main__":
    main()
