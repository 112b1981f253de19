"""Measures the texts of dialog templates against their controls with the
Windows dialog font's metrics.

The face is Tahoma (the metric-compatible copy that Wine ships), at the
template's point size on a 96-dpi screen; a character the face lacks (kanji,
kana, Hangul) counts one em when it is full width, the face's average width
otherwise. Dialog units turn into pixels by the dialog's base units (the
average width of the 52 Latin letters and the font's height), as Windows
lays out a template. A control's text fits when:
  - a static text (left, centred, right) wraps at blanks, and between two
    East Asian characters, into no more lines than its height holds; one
    that does not wrap (SS_LEFTNOWORDWRAP, SS_SIMPLE) has each line within
    its width; one drawn with an ellipsis is skipped (it is cut on purpose);
  - a push button's text is within its width less its frame (3 pixels a
    side); a check box's or radio button's within its width less the box
    and its gap (16 pixels), wrapped by lines when it is BS_MULTILINE; a
    group box's caption within its width less its indents (12 pixels).
"&" marks an access key and is not drawn ("&&" draws one), except where the
control says SS_NOPREFIX. Other controls (edit fields, lists, pictures,
owner-drawn buttons) are not measured.
"""
import os
import struct
import unicodedata

FACE = '/usr/share/wine/fonts/tahoma.ttf'
DPI = 96


class Face:
    """Advance widths and vertical metrics of a TrueType face (its cmap of
    platform 3, its hmtx, head, hhea and OS/2 tables)."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        count = struct.unpack('>H', data[4:6])[0]
        tables = {}
        for i in range(count):
            tag, _, off, length = struct.unpack('>4sIII', data[12 + 16 * i:28 + 16 * i])
            tables[tag.decode('latin-1')] = data[off:off + length]
        self.units = struct.unpack('>H', tables['head'][18:20])[0]
        hmetrics = struct.unpack('>H', tables['hhea'][34:36])[0]
        hmtx = tables['hmtx']
        self.advance = [struct.unpack('>H', hmtx[4 * i:4 * i + 2])[0] for i in range(hmetrics)]
        self.win_ascent, self.win_descent = struct.unpack('>HH', tables['OS/2'][74:78])
        self.glyph = self._cmap(tables['cmap'])

    @staticmethod
    def _cmap(cmap):
        """Code point -> glyph of the Unicode subtable (format 4 or 12)."""
        out = {}
        n = struct.unpack('>H', cmap[2:4])[0]
        subtables = [struct.unpack('>HHI', cmap[4 + 8 * i:12 + 8 * i]) for i in range(n)]
        for platform, encoding, off in sorted(subtables, key=lambda s: (s[0] != 3, -s[1])):
            fmt = struct.unpack('>H', cmap[off:off + 2])[0]
            if platform == 3 and fmt == 12:
                groups = struct.unpack('>I', cmap[off + 12:off + 16])[0]
                for g in range(groups):
                    first, last, glyph = struct.unpack('>III', cmap[off + 16 + 12 * g:off + 28 + 12 * g])
                    for c in range(first, last + 1):
                        out[c] = glyph + c - first
                return out
            if platform == 3 and fmt == 4:
                segs = struct.unpack('>H', cmap[off + 6:off + 8])[0] // 2
                ends = struct.unpack('>%dH' % segs, cmap[off + 14:off + 14 + 2 * segs])
                base = off + 16 + 2 * segs
                starts = struct.unpack('>%dH' % segs, cmap[base:base + 2 * segs])
                deltas = struct.unpack('>%dh' % segs, cmap[base + 2 * segs:base + 4 * segs])
                range_at = base + 4 * segs
                ranges = struct.unpack('>%dH' % segs, cmap[range_at:range_at + 2 * segs])
                for s in range(segs):
                    for c in range(starts[s], ends[s] + 1):
                        if c == 0xFFFF:
                            continue
                        if ranges[s] == 0:
                            glyph = (c + deltas[s]) & 0xFFFF
                        else:
                            at = range_at + 2 * s + ranges[s] + 2 * (c - starts[s])
                            glyph = struct.unpack('>H', cmap[at:at + 2])[0]
                            glyph = (glyph + deltas[s]) & 0xFFFF if glyph else 0
                        if glyph:
                            out[c] = glyph
                return out
        return out


class Font:
    """The face at a point size on a 96-dpi screen, in whole pixels."""

    def __init__(self, face, points):
        self.face = face
        self.ppem = round(points * DPI / 72)
        scale = self.ppem / face.units
        self.height = round(face.win_ascent * scale) + round(face.win_descent * scale)
        letters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz'
        self.base_x = (sum(self.char_width(c) for c in letters) // 26 + 1) // 2
        self.base_y = self.height

    def char_width(self, ch):
        glyph = self.face.glyph.get(ord(ch))
        if glyph is not None:
            adv = self.face.advance[min(glyph, len(self.face.advance) - 1)]
            return round(adv * self.ppem / self.face.units)
        if unicodedata.combining(ch):
            return 0
        if unicodedata.east_asian_width(ch) in ('W', 'F'):
            return self.ppem
        return self.ppem // 2

    def width(self, text):
        return sum(self.char_width(c) for c in text)

    def dlu_x(self, n):
        return (n * self.base_x + 2) // 4

    def dlu_y(self, n):
        return (n * self.base_y + 4) // 8


def wide(ch):
    return unicodedata.east_asian_width(ch) in ('W', 'F')


def wrap(font, text, width):
    """Lines of `text` broken as a static control breaks them: at blanks,
    and between East Asian characters; a word wider than the line stands
    alone (and is cut)."""
    lines = []
    for para in text.replace('\r\n', '\n').split('\n'):
        # Units that may not be split: a word with its trailing blanks, or
        # one East Asian character (with the punctuation that follows it).
        units, cur = [], ''
        for ch in para:
            if ch == ' ':
                units.append(cur + ch)
                cur = ''
                continue
            closing = wide(ch) and unicodedata.category(ch) in ('Pe', 'Po', 'Pf')
            if cur and (wide(ch) or wide(cur[-1])) and not closing:
                units.append(cur)
                cur = ''
            cur += ch
        if cur:
            units.append(cur)
        line = ''
        for u in units:
            if line and font.width((line + u).rstrip()) > width:
                lines.append(line.rstrip())
                line = ''
            line += u
        lines.append(line.rstrip())
    return lines


def drawn_text(text, prefix=True):
    if not prefix:
        return text
    out, i = '', 0
    while i < len(text):
        if text[i] == '&':
            i += 1
            if i < len(text):
                out += text[i]
        else:
            out += text[i]
        i += 1
    return out


SS_TYPEMASK, SS_NOPREFIX, SS_ELLIPSIS = 0x1F, 0x80, 0xC000
BS_TYPEMASK, BS_MULTILINE, BS_PICTURE = 0xF, 0x2000, 0xC0


def overflow(font, cls, style, text, cx, cy):
    """None when the text fits its control (or is not measured), else a
    short account of by how much it does not: 'needs 74 px, has 60'."""
    if not text:
        return None
    w, h = font.dlu_x(cx), font.dlu_y(cy)
    if cls == 'STATIC':
        kind = style & SS_TYPEMASK
        if kind not in (0, 1, 2, 0xB, 0xC) or style & SS_ELLIPSIS:
            return None
        shown = drawn_text(text, not style & SS_NOPREFIX)
        if kind in (0xB, 0xC):
            need = max(font.width(line) for line in shown.replace('\r\n', '\n').split('\n'))
            return None if need <= w else 'needs %d px, has %d' % (need, w)
        lines = wrap(font, shown, w)
        widest = max(font.width(line) for line in lines)
        if widest > w:
            return 'a word needs %d px, has %d' % (widest, w)
        need = len(lines) * font.height
        return None if need <= h + 2 else '%d lines need %d px, has %d' % (len(lines), need, h)
    if cls == 'BUTTON':
        kind = style & BS_TYPEMASK
        if style & BS_PICTURE or kind not in (0, 1, 2, 3, 4, 5, 6, 7, 9):
            return None
        room = w - (6 if kind in (0, 1) else 12 if kind == 7 else 16)
        shown = drawn_text(text)
        if style & BS_MULTILINE and kind != 7:
            lines = wrap(font, shown, room)
            widest = max(font.width(line) for line in lines)
            if widest > room:
                return 'a word needs %d px, has %d' % (widest, room)
            need = len(lines) * font.height
            return None if need <= h + 2 else '%d lines need %d px, has %d' % (len(lines), need, h)
        need = font.width(shown)
        return None if need <= room else 'needs %d px, has %d' % (need, room)
    return None


_FONTS = {}


def font_for(points):
    """The face at `points`; the face missing is an error (Wine's package
    brings it), never a check that passes having measured nothing."""
    if not os.path.exists(FACE):
        raise FileNotFoundError('the face the dialog texts are measured with is missing: %s' % FACE)
    if points not in _FONTS:
        if 'face' not in _FONTS:
            _FONTS['face'] = Face(FACE)
        _FONTS[points] = Font(_FONTS['face'], points)
    return _FONTS[points]


def dialog_overflows(template):
    """(control index, id, text, account) of every control of a dialog
    template (peresources.dialog_template) whose text does not fit."""
    _, points, controls = template
    font = font_for(points or 8)
    out = []
    for n, (cid, cls, style, text, box) in enumerate(controls):
        account = overflow(font, cls, style, text, box[2], box[3])
        if account:
            out.append((n, cid, text, account))
    return out
