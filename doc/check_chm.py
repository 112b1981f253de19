#!/usr/bin/env python3
"""Reads a built help file back with extract_chmLib (package libchm-bin) and
checks it:

  - every context id of its map (#IVB) names a topic that is in the file;
  - every link and picture of its pages and of its contents resolves to a
    file inside it;
  - every id the program can ask for (the dialogs of the language library,
    the help numbers of lang/ids, see helpfile.py) has its topic in the map,
    or its pop-up in cshelp.txt;
  - it has an index (index.hhk, compiled to a binary index) naming every
    topic, a full-text search, and a help window with the Index and
    Search tabs;
  - with CALLS files given (the help calls tests recorded while the program
    ran, one "command<TAB>id<TAB>file<TAB>window class<TAB>window" line
    each): each call names the help file of this file's language, its id is in the map (a topic) or
    among the pop-ups, and a topic a dialog asked for is the topic of that
    dialog: the dialog's caption is the topic's title or one of the
    windows the page names (<meta name="windows">, where "%1" or "%s"
    stands for any text);
  - every task of the guide (a heading of the class "task") has numbered
    steps and at least one picture, and every picture it names is made;
  - every dialog's topic is written for it: a topic made from the dialog's
    template alone (no section in dialogs.md) is a fault, and so is one
    whose text is mostly the caption and control texts the dialog shows;
  - with --english EN_CHM (the file of another language): the map, the
    list of topics and the tasks of each guide topic (their anchors, in
    order) are the English file's, and no paragraph of a topic is left as
    the English file has it.

With --shots DIR, a sample of the file's pages as a reader sees them is
rendered by headless Chromium from the extracted file into
DIR/help-<name>.png: the contents, the topic of the edit screen of a
person and the task of editing people, side by side.

usage: check_chm.py CHM LANG_DLL IDS [--english EN_CHM] [--shots DIR] [CALLS...]
(IDS: lang/ids and further headers, joined by ",".)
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
HHWIN_PROP_TRI_PANE, HHWIN_PROP_TAB_SEARCH = 0x20, 0x400


class Paragraphs(HTMLParser):
    """The text of each paragraph, list item and heading of a page, its
    title and the windows it names."""
    BLOCKS = ("p", "li", "h1", "h2", "h3", "td", "th", "figcaption")

    def __init__(self):
        super().__init__()
        self.blocks, self.windows, self.title, self.generated = [], [], "", False
        self._open, self._text, self._in_title = [], [], False

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "meta" and a.get("name") == "windows":
            self.windows.append(a.get("content") or "")
        if tag == "meta" and a.get("name") == "topic" and a.get("content") == "generated":
            self.generated = True
        if tag == "title":
            self._in_title = True
        if tag in self.BLOCKS:
            self._flush()
            self._open.append(tag)

    def handle_endtag(self, tag):
        if tag == "title":
            self._in_title = False
        if tag in self.BLOCKS:
            self._flush()

    def handle_data(self, data):
        if self._in_title:
            self.title += data
        elif self._open:
            self._text.append(data)

    def _flush(self):
        text = " ".join("".join(self._text).split())
        if text:
            self.blocks.append(text)
        self._text = []


def page_of(root, path):
    parser = Paragraphs()
    with open(os.path.join(root, path.lstrip("/")), encoding="utf-8") as f:
        parser.feed(f.read())
    parser._flush()
    return parser


def window_matches(caption, names):
    """True when the caption is one of the names; "%1", "%s", "%d" and the
    like in a name stand for any text."""
    caption = caption.replace("&", "").strip()
    for name in names:
        pattern = re.escape(name.replace("&", "").strip())
        pattern = re.sub(r"%(?:\\?\w|l\\?\w|\d)", ".+", pattern)
        if re.fullmatch(pattern, caption):
            return True
    return False


def is_prose(text):
    """A paragraph worth translating: a few words of letters, not a name,
    a number or a file."""
    words = re.findall(r"[A-Za-z]{2,}", text)
    return len(words) >= 4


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


def check_index_and_search(root, files):
    """The index names every topic; the file has its binary index, its
    full-text search and a help window with the Index and Search tabs."""
    faults = []
    if "index.hhk" not in files:
        return ["the file has no index (index.hhk)"]
    parser = Links()
    with open(os.path.join(root, "index.hhk"), encoding="utf-8") as f:
        parser.feed(f.read())
    indexed = {t.lstrip("/") for t in parser.targets}
    for topic in sorted(f for f in files if f.endswith(".htm") and not re.search(r"-\d+\.htm$", f)):
        if topic not in indexed:
            faults.append("the index does not name %s" % topic)
    for needed, what in (("$WWKeywordLinks/BTree", "binary index"), ("$FIftiMain", "full-text search")):
        if needed not in files:
            faults.append("the file has no %s (%s)" % (what, needed))
    windows = os.path.join(root, "#WINDOWS")
    if not os.path.isfile(windows):
        faults.append("the file has no help window (#WINDOWS)")
    else:
        with open(windows, "rb") as f:
            raw = f.read()
        count, size = struct.unpack_from("<II", raw, 0)
        props = [struct.unpack_from("<I", raw, 8 + k * size + 0x10)[0] for k in range(count)]
        if not any(p & HHWIN_PROP_TAB_SEARCH and p & HHWIN_PROP_TRI_PANE for p in props):
            faults.append("the help window has no Search tab (window properties %s)"
                          % ", ".join("0x%X" % p for p in props))
    return faults


def task_ids(root, topics):
    """The anchors of the tasks of each guide page: {page: [id, ...]}."""
    out = {}
    for topic in sorted(t for t in topics if t.startswith("guide/")):
        parser = TaskSections()
        with open(os.path.join(root, topic), encoding="utf-8") as f:
            parser.feed(f.read())
        out[topic] = [t[0] for t in parser.tasks if t is not None]
    return out


def compare_with_english(english, topic_map, topics, pages, root_here):
    """The same map, topics and tasks as the English file, and no paragraph
    of it left in English."""
    faults = []
    with tempfile.TemporaryDirectory() as root:
        subprocess.run(["extract_chmLib", english, root], check=True, stdout=subprocess.DEVNULL)
        en_map = read_map(root)
        en_topics = {os.path.relpath(os.path.join(d, f), root).replace(os.sep, "/")
                     for d, _dirs, fs in os.walk(root) for f in fs if f.endswith(".htm")}
        en_blocks = set()
        for t in en_topics:
            en_blocks.update(b for b in page_of(root, t).blocks if is_prose(b))
        en_tasks = task_ids(root, en_topics & topics)
    here_tasks = task_ids(root_here, en_topics & topics)
    for topic, ids in sorted(en_tasks.items()):
        if here_tasks.get(topic, []) != ids:
            faults.append("%s has the tasks %s, the English file %s"
                          % (topic, ", ".join(here_tasks.get(topic, [])) or "none", ", ".join(ids) or "none"))
    for cid in sorted(set(en_map) ^ set(topic_map)):
        faults.append("context 0x%X is in %s map only" % (cid, "the English" if cid in en_map else "this file's"))
    for cid in sorted(set(en_map) & set(topic_map)):
        if en_map[cid] != topic_map[cid]:
            faults.append("context 0x%X names %s here, %s in English" % (cid, topic_map[cid], en_map[cid]))
    for t in sorted(en_topics ^ topics):
        faults.append("the topic %s is in %s only" % (t, "the English file" if t in en_topics else "this file"))
    for t in sorted(topics):
        for b in pages[t].blocks:
            if b in en_blocks:
                faults.append("%s: a paragraph is left in English: %s" % (t, b[:80]))
    return faults


SAMPLE = ("dialogs/idd_edit_individual.htm", "guide/editing.htm")


def render_sample(root, chm, shots):
    """Renders the contents and the sample topics (SAMPLE) side by side in
    headless Chromium into shots/help-<file name>.png."""
    parser = Links()
    with open(os.path.join(root, "toc.hhc"), encoding="utf-8") as f:
        toc = f.read()
    # The contents as a page: the tree of the .hhc with its names as links.
    items = re.sub(r'<object type="text/sitemap"><param name="Name" value="([^"]*)">'
                   r'<param name="Local" value="([^"]*)"></object>', r'<a href="\2">\1</a>', toc)
    lang = re.search(r'<html lang="([^"]+)"', open(os.path.join(root, SAMPLE[1]), encoding="utf-8").read())
    with open(os.path.join(root, "contents-sample.htm"), "w", encoding="utf-8") as f:
        f.write('<!DOCTYPE html><html lang="%s"><head><meta charset="utf-8"><link rel="stylesheet" href="help.css">'
                '</head><body>%s</body></html>' % (lang.group(1) if lang else "en",
                                                    re.sub(r"(?s).*<body>|</body>.*", "", items)))
    frames = "".join('<iframe src="%s" style="width:620px;height:1500px;border:1px solid #888"></iframe>' % p
                     for p in ("contents-sample.htm",) + SAMPLE)
    with open(os.path.join(root, "sample.htm"), "w", encoding="utf-8") as f:
        f.write('<!DOCTYPE html><html><body style="margin:4px;display:flex;gap:6px">%s</body></html>' % frames)
    os.makedirs(shots, exist_ok=True)
    out = os.path.join(os.path.abspath(shots), "help-%s.png" % os.path.splitext(os.path.basename(chm))[0])
    if os.path.exists(out):
        os.remove(out)
    with tempfile.TemporaryDirectory() as profile:
        run = subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu",
                              "--disable-background-networking", "--no-first-run", "--hide-scrollbars",
                              "--user-data-dir=" + profile, "--allow-file-access-from-files",
                              "--window-size=1890,1520", "--screenshot=" + out,
                              "file://" + os.path.join(os.path.abspath(root), "sample.htm")],
                             capture_output=True, text=True, timeout=300)
    if not os.path.isfile(out) or os.path.getsize(out) < 20000:
        return ["Chromium rendered no sample of the pages (%s)" % (run.stderr.strip().splitlines() or [""])[-1]]
    return []


OWN_TEXT_LIMIT = 0.5   # a topic whose text is more than half its dialog's own texts is a label list


def check_dialog_topics(dialogs, names, pages):
    """Every dialog's topic is written for it: not made from its template
    alone (no section of dialogs.md), and not mostly the caption and the
    control texts the dialog already shows."""
    faults = []
    number_names = {}
    for n, v in sorted(names.items()):
        if n.startswith("IDD_") or n.startswith("AFX_IDD_"):
            number_names.setdefault(v, n)
    for tid, (caption, controls) in sorted(dialogs.items()):
        name = number_names.get(tid, "IDD_%d" % tid)
        shown = pages.get("dialogs/%s.htm" % name.lower())
        if shown is None:
            continue
        if shown.generated:
            faults.append("the topic of %s is made from its template: it has no written section" % name)
            continue
        share = helpfile.own_text_share(" ".join(shown.blocks[1:]), helpfile.dialog_texts(caption, controls))
        if share > OWN_TEXT_LIMIT:
            faults.append("the topic of %s is mostly its dialog's own texts (%d%%)" % (name, round(share * 100)))
    return faults


class TaskSections(HTMLParser):
    """The task sections of a guide page: each heading of the class "task"
    up to the next heading, with whether it has numbered steps, how many
    pictures it shows and which pictures it only names (not made yet)."""
    HEADINGS = ("h1", "h2", "h3", "h4")

    def __init__(self):
        super().__init__()
        self.tasks = []          # [id, title, steps, pictures, missing]
        self._title = None
        self._missing = None

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        classes = (a.get("class") or "").split()
        if tag in self.HEADINGS:
            self._title = None
            if "task" in classes:
                self.tasks.append([a.get("id") or "", "", False, 0, []])
                self._title = self.tasks[-1]
            elif self.tasks:
                self.tasks.append(None)   # a section that is no task ends the one before
            return
        current = self.tasks[-1] if self.tasks else None
        if current is None:
            return
        if tag == "ol":
            current[2] = True
        elif tag == "img":
            current[3] += 1
        elif tag == "span" and "missing-picture" in classes:
            self._missing = []

    def handle_endtag(self, tag):
        if tag in self.HEADINGS:
            self._title = None
        if tag == "span" and self._missing is not None:
            if self.tasks and self.tasks[-1] is not None:
                self.tasks[-1][4].append(" ".join("".join(self._missing).split()))
            self._missing = None

    def handle_data(self, data):
        if self._title is not None:
            self._title[1] += data
        if self._missing is not None:
            self._missing.append(data)


def check_tasks(root, topics):
    """Every task of the guide has numbered steps and at least one picture
    the tests made (a picture that is only named is not made yet)."""
    faults = []
    for topic in sorted(t for t in topics if t.startswith("guide/")):
        parser = TaskSections()
        with open(os.path.join(root, topic), encoding="utf-8") as f:
            parser.feed(f.read())
        for task in (t for t in parser.tasks if t is not None):
            ident, title, steps, pictures, missing = task
            name = "%s#%s (%s)" % (topic, ident, " ".join(title.split()))
            if not steps:
                faults.append("the task %s has no numbered steps" % name)
            if not pictures and not missing:
                faults.append("the task %s has no picture" % name)
            for line in missing:
                faults.append("the task %s shows a picture not made: %s" % (name, line))
    return faults


def language_of(path):
    """The language of a help file by its name: <program><CODE>.chm, no code
    for English (the test program that stands in for the program has its own
    name, so the program's part is not compared)."""
    name = os.path.basename(path.strip().replace("\\", "/"))
    m = re.search(r"(DE|SV|FR|ES|PT|JA|ZH|KO)\.chm$", name, re.I)
    return m.group(1).upper() if m else "EN" if name.lower().endswith(".chm") else None


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    args = sys.argv[1:]
    english = None
    if "--english" in args:
        k = args.index("--english")
        english = args[k + 1]
        del args[k:k + 2]
    shots = None
    if "--shots" in args:
        k = args.index("--shots")
        shots = args[k + 1]
        del args[k:k + 2]
    chm, dll, ids_dir = args[:3]
    calls_files = args[3:]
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
        faults += check_index_and_search(root, files)
        topics = {f for f in files if f.endswith(".htm")}
        pages = {t: page_of(root, t) for t in topics}
        faults += check_tasks(root, topics)
        if english:
            faults += compare_with_english(english, topic_map, topics, pages, root)
        if shots:
            faults += render_sample(root, chm, shots)
    names = dict(helpfile.STANDARD_IDS, **helpfile.read_ids(ids_dir))
    dialogs = helpfile.read_dialogs(dll)
    faults += check_dialog_topics(dialogs, names, pages)
    need_topics, need_popups = helpfile.required_contexts(dialogs, names)
    for cid, who in sorted(need_topics.items()):
        if cid not in topic_map:
            faults.append("no topic for %s (context 0x%X)" % (who, cid))
    for cid, who in sorted(need_popups.items()):
        if cid not in popups:
            faults.append("no pop-up for %s (0x%X)" % (who, cid))
    for calls_file in calls_files:
        if not os.path.isfile(calls_file):
            faults.append("%s is missing: the tests that record the help calls have not run" % calls_file)
            continue
        with open(calls_file, encoding="utf-8") as f:
            calls = [(line.rstrip("\n").split("\t") + ["", ""])[:5] for line in f if line.strip()]
        if not calls:
            faults.append("%s records no help call" % calls_file)
        for command, cid, path, window_class, window in calls:
            command, cid = int(command, 0), int(cid, 0)
            if language_of(path) != language_of(chm):
                faults.append("a call opens %s, not the help file of %s's language" % (path.strip(), os.path.basename(chm)))
            if command == HH_HELP_CONTEXT and cid not in topic_map:
                faults.append("a call asks for context 0x%X, which the map lacks" % cid)
            elif command == HH_HELP_CONTEXT and window_class == "#32770":
                shown = pages.get(topic_map[cid].lstrip("/"))
                if shown and not window_matches(window, [shown.title] + shown.windows):
                    faults.append('the window "%s" opens the topic "%s" (0x%X), which is not its topic'
                                  % (window, shown.title, cid))
            if command in (HH_TP_HELP_WM_HELP, HH_TP_HELP_CONTEXTMENU) and cid not in popups:
                faults.append("a call asks for pop-up 0x%X, which cshelp.txt lacks" % cid)
    for line in faults:
        print("check_chm: " + line)
    print("check_chm: %d topics in the map, %d pop-ups, %d faults" % (len(topic_map), len(popups), len(faults)))
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
