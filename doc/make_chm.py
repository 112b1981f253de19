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
  index.hhk            the index: every topic by its title, each task of the
                       guide (a "### Title {#id .task}" heading) by its
                       title, and the keywords a section names (a line
                       "keywords: a; b")
  and the full-text search, in a help window with the Contents, Index and
  Search tabs.

A section of dialogs.md may name the windows that show its topic by the
strings they take their captions from ("windows: IDS_A, IDS_B"): the
topic's title is then the first of them unless the section gives one
("# Title"), and the captions are the language library's own, as is the
title of every other dialog topic (its template's caption). Each
page names its windows in a <meta name="windows"> line for the check.

pandoc turns the Markdown into HTML, chmcmd compiles the project, and the
context topics' names are mended (chmfix.py). Every id the program asks for
(helpfile.required_contexts) must get a topic, else the build stops.

usage: make_chm.py GUIDE DIALOGS IDS LANG_DLL ARTEFACTS WORKDIR OUT_CHM [CODE]
(IDS: lang/ids and further headers, joined by ","; CODE: the language,
EN when not given, see helplang.py.)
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
import helplang  # noqa: E402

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


TASK = re.compile(r"(?m)^### (.+?)\s*\{#([\w-]+)[^}]*\.task\b[^}]*\}\s*$")


def task_items(topic):
    """The tasks of a guide topic as contents entries (title, path#anchor)."""
    return [(title, "%s#%s" % (topic.path, ident), []) for title, ident in TASK.findall(topic.markdown)]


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


class Section:
    """A section of dialogs.md."""
    def __init__(self, guide, prose, controls, windows, keywords):
        self.guide, self.prose, self.controls = guide, prose, controls
        self.windows, self.keywords = windows, keywords

    def __iter__(self):   # (guide slug, Markdown, {control name: pop-up text})
        return iter((self.guide, self.prose, self.controls))

    def __getitem__(self, i):
        return (self.guide, self.prose, self.controls)[i]


def read_dialog_texts(path):
    """name -> Section: the guide slug or None, the Markdown, {control name:
    pop-up text}, the string names of its windows' captions, the keywords."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    out = {}
    for part in re.split(r"(?m)^## ", text)[1:]:
        head, _, body = part.partition("\n")
        name = head.strip()
        fields = {}
        body = body.lstrip("\n")
        while True:
            m = re.match(r"(guide|windows|keywords): *(.+)\n", body)
            if not m:
                break
            fields[m.group(1)] = m.group(2).strip()
            body = body[m.end():]
        controls = dict(re.findall(r"(?m)^- (ID\w+): (.+)$", body))
        prose = re.sub(r"(?m)^- ID\w+: .+\n?", "", body).strip()
        windows = [w.strip() for w in fields.get("windows", "").split(",") if w.strip()]
        keywords = [k.strip() for k in fields.get("keywords", "").split(";") if k.strip()]
        out[name] = Section(fields.get("guide"), prose, controls, windows, keywords)
    return out


def pandoc_html(fragments, east_asian=False):
    """The HTML of each Markdown fragment, by one run of pandoc; in Chinese
    and Japanese a line break inside a paragraph is no space (Korean parts
    its words with spaces, so there a line break is one)."""
    joined = "".join("%s\n\n%s-%d\n\n" % (md, SPLIT, i) for i, md in enumerate(fragments))
    source = "markdown+east_asian_line_breaks" if east_asian else "markdown"
    out = subprocess.run(["pandoc", "--from", source, "--to", "html5"], input=joined,
                         capture_output=True, text=True, check=True).stdout
    parts = re.split(r"<p>%s-\d+</p>\s*" % SPLIT, out)
    return parts[:len(fragments)]


def control_label(controls, index):
    """The words a user sees for a control: its own text, or the label
    before it for a field or list."""
    cid, cls, text, style = controls[index]
    own = helpfile.plain_label(text)
    if own or cls.lower() in ("button", "static"):
        return own
    for _cid, pcls, ptext, _s in reversed(controls[:index]):
        if pcls.lower() == "static" and ptext.strip():
            return helpfile.plain_label(ptext)
        if pcls.lower() != "static":
            break
    return ""


def control_popup(cid, cls, label, style, caption, text="", words=None):
    """The pop-up of a control that dialogs.md gives no text of its own, in
    the language of `words` (helplang.SENTENCES)."""
    words = words or helplang.SENTENCES["EN"]
    quote = words.get("quote", "\u201c%s\u201d")
    c = cls.lower()
    say = lambda key, **kw: words[key] % dict(kw, caption=caption, label=label,
                                              q=quote % label if label else "")
    if cid == 1:
        return say("ok")
    if cid == 2:
        return say("cancel")
    if cid in (9, 57670):
        return say("help")
    plain = "" if label else "_plain"
    if c == "button":
        kind = style & 0xF
        if kind in (2, 3, 5, 6):
            return say("check") if label else say("other_plain")
        if kind in (4, 9):
            return say("radio") if label else say("other_plain")
        if kind == 7:
            return say("group") if label else say("other_plain")
        if text.rstrip().endswith("...") and label:
            return say("opens")
        return say("button" + plain)
    if c in ("edit", "richedit20w", "richedit20a"):
        return say("edit" + plain)
    if c == "combobox":
        return say("combo" + plain)
    if c in ("listbox", "syslistview32", "systreeview32"):
        return say("list" + plain)
    if c == "systabcontrol32":
        return say("tabs")
    if c == "msctls_progress32":
        return say("progress")
    if c == "static":
        return say("static" + plain)
    return say("other" + plain)


def page(title, body, depth, lang="en", windows=(), generated=False):
    up = "../" * depth
    meta = "".join('<meta name="windows" content="%s">\n' % html.escape(w, True) for w in windows)
    if generated:   # made from the dialog's template: no section of dialogs.md describes it
        meta += '<meta name="topic" content="generated">\n'
    return ("<!DOCTYPE html>\n<html lang=\"%s\">\n<head>\n<meta charset=\"utf-8\">\n%s"
            "<title>%s</title>\n<link rel=\"stylesheet\" href=\"%shelp.css\">\n</head>\n"
            "<body>\n<h1>%s</h1>\n%s\n</body>\n</html>\n" % (
                lang, meta, html.escape(title), up, html.escape(title), body))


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
    if len(sys.argv) not in (8, 9):
        sys.exit(__doc__)
    guide_md, dialogs_md, ids_dir, dll, artefacts, work, out_chm = (
        a if i == 2 else os.path.abspath(a) for i, a in enumerate(sys.argv[1:8]))
    code = sys.argv[8].upper() if len(sys.argv) == 9 else "EN"
    if code not in helplang.LANGUAGES:
        sys.exit("make_chm: no such language %s" % code)
    language_line, html_lang, quote = helplang.LANGUAGES[code]
    words = dict(helplang.SENTENCES[code], quote=quote)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    names = dict(helpfile.STANDARD_IDS, **helpfile.read_ids(ids_dir))
    dialogs = helpfile.read_dialogs(dll)
    strings = helpfile.read_strings(dll)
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
            # Marked, so that the check can tell a picture not yet made.
            return "[%s]{.missing-picture}" % (words["no_picture"] % dict(caption=caption, name=name))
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
        fragments.append(with_pictures(t.markdown) + ("\n\n%s\n%s" % (words["chapter"], links) if links else ""))
        owners.append(t)
    pages = []
    def window_captions(section):
        """The captions of the windows a section names, from the library."""
        out = []
        for sname in (section.windows if section else []):
            if sname not in names or names[sname] not in strings:
                sys.exit("make_chm: the window caption %s is not a string of %s" % (sname, dll))
            out.append(strings[names[sname]].replace("&", ""))
        return out

    for name, caption, controls, ids in dialog_topics:
        section = texts.get(name)
        guide_slug, prose, control_texts = section or (None, "", {})
        windows = window_captions(section)
        if prose.startswith("# "):   # a title of its own; the template's caption still names the window
            if caption and caption != name:
                windows.append(caption)
            caption, _, prose = prose[2:].partition("\n")
            caption = caption.strip()
        elif windows:                # else the first window's caption
            caption = re.sub(r"\s*%\w+", "", windows[0]).strip(" -:")
        caption = caption or name
        windows = windows + [caption]
        if caption.rstrip(" :\uff1a") != caption:   # a caption that ends in a colon ("Picture Options:")
            caption = caption.rstrip(" :\uff1a")
        body = with_pictures(prose) if prose else words["fallback"] % dict(caption=caption)
        parts = []
        helped = list(helpfile.helped_controls(controls))
        for index, (cid, cls, text, style) in enumerate(controls):
            if (cid, cls, text, style) not in helped:
                continue
            label = control_label(controls, index)
            cname = next((n for n, v in names.items() if v == cid and n in control_texts), None)
            popup = control_texts[cname] if cname else control_popup(cid, cls, label, style, caption, text, words)
            popups[helpfile.control_help_id(ids[0] - helpfile.DIALOG_BASE, cid)] = (
                "H%s_%d" % (name, cid), popup)
            # A written topic lists only the pop-ups written for it; a topic
            # made from the template lists every part with its own line.
            if cls.lower() != "static" and (cname if prose else label):
                parts.append("- **%s**: %s" % (label, popup) if label else "- " + popup)
        if parts:
            body += "\n\n## %s\n\n" % words["parts"] + "\n".join(parts)
        if guide_slug:
            if guide_slug not in slugs:
                sys.exit("make_chm: %s names the guide topic %s, which does not exist" % (name, guide_slug))
            body += "\n\n%s: [%s](../guide/%s.htm)." % (words["see_also"], slugs[guide_slug].title, guide_slug)
        topic = Topic("dialogs/%s.htm" % name.lower(), caption, body)
        topic.generated = not prose
        topic.ids = ids
        topic.windows = windows
        topic.keywords = section.keywords if section else []
        pages.append(topic)
        fragments.append(body)
        owners.append(topic)
    # Topics that only carry a number (IDH_) and are written in dialogs.md.
    for name, n in sorted(helpfile.help_numbers(names)[0].items()):
        if name in texts and not any(name in t.context_names for t in all_guide):
            guide_slug, prose, _ = texts[name]
            windows = window_captions(texts[name])
            title = prose.splitlines()[0].lstrip("# ").strip() if prose.startswith("# ") else name
            body = prose.split("\n", 1)[1] if prose.startswith("# ") else prose
            if guide_slug:
                body += "\n\n%s: [%s](../guide/%s.htm)." % (words["see_also"], slugs[guide_slug].title, guide_slug)
            topic = Topic("dialogs/%s.htm" % name.lower(), title, with_pictures(body))
            topic.ids = [n]
            topic.windows = windows + [title]
            topic.keywords = texts[name].keywords
            pages.append(topic)
            fragments.append(topic.markdown)
            owners.append(topic)

    for t, h in zip(owners, pandoc_html(fragments, code in ("JA", "ZH"))):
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
        windows = getattr(t, "windows", [t.title])
        generated = getattr(t, "generated", False)
        write(os.path.join(work, t.path), page(t.title, t.html, t.path.count("/"), html_lang, windows, generated))
        files.append(t.path)
        for k, cid in enumerate(t.ids):
            path = t.path if k == 0 else t.path[:-4] + "-%d.htm" % cid
            if k:
                write(os.path.join(work, path), page(t.title, t.html, path.count("/"), html_lang, windows, generated))
                files.append(path)
            aliases.append(("HID_%08X" % cid, path, cid))

    # Pop-ups of the edit screens' fields.
    for name, n in sorted(field_numbers.items()):
        if name not in texts or not texts[name][1]:
            sys.exit("make_chm: %s has no text in %s" % (name, dialogs_md))
        popups[helpfile.field_help_id(n)] = (name, " ".join(texts[name][1].split()))
    for sheet, sheet_name in helpfile.SHEET_HELP_IDS.items():
        sheet_name = words["sheet_" + sheet_name.lower()]
        for cid, label in helpfile.SHEET_CONTROLS:
            text = control_popup(cid, "Button" if cid != 0x3020 else "SysTabControl32", label, 0, sheet_name,
                                 words=words)
            if cid == 0x3021:
                text = words["apply"]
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

    shutil.copyfile(os.path.join(helplang.DOC, "help.css"), os.path.join(work, "help.css"))
    # The contents: each chapter with its tasks and its sections, each
    # section with its tasks.
    toc = [(t.title, t.path, task_items(t) + [(c.title, c.path, task_items(c)) for c in t.children])
           for t in guide]
    toc.append((words["windows"], pages[0].path,
                sorted(((p.title, p.path, []) for p in pages), key=lambda x: x[0].lower())))
    write(os.path.join(work, "toc.hhc"),
          "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n<html><body>\n%s\n</body></html>\n"
          % "\n".join(sitemap(toc)))
    # The index: each topic by its title and by the keywords its section
    # names, in the language's order of letters as Python sorts them.
    entries = {}
    for t in all_guide + pages:
        for word in [t.title] + list(getattr(t, "keywords", [])) + list(getattr(t, "windows", [])):
            word = re.sub(r"\s*%\w+", "", word).strip(" -:")
            if word:
                entries.setdefault(word, [])
                if t.path not in [p for _t, p in entries[word]]:
                    entries[word].append((t.title, t.path))
    for t in all_guide:   # and each task by its title
        for title, path, _ in task_items(t):
            entries.setdefault(title, [])
            if path not in [p for _t, p in entries[title]]:
                entries[title].append((title, path))
    index = ["<ul>"]
    for word in sorted(entries, key=lambda w: w.casefold()):
        params = "".join('<param name="Name" value="%s"><param name="Local" value="%s">' % (
            html.escape(title, True), path) for title, path in entries[word])
        index.append('<li><object type="text/sitemap"><param name="Keyword" value="%s">%s</object>'
                     % (html.escape(word, True), params))
    index.append("</ul>")
    write(os.path.join(work, "index.hhk"),
          "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n<html><body>\n%s\n</body></html>\n"
          % "\n".join(index))
    chm_name = os.path.basename(out_chm)
    title = words["title"] % dict(program=re.sub(r"(EN|DE|SV|FR|ES|PT|JA|ZH|KO)$", "",
                                                 os.path.splitext(chm_name)[0]))
    # The help window: three panes, the Contents, Index and Search tabs
    # (tri-pane 0x20, search tab 0x400, and the standard buttons).
    hhp = ["[OPTIONS]", "Compatibility=1.1 or later", "Compiled file=%s" % chm_name,
           "Contents file=toc.hhc", "Index file=index.hhk", "Binary Index=Yes", "Full-text search=Yes",
           "Default Window=main", "Default topic=%s" % all_guide[0].path,
           "Display compile progress=No", "Language=%s" % language_line,
           "Title=%s" % title, "", "[WINDOWS]",
           'main="%s","toc.hhc","index.hhk","%s","%s",,,,,0x23520,250,0x3046,[40,40,900,680],0,,,,,,0' % (
               title, all_guide[0].path, all_guide[0].path), "", "[FILES]"]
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
