#!/usr/bin/env python3
"""Checks every built language library Kyvolon<CODE>.dll against the English one.

The libraries are read as built (the resource section of each DLL), so what
is checked is what the program loads. For each library of lang/<code>/:
  (1) every id of the English library is there: strings (non-empty), menus,
      dialogs, accelerator tables, text files (resource type TEXTFILE), and
      the bitmaps, icons and toolbars (without the toolbar the main window
      cannot be made, so the program does not start in that language);
  (2) every string carries the same inserts as the English one: the set of
      numbered inserts (%1..%99 with their !format!) and the sequence of
      printf conversions (%s, %ld, %04X, ...); and as many fields between
      "|" and lines as the English one (lists, file filters, tables);
  (3) every dialog has the English template's controls in the same order,
      each with the same id, class and style (positions and sizes are free);
  (4) every menu has the English menu's commands, and no two items of one
      menu level share an access key, the items the program inserts or
      builds at run time from strings included (RUN_TIME_MENUS); no two
      controls of one dialog share an access key (both checked for English
      too);
  (5) an accelerator table is the English table itself, entry by entry
      (key, modifiers and command): keys are never translated;
  (7) no translated term names two event types: the built-in events (birth,
      christening, the ordinances, ...) and the titles of the default
      event types (adult baptism, engagement, banns, ...) are all told
      apart (the English library itself may share a word, as "Baptism"
      of the church and of the ordinance);
  (8) in Korean, a sentence template whose English form begins with its
      subject ("%1 was adopted") puts a particle marker right after the
      subject insert ("%1은(는) ..."), which the program fills with the form
      that fits the name;
  (9) every visible control's text fits its control, measured with the
      Windows dialog font's metrics (tools/dialog_fit.py: Tahoma at the
      template's size, a static text wrapped into its lines), English
      included;
  (10) the letters of one legend or one set of row labels (the ordinance
      legend of the pedigree charts and forms, the event labels of the
      pedigree chart's rows, the ordinance file log's columns, whose
      explaining lines begin with their letters) are told apart, and each
      stands for its own word: a code in Latin letters starts a word of
      what it stands for and its further letters follow in that text (SP:
      "Sealed to parents"); a Latin code beside a text in another script
      is a code shown as it is, on the loan-word list;
  (6) no text (string, menu item, dialog caption or control text, text
      file) is left word for word in English, unless each of its words is on
      the allow list of loan words and proper names (lang/loanwords.txt for
      every language, lang/<code>/loanwords.txt for one); the date words
      (months, qualifiers, statuses in every word form) are held against the
      English words built into the date library (dates/DateLibrary.cpp),
      as English has no string table of its own for them.
A library declared whole (--whole) fails on any finding. Any other library
fails on (2)-(5) for what it holds, and for (1) and (6) its counts are only
reported: it falls back to English until it is complete.

Usage: check_language_libraries.py <lang folder> <folder of the DLLs>
                                   [--whole EN,DE,...] [--detail CODE]
(--detail lists the missing ids and English texts of a library that is not
whole without failing on them.)
"""
import glob
import os
import re
import struct
import sys
import unicodedata

import dialog_fit
from peresources import RT_ACCELERATOR, RT_DIALOG, RT_MENU, RT_STRING, Reader, dialog_template, read_resources

TEXTFILE = 'TEXTFILE'
KINDS = [('strings', None), ('menus', RT_MENU), ('dialogs', RT_DIALOG),
         ('accelerators', RT_ACCELERATOR), ('text files', TEXTFILE), ('pictures', None)]
# Resource types of the pictures: bitmaps, icons (their groups) and toolbars.
PICTURE_TYPES = [(2, 'bitmap'), (14, 'icon'), (241, 'toolbar')]


def strings_of(res):
    """{id: text} of the non-empty strings of the string tables."""
    out = {}
    for block, raw in res.get(RT_STRING, {}).items():
        pos = 0
        for i in range(16):
            if pos + 2 > len(raw):
                break
            n = struct.unpack_from('<H', raw, pos)[0]
            text = raw[pos + 2:pos + 2 + 2 * n].decode('utf-16-le', 'replace')
            pos += 2 + 2 * n
            if text:
                out[(block - 1) * 16 + i] = text
    return out


def menu_of(raw):
    """List of (text, id, children) of a menu template (plain or extended);
    children is None for a command, a list for a pop-up."""
    r = Reader(raw)
    version, header = r.u16(), r.u16()
    r.pos += header

    def level_plain():
        items = []
        while r.pos < len(raw):
            flags = r.u16()
            cmd = None if flags & 0x10 else r.u16()
            text = r.sz()
            items.append((text, cmd, level_plain() if flags & 0x10 else None))
            if flags & 0x80:
                break
        return items

    def level_ex():
        items = []
        while r.pos < len(raw):
            r.align()
            _type, _state, cmd, flags = r.u32(), r.u32(), r.u32(), r.u16()
            text = r.sz()
            if flags & 0x01:
                r.align()
                r.u32()
                items.append((text, None, level_ex()))
            else:
                items.append((text, cmd, None))
            if flags & 0x80:
                break
        return items

    return level_ex() if version == 1 else level_plain()


def accelerators_of(raw):
    """(flags, key, command) of every entry of an accelerator table, in order;
    the end-of-table bit (0x80) of the flags is left out."""
    return [(flags & ~0x80, key, cmd) for flags, key, cmd, _ in
            (struct.unpack_from('<HHHH', raw, i) for i in range(0, len(raw) - 7, 8))]


def accelerator_text(entry):
    """An accelerator entry as the user presses it: "Ctrl+S (command 123)"."""
    flags, key, cmd = entry
    mods = ''.join(name for bit, name in ((0x08, 'Ctrl+'), (0x10, 'Alt+'), (0x04, 'Shift+')) if flags & bit)
    if flags & 0x01:
        named = {0x08: 'Backspace', 0x09: 'Tab', 0x0D: 'Enter', 0x1B: 'Esc', 0x2D: 'Ins', 0x2E: 'Del'}
        name = (chr(key) if 0x30 <= key <= 0x5A else 'F%d' % (key - 0x6F) if 0x70 <= key <= 0x87
                else named.get(key, 'key %#x' % key))
    else:
        name = '"%s"' % chr(key)
    return '%s%s (command %d)' % (mods, name, cmd)


def text_file_of(raw):
    return raw.decode('utf-8', 'replace').rstrip('\0')


# ---- Inserts, access keys and words -------------------------------------

INSERT = re.compile(r'%(?:(%)|([1-9][0-9]?)(![^!]*!)?|([-+ #0]*[0-9]*(?:\.[0-9]+)?(?:hh|h|ll|l|I64|w)?[a-zA-Z]))')


def inserts(text):
    """(set of numbered inserts, list of printf conversions) of a text."""
    numbered, printf = set(), []
    for m in INSERT.finditer(text):
        if m.group(2):
            numbered.add(m.group(2) + (m.group(3) or ''))
        elif m.group(4):
            printf.append(m.group(4))
    return numbered, printf


def access_key(text):
    """The lower-case access key of a menu text, or None."""
    label = text.split('\t')[0]
    i = 0
    while i < len(label) - 1:
        if label[i] == '&':
            if label[i + 1] != '&':
                return label[i + 1].lower()
            i += 1
        i += 1
    return None


WORD = re.compile(r'[^\W\d_]{2,}')


URL = re.compile(r'\w+://\S*')


def words(text):
    """Lower-case words of two or more letters of a text, without its
    inserts, access-key marks and web addresses."""
    text = INSERT.sub(' ', URL.sub(' ', text).replace('&&', ' ').replace('&', ''))
    return [w.lower() for w in WORD.findall(text)]


def read_allow_list(path):
    allowed = set()
    if os.path.exists(path):
        with open(path, encoding='utf-8') as f:
            lines = f.read().splitlines()
        for line in lines:
            line = line.split('#')[0].strip()
            if line:
                allowed.update(words(line))
    return allowed


# ---- The checks ----------------------------------------------------------

class Library:
    def __init__(self, path):
        self.res = read_resources(path)
        self.strings = strings_of(self.res)
        self.menus = {k: menu_of(v) for k, v in self.res.get(RT_MENU, {}).items()}
        # Each dialog's template with its controls' boxes, and without them.
        self.layouts = {k: dialog_template(v) for k, v in self.res.get(RT_DIALOG, {}).items()}
        self.dialogs = {k: (caption, [c[:4] for c in controls])
                        for k, (caption, _, controls) in self.layouts.items()}
        self.accels = {k: accelerators_of(v) for k, v in self.res.get(RT_ACCELERATOR, {}).items()}
        self.texts = {k: text_file_of(v) for k, v in self.res.get(TEXTFILE, {}).items()}
        self.pictures = {'%s %s' % (label, k): v for kind, label in PICTURE_TYPES
                         for k, v in self.res.get(kind, {}).items()}

    def ids(self, kind):
        return {'strings': self.strings, 'menus': self.menus, 'dialogs': self.dialogs,
                'accelerators': self.accels, 'text files': self.texts, 'pictures': self.pictures}[kind]


def menu_commands(items):
    out = set()
    for text, cmd, children in items:
        if children is not None:
            out |= menu_commands(children)
        elif cmd:
            out.add(cmd)
    return out


def menu_texts(items, path=()):
    """(key, text) of every item: a command by its id, a pop-up by its place."""
    for n, (text, cmd, children) in enumerate(items):
        if children is not None:
            yield ('pop-up',) + path + (n,), text
            yield from menu_texts(children, path + (n,))
        elif cmd:
            yield cmd, text


def key_clashes(items, where):
    """Access keys shared by two items of one menu level, at every level."""
    out = []
    seen = {}
    for text, cmd, children in items:
        key = access_key(text)
        if key:
            if key in seen:
                out.append('%s: "%s" and "%s" share the access key %s' % (where, seen[key], text.split('\t')[0], key))
            else:
                seen[key] = text.split('\t')[0]
        if children is not None:
            out += key_clashes(children, where + ' > ' + text.replace('&', ''))
    return out


# Menu items the program makes at run time from strings of the library:
# ('insert', command, [string ids]): inserted into the menu level that holds
# the command (the ordinance file's export and import beside the GEDCOM
# export, JXApp.cpp); ('menu', name, [string ids]): a context menu built
# wholly from strings (the edit fields' menu, RichEditField.cpp; the notes
# editor's, NotesEditorDlg.cpp). Names are those of lang/ids/*.h.
RUN_TIME_MENUS = [
    ('insert', 'ID_GEDCOM_EXPORT', ['IDS_ORDINANCE_EXPORT_ITEM', 'IDS_ORDINANCE_IMPORT_ITEM']),
    ('menu', 'edit field', ['IDS_EDIT_UNDO', 'IDS_EDIT_CUT', 'IDS_EDIT_COPY', 'IDS_EDIT_PASTE',
                            'IDS_EDIT_DELETE', 'IDS_EDIT_SELECT_ALL']),
    ('menu', 'notes editor', ['IDS_EDIT_UNDO', 'IDS_EDIT_CUT', 'IDS_EDIT_COPY', 'IDS_EDIT_PASTE',
                              'ID_NOTES_CLEAR', 'IDS_EDIT_SELECT_ALL', 'ID_NOTES_FIND', 'ID_NOTES_INSERT_LAST',
                              'ID_NOTES_INSERT_FATHER', 'ID_NOTES_INSERT_MOTHER', 'ID_NOTES_INSERT_SIBLING',
                              'ID_NOTES_INSERT_VIEW_PERSON']),
]

DEFINE = re.compile(r'^\s*#define\s+(\w+)\s+(0x[0-9A-Fa-f]+|[0-9]+)\b', re.M)


def resource_ids(lang):
    """{name: number} of the resource ids of lang/ids/*.h and lang/KyvRes.h."""
    out = {}
    for path in glob.glob(os.path.join(lang, 'ids', '*.h')) + [os.path.join(lang, 'KyvRes.h')]:
        if os.path.exists(path):
            with open(path, encoding='utf-8') as f:
                text = f.read()
            for name, value in DEFINE.findall(text):
                out[name] = int(value, 0)
    return out


def menu_level_of(items, cmd):
    """The item list of the menu level that holds the command, or None."""
    for text, c, children in items:
        if c == cmd and children is None:
            return items
        if children is not None:
            found = menu_level_of(children, cmd)
            if found is not None:
                return found
    return None


def run_time_menu_clashes(code, lib, ids):
    out = []
    for kind, what, names in RUN_TIME_MENUS:
        texts = [(lib.strings.get(ids[n], ''), ids[n], None) for n in names if n in ids]
        if kind == 'insert':
            for m, items in sorted(lib.menus.items(), key=lambda kv: str(kv[0])):
                level = menu_level_of(items, ids.get(what))
                if level is not None:
                    out += [f for f in key_clashes(level + texts, '%s menu %s with its run-time items' % (code, m))
                            if any(t[0].split('\t')[0] in f for t in texts)]
        else:
            out += key_clashes(texts, '%s %s context menu' % (code, what))
    return out


def dialog_key_clashes(code, lib):
    """Access keys shared by two controls of one dialog: buttons, group
    boxes and labels (a static control's key moves to the next control)."""
    out = []
    for d, (_, controls) in sorted(lib.dialogs.items(), key=lambda kv: str(kv[0])):
        seen = {}
        for _, cls, style, text in controls:
            if not isinstance(text, str) or cls not in ('BUTTON', 'STATIC'):
                continue
            if cls == 'STATIC' and style & 0x80:   # SS_NOPREFIX: "&" is shown as it is
                continue
            key = access_key(text)
            if key and key in seen:
                out.append('%s dialog %s: "%s" and "%s" share the access key %s' % (code, d, seen[key], text, key))
            elif key:
                seen[key] = text
    return out


# The built-in events; the default event types are the strings
# "title|list title|abbreviation|tag|..." from IDS_EVENT_TYPE_FIRST on, one
# every 13 ids (a title and twelve sentences).
BUILT_IN_EVENTS = ['IDS_EVENT_BIRTH', 'IDS_EVENT_CHRISTENING', 'IDS_EVENT_DEATH', 'IDS_EVENT_BURIAL',
                   'IDS_EVENT_SEALING_SPOUSE', 'IDS_EVENT_SEALING_PARENTS', 'IDS_EVENT_MARRIAGE',
                   'IDS_EVENT_BAPTISM', 'IDS_EVENT_ENDOWMENT']


def event_terms(lib, ids):
    """{lower-case term: set of the event types it names}; an event type is
    named by its built-in id or its GEDCOM tag."""
    terms = {}
    for name in BUILT_IN_EVENTS:
        if name in ids and ids[name] in lib.strings:
            terms.setdefault(lib.strings[ids[name]].strip().lower(), set()).add(name[len('IDS_EVENT_'):])
    first, last = ids.get('IDS_EVENT_TYPE_FIRST'), ids.get('IDS_EVENT_TYPE_LAST')
    if first is not None and last is not None:
        for i in range(first, last + 1, 13):
            fields = lib.strings.get(i, '').split('|')
            if len(fields) >= 9:
                for title in fields[:2]:
                    terms.setdefault(title.strip().lower(), set()).add(fields[3])
    return terms


def event_term_clashes(code, lib, ids):
    return ['%s: "%s" names the event types %s: each needs a term of its own' % (code, term, ', '.join(sorted(kinds)))
            for term, kinds in sorted(event_terms(lib, ids).items()) if len(kinds) > 1]


ENGLISH_SUBJECT = re.compile(r'^%[127] [a-z]')
BARE_SUBJECT = re.compile(r'^%[127](?: |$)')


def korean_particle_faults(code, lib, en):
    if code != 'KO':
        return []
    return ['string %d: the subject has no particle marker ("%s")' % (i, text)
            for i, text in sorted(lib.strings.items())
            if ENGLISH_SUBJECT.match(en.strings.get(i, '')) and BARE_SUBJECT.match(text)]


def english_pairs(lib, en):
    """(where, English text, this library's text) of every text the two
    libraries share an id for."""
    for i, text in lib.strings.items():
        if i in en.strings:
            yield 'string %d' % i, en.strings[i], text
    for m, items in lib.menus.items():
        if m in en.menus:
            theirs = dict(menu_texts(items))
            for key, text in menu_texts(en.menus[m]):
                if key in theirs:
                    yield 'menu %s item "%s"' % (m, text), text, theirs[key]
    for d, (caption, controls) in lib.dialogs.items():
        if d in en.dialogs:
            ecap, ectl = en.dialogs[d]
            yield 'dialog %s caption' % d, ecap, caption
            for (cid, _, _, text), (_, _, _, etext) in zip(controls, ectl):
                yield 'dialog %s control %d' % (d, cid), etext, text
    for t, text in lib.texts.items():
        if t in en.texts:
            yield 'text file %s' % t, en.texts[t], text


# The English date words are built into the date library rather than held
# in the English string tables: (table name in DateLibrary.cpp, first id,
# id step between word forms, number of word forms).
ENGLISH_DATE_TABLES = [('kEnglishMonths', 'IDS_DATE_MONTH_FULL', 0, 1),
                       ('kEnglishMonths', 'IDS_DATE_MONTH_SHORT', 0, 1),
                       ('kEnglishQualifiers', 'IDS_DATE_QUALIFIER', 100, 4),
                       ('kEnglishStatuses', 'IDS_DATE_STATUS', 100, 4)]
C_TABLE = r'const wchar_t\* const %s\[[^\]]*\] = \{(.*?)\};'
C_STRING = re.compile(r'L"((?:[^"\\]|\\.)*)"')


def english_date_words(source, ids):
    """{string id: English word list ("ABOUT;ABT;...")} of the date words of
    every word form, read from the date library's source."""
    out = {}
    if not os.path.exists(source):
        return out
    with open(source, encoding='utf-8') as f:
        text = f.read()
    for table, first, step, forms in ENGLISH_DATE_TABLES:
        m = re.search(C_TABLE % table, text, re.S)
        if not m or first not in ids:
            continue
        for n, word in enumerate(C_STRING.findall(m.group(1))):
            if word:
                for f in range(forms):
                    out[ids[first] + step * f + n] = word
    return out


def english_date_words_left(lib, date_words, allowed):
    """(6) for the date words: a word of the library shown as the English
    one (its first alternative, as the program writes it, against every
    English alternative, whatever the case)."""
    out = []
    for i, english in sorted(date_words.items()):
        text = lib.strings.get(i, '')
        shown = text.split(';')[0].strip()
        if shown and shown.upper() in [w.strip().upper() for w in english.split(';')] \
                and any(w not in allowed for w in words(shown)):
            out.append('date word %d left in English: "%s"' % (i, text))
    return out


# (10) Letter sets a reader sees together: (name, the texts are legend lines
# that begin with their letter, [(letter id, first letter only, [ids of the
# words it stands for])]). The children's completion is a word of which the
# program shows the first letter; the ordinance file's log explains its
# columns in lines of its own (IDS_TEMPLE_LOG_LEGEND_FIRST on).
LETTER_SETS = [
    ('ordinance legend', False, [
        ('IDS_FAM_ORD_BAPTISM', False, ['IDS_PED_ORD_BAPTISM_TEXT']),
        ('IDS_FAM_ORD_ENDOWMENT', False, ['IDS_PED_ORD_ENDOWMENT_TEXT']),
        ('IDS_FAM_ORD_SEALING_PARENTS', False, ['IDS_PED_ORD_SEAL_PAR_TEXT']),
        ('IDS_FAM_ORD_SEALING_SPOUSE', False, ['IDS_PED_ORD_SEAL_SP_TEXT']),
        ('IDS_ORD_CHILDREN_LETTER', True, ['IDS_PED_ORD_CHILDREN_TEXT']),
        ('IDS_PBF_ORD_COMPLETE_LETTER', False, ['IDS_PBF_ORD_COMPLETE_TEXT'])]),
    ('pedigree chart rows', False, [
        ('IDS_ABBREV_BIRTH', False, ['IDS_EVENT_BIRTH', 'IDS_PBF_BORN']),
        ('IDS_ABBREV_CHRISTENING', False, ['IDS_EVENT_CHRISTENING', 'IDS_FGR_CHRISTENED']),
        ('IDS_ABBREV_DEATH', False, ['IDS_EVENT_DEATH', 'IDS_FGR_DIED']),
        ('IDS_ABBREV_BURIAL', False, ['IDS_EVENT_BURIAL', 'IDS_FGR_BURIED']),
        ('IDS_ABBREV_MARRIAGE', False, ['IDS_EVENT_MARRIAGE', 'IDS_FGR_MARRIED']),
        ('IDS_PED_PLACE_LABEL', False, ['IDS_FIELD_PLACE'])]),
    ('ordinance file log columns', True, [
        ('IDS_TEMPLE_LABEL_BAPTISM', False, [('IDS_TEMPLE_LOG_LEGEND_FIRST', 0)]),
        ('IDS_TEMPLE_LABEL_ENDOWMENT', False, [('IDS_TEMPLE_LOG_LEGEND_FIRST', 1)]),
        ('IDS_TEMPLE_LABEL_SEAL_PARENTS', False, [('IDS_TEMPLE_LOG_LEGEND_FIRST', 2)]),
        ('IDS_TEMPLE_LABEL_SEAL_SPOUSE', False, [('IDS_TEMPLE_LOG_LEGEND_FIRST', 3)])]),
]
LATIN = re.compile('[a-z]')


def folded(text):
    """Lower case without accents: "Décédé" -> "decede"."""
    return ''.join(c for c in unicodedata.normalize('NFD', text) if not unicodedata.combining(c)).lower()


def stands_for(code, text):
    """True when the code's first letter starts a word of the text and its
    further letters follow in order ("Dp": "döpt", "SP": "Sealed to
    parents"), accents and case aside."""
    c, t = folded(code).replace('.', ''), folded(text)
    for m in re.finditer(r'[^\W\d_]+', t):
        if c and m.group()[0] == c[0]:
            rest = iter(t[m.start() + 1:])
            if all(ch in rest for ch in c[1:]):
                return True
    return False


def letter_faults(code, lib, ids, allowed):
    """(10): letters of one set shared, or not standing for their words."""
    out = []

    def text_of(word_id):
        name, step = word_id if isinstance(word_id, tuple) else (word_id, 0)
        return lib.strings.get(ids[name] + step) if name in ids else None

    for name, lines, entries in LETTER_SETS:
        seen = {}
        for letter_id, first_only, word_ids in entries:
            if letter_id not in ids or ids[letter_id] not in lib.strings:
                continue
            letter = lib.strings[ids[letter_id]].strip()
            letter = letter[:1] if first_only else letter
            meant = [t for t in map(text_of, word_ids) if t]
            if lines:
                for line in meant:
                    if line.split()[:1] != [letter]:
                        out.append('%s %s: "%s" explains another letter than "%s"' % (code, name, line, letter))
                meant = [line.split(None, 1)[1] if len(line.split(None, 1)) > 1 else '' for line in meant]
            key = folded(letter)
            if key in seen:
                out.append('%s %s: "%s" stands for both "%s" and "%s"'
                           % (code, name, letter, seen[key], ' / '.join(meant)))
            seen.setdefault(key, ' / '.join(meant))
            if not LATIN.search(folded(letter)) or not meant:
                continue
            if any(LATIN.search(folded(m)) for m in meant):
                if not any(stands_for(letter, m) for m in meant):
                    out.append('%s %s: "%s" does not stand for "%s"' % (code, name, letter, ' / '.join(meant)))
            elif letter.lower() not in allowed:
                out.append('%s %s: the Latin letter "%s" beside "%s" is not a code on the loan-word list'
                           % (code, name, letter, ' / '.join(meant)))
    return out


WS_VISIBLE = 0x10000000


def text_overflows(lib):
    """(9): every visible control whose text is longer than the control."""
    out = []
    for d, (caption, points, controls) in sorted(lib.layouts.items(), key=lambda kv: str(kv[0])):
        shown = [c for c in controls if c[2] & WS_VISIBLE]
        for _, cid, text, account in dialog_fit.dialog_overflows((caption, points, shown)):
            out.append('dialog %s control %d: "%s" does not fit its control (%s)'
                       % (d, cid, text.replace('\r\n', ' ').replace('\n', ' '), account))
    return out


def check(code, lib, en, allowed, ids=None, date_words=None):
    """(faults, missing per kind, English-left findings) of one library;
    ids: the resource ids by name (for the run-time menus); date_words: the
    English date words by string id (english_date_words)."""
    faults = []
    missing = {}
    for kind, _ in KINDS:
        ours = lib.ids(kind)
        missing[kind] = sorted(k for k in en.ids(kind) if k not in ours)
    # (2)
    for i, text in sorted(lib.strings.items()):
        if i in en.strings and inserts(text) != inserts(en.strings[i]):
            faults.append('string %d: inserts %s differ from the English %s ("%s")'
                          % (i, inserts(text), inserts(en.strings[i]), text))
        elif i in en.strings and any(text.count(ch) != en.strings[i].count(ch) for ch in '|\n'):
            faults.append('string %d: its fields or lines differ in number from the English ones ("%s")'
                          % (i, text.replace('\n', '\\n')))
    # (3)
    for d, (_, controls) in sorted(lib.dialogs.items(), key=lambda kv: str(kv[0])):
        if d not in en.dialogs:
            continue
        ectl = en.dialogs[d][1]
        shape = [(c[0], c[1], c[2]) for c in controls]
        eshape = [(c[0], c[1], c[2]) for c in ectl]
        if shape != eshape:
            for n, (a, b) in enumerate(zip(shape + [None] * len(eshape), eshape + [None] * len(shape))):
                if a != b:
                    fmt = lambda c: 'none' if c is None else 'id %d class %s style %#x' % c
                    faults.append('dialog %s: control %d is %s, in English %s' % (d, n + 1, fmt(a), fmt(b)))
                    break
    # (4)
    for m, items in sorted(lib.menus.items(), key=lambda kv: str(kv[0])):
        faults += key_clashes(items, '%s menu %s' % (code, m))
        if m in en.menus and menu_commands(items) != menu_commands(en.menus[m]):
            faults.append('menu %s: commands %s differ from the English menu'
                          % (m, sorted(menu_commands(items) ^ menu_commands(en.menus[m]))))
    faults += run_time_menu_clashes(code, lib, ids or {})
    faults += dialog_key_clashes(code, lib)
    # (7)
    if lib is not en:
        faults += event_term_clashes(code, lib, ids or {})
    # (8)
    faults += korean_particle_faults(code, lib, en)
    # (9)
    faults += text_overflows(lib)
    # (10)
    faults += letter_faults(code, lib, ids or {}, allowed)
    # (5)
    for a, entries in sorted(lib.accels.items(), key=lambda kv: str(kv[0])):
        if a in en.accels and entries != en.accels[a]:
            ours, theirs = set(entries), set(en.accels[a])
            faults.append('accelerators %s differ from the English table (keys are never translated): '
                          'here %s, in English %s'
                          % (a, ', '.join(accelerator_text(e) for e in entries if e not in theirs) or 'another order',
                             ', '.join(accelerator_text(e) for e in en.accels[a] if e not in ours) or 'another order'))
    # (6)
    english = []
    seen = set()
    for where, etext, text in (english_pairs(lib, en) if lib is not en else []):
        if text == etext and where not in seen and any(w not in allowed for w in words(text)):
            seen.add(where)
            english.append('%s left in English: "%s"' % (where, text.replace('\r\n', ' ')[:100]))
    if lib is not en:
        english += english_date_words_left(lib, date_words or {}, allowed)
    return faults, missing, english


def main(argv):
    args = [a for a in argv[1:] if not a.startswith('--')]
    whole, detail = set(), set()
    for i, a in enumerate(argv):
        if a == '--whole' and i + 1 < len(argv):
            whole = set(c.strip().upper() for c in argv[i + 1].split(',') if c.strip())
            args.remove(argv[i + 1])
        elif a == '--detail' and i + 1 < len(argv):
            detail.add(argv[i + 1].strip().upper())
            args.remove(argv[i + 1])
        elif a.startswith('--whole='):
            whole = set(c.strip().upper() for c in a[8:].split(',') if c.strip())
    lang, bin_dir = args[0], args[1]
    codes = sorted(os.path.basename(os.path.dirname(rc)).upper()
                   for rc in glob.glob(os.path.join(lang, '*', 'Kyvolon*.rc'))
                   if os.path.basename(rc).upper() == 'KYVOLON%s.RC' % os.path.basename(os.path.dirname(rc)).upper())
    libs = {}
    for code in codes:
        path = os.path.join(bin_dir, 'Kyvolon%s.dll' % code)
        if not os.path.exists(path):
            print('%s: the library %s is not built' % (code, path))
            return 1
        libs[code] = Library(path)
    en = libs['EN']
    shared = read_allow_list(os.path.join(lang, 'loanwords.txt'))
    ids = resource_ids(lang)
    date_words = english_date_words(os.path.join(lang, '..', 'dates', 'DateLibrary.cpp'), ids)
    failed = False
    for code in codes:
        allowed = shared | read_allow_list(os.path.join(lang, code.lower(), 'loanwords.txt'))
        faults, missing, english = check(code, libs[code], en, allowed, ids, date_words)
        total = sum(len(v) for v in missing.values())
        counts = ', '.join('%s %d' % (k, len(v)) for k, v in missing.items() if v)
        status = 'reference' if code == 'EN' else 'whole' if code in whole else 'falls back to English'
        print('%s (%s): %d of %d English ids missing%s; %d texts left in English; %d faults'
              % (code, status, total, sum(len(en.ids(k)) for k, _ in KINDS),
                 ' (' + counts + ')' if counts else '', len(english), len(faults)))
        shown = faults + (english if code in whole | detail else [])
        if code in whole | detail:
            for kind, missing_ids in missing.items():
                shown += ['%s missing: %s' % (kind, ', '.join(str(i) for i in missing_ids))] if missing_ids else []
        for line in shown:
            print('  %s: %s' % (code, line))
        if shown and (code in whole or faults):
            failed = True
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
