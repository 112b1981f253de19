#!/usr/bin/env python3
"""Generates the program's Unicode tables from version 3.2 of the Unicode
Character Database as Python ships it (unicodedata.ucd_3_2_0).

Writes:
  text/UnicodeTables.cpp    character classes, simple case mappings and
                             canonical decompositions of the BMP
  text/CollationTables.cpp  the collation's per-character weights

The build does not run this script; its output is committed. Run it from the
project root after changing a rule below:  python3 tools/gen_unicode_tables.py

Case mappings: the 3.2 database in Python exposes categories and
decompositions but not case mappings, so the single-character results of
str.upper()/str.lower() are taken and kept only when source and target are
both assigned in 3.2, the source is a cased letter there and the result is a
single character (multi-character special casings have no simple mapping).
Title-case letters (Lt) have no mapping in either direction. The listed
exceptions then apply.
"""

import os
import sys
import unicodedata

UCD = unicodedata.ucd_3_2_0
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def cat(c):
    return UCD.category(chr(c))


def assigned(c):
    return cat(c) != 'Cn'


def ranges(*ranges_given):
    """ranges((a, b), c, ...) -> set of code points; a pair is inclusive."""
    out = set()
    for r in ranges_given:
        if isinstance(r, tuple):
            out.update(range(r[0], r[1] + 1))
        else:
            out.add(r)
    return out


# ---------------------------------------------------------------------------
# Which high bytes have a handler; the others answer with the default
# handler (identity, every test false).
DEFAULT_PAGES = ranges(0x08, (0x19, 0x1D), (0x29, 0x2D), (0xA5, 0xAB), (0xD8, 0xF8))


def handled(c):
    return (c >> 8) not in DEFAULT_PAGES


# ---------------------------------------------------------------------------
# Case mapping.
UPPER_UNCHANGED = ranges(0x00B5, 0x0345, 0x1FBE, 0x019E, 0x01C5, 0x01C8, 0x01CB, 0x01F2,
                         0x0280, 0x03D0, 0x03D1, 0x03D5, 0x03D6, 0x03D9, 0x03F0, 0x03F1,
                         0x03F5, 0x048B, 0x04C6, 0x04CA, 0x04CE,
                         *range(0x0501, 0x0510, 2),
                         (0x1F80, 0x1F87), (0x1F90, 0x1F97), (0x1FA0, 0x1FA7),
                         0x1FB3, 0x1FC3, 0x1FF3)
LOWER_UNCHANGED = ranges(0x0130, 0x01A6, 0x01C5, 0x01C8, 0x01CB, 0x01F2, 0x0220, 0x03D8,
                         0x03F4, 0x048A, 0x04C5, 0x04C9, 0x04CD,
                         *range(0x0500, 0x050F, 2),
                         (0x1F88, 0x1F8F), (0x1F98, 0x1F9F), (0x1FA8, 0x1FAF),
                         0x1FBC, 0x1FCC, 0x1FFC, 0x2126, 0x212A, 0x212B)


def simple_map(c, fn):
    if not assigned(c) or cat(c) == 'Lt':
        return c
    r = fn(chr(c))
    if len(r) != 1:
        return c
    t = ord(r)
    if t == c or t > 0xFFFF or not assigned(t) or cat(t) == 'Lt':
        return c
    return t


def latin1_upper(c):
    if ord('a') <= c <= ord('z') or (0xE0 <= c <= 0xFE and c != 0xF7):
        return c - 0x20
    return {0xFF: 0x178, 0x9A: 0x8A, 0x9C: 0x8C}.get(c, c)


def latin1_lower(c):
    if ord('A') <= c <= ord('Z') or (0xC0 <= c <= 0xDE and c != 0xD7):
        return c + 0x20
    return c


def to_upper(c):
    if c < 0x100:
        return latin1_upper(c)
    if not handled(c) or c in UPPER_UNCHANGED:
        return c
    return simple_map(c, str.upper)


def to_lower(c):
    if c < 0x100:
        return latin1_lower(c)
    if not handled(c) or c in LOWER_UNCHANGED:
        return c
    return simple_map(c, str.lower)


# ---------------------------------------------------------------------------
# Character classes.
F_LETTER, F_UPPER, F_LOWER, F_DIGIT = 0x001, 0x002, 0x004, 0x008
F_SYMBOL, F_PUNCT, F_SPACE, F_DIACRITIC = 0x010, 0x020, 0x040, 0x080
F_COMBINING, F_NOSPACE = 0x100, 0x200

LETTER_ADD = ranges((0x0F71, 0x0F7D), (0x0F80, 0x0F81), (0x0F90, 0x0F97), (0x0F99, 0x0FBC),
                    (0x102C, 0x1032), (0x1056, 0x1059), (0x17B4, 0x17C5), 0x18A9,
                    (0x249C, 0x24E9), (0x309B, 0x309C), 0xFB29)
LETTER_REMOVE = ranges(
    0x00AA, 0x00B5, 0x00BA, 0x0220, (0x02B0, 0x02B8), (0x02BB, 0x02C1), (0x02D0, 0x02D1),
    (0x02E0, 0x02E4), 0x02EE, 0x037A, (0x03D7, 0x03D9), (0x03F4, 0x03F5), (0x048A, 0x048B),
    (0x04C5, 0x04C6), (0x04C9, 0x04CA), (0x04CD, 0x04CE), (0x0500, 0x050F), 0x0559, 0x0640,
    (0x066E, 0x066F), (0x06E5, 0x06E6), 0x07B1, 0x093D, 0x0950, (0x0A72, 0x0A74), 0x0ABD,
    0x0AD0, 0x0B3D, 0x0B83, 0x0E2F, 0x0E46, (0x0EAF, 0x0EB0), (0x0EB2, 0x0EB3), 0x0EBD,
    (0x0EC0, 0x0EC4), 0x0EC6, 0x0F00, (0x0F88, 0x0F8B), (0x10F7, 0x10F8), (0x1700, 0x170C),
    (0x170E, 0x1711), (0x1720, 0x1731), (0x1740, 0x1751), (0x1760, 0x176C), (0x176E, 0x1770),
    0x17D7, 0x17DC, 0x1FBE, 0x2071, 0x207F, 0x2102, 0x2107, (0x210A, 0x2113), 0x2115,
    (0x2119, 0x211D), 0x2124, 0x2126, 0x2128, (0x212A, 0x212D), (0x212F, 0x2131),
    (0x2133, 0x2139), (0x213D, 0x213F), (0x2145, 0x2149), 0x3006, (0x3031, 0x3035),
    (0x303B, 0x303C), (0x3095, 0x3096), 0x309F, 0x30FF, (0x31F0, 0x31FF), (0xFA30, 0xFA6A),
    (0xFE70, 0xFE74), (0xFE76, 0xFE7F), 0xFFA0)
LOWER_ADD = ranges(0x01C5, 0x01C8, 0x01CB, 0x01F2, 0x0221, (0x249C, 0x24B5), (0x24D0, 0x24E9))
LOWER_REMOVE = ranges(
    0x00AA, 0x00B5, 0x00BA, 0x01AA, (0x01BE, 0x01BF), 0x0262, 0x026A, 0x0274, 0x0276,
    (0x0280, 0x0281), 0x028F, (0x0294, 0x02AD), 0x03D7, 0x03D9, 0x03F5, 0x048B, 0x04C6,
    0x04CA, 0x04CE, *range(0x0501, 0x0510, 2), 0x1FBE, 0x2071, 0x207F, 0x210A,
    (0x210E, 0x210F), 0x2113, 0x212F, 0x2134, 0x2139, 0x213D, (0x2146, 0x2149))
DIGITS = ranges((0x30, 0x39), (0xB2, 0xB3), 0xB9, (0x0660, 0x0669), (0x06F0, 0x06F9),
                (0x0966, 0x096F), (0x09E6, 0x09EF), (0x0A66, 0x0A6F), (0x0AE6, 0x0AEF),
                (0x0B66, 0x0B6F), (0x0BE7, 0x0BF2), (0x0C66, 0x0C6F), (0x0CE6, 0x0CEF),
                (0x0D66, 0x0D6F), (0x0E50, 0x0E59), (0x0ED0, 0x0ED9), (0x0F20, 0x0F33),
                (0x1040, 0x1049), (0x1369, 0x137C), (0x16EE, 0x16F0), (0x17E0, 0x17E9),
                (0x1810, 0x1819), 0x2070, (0x2074, 0x2079), (0x2080, 0x2089), (0xFF10, 0xFF19))
SPACES = ranges((0x09, 0x0D), 0x20, 0xA0, (0x2000, 0x200B), 0x202F, 0x3000, 0xFEFF)
COMBINING = ranges(
    (0x0300, 0x034E), (0x0360, 0x0362), (0x0483, 0x0486), (0x0488, 0x0489), (0x05B0, 0x05B9),
    (0x05BB, 0x05BD), 0x05BF, (0x05C1, 0x05C2), (0x064B, 0x0652), 0x0670, 0x0711,
    (0x0730, 0x074A), (0x07A6, 0x07B0), (0x0901, 0x0902), 0x093C, 0x093F, (0x0941, 0x0948),
    0x094D, (0x0951, 0x0954), (0x0962, 0x0963), 0x0981, 0x09BC, 0x09BF, (0x09C1, 0x09C4),
    (0x09C7, 0x09C8), (0x09CB, 0x09CD), (0x09E2, 0x09E3), 0x0A02, 0x0A3C, 0x0A3F,
    (0x0A41, 0x0A42), (0x0A4B, 0x0A4C), (0x0A70, 0x0A71), (0x0A81, 0x0A82), 0x0ABC, 0x0ABF,
    (0x0AC1, 0x0AC5), (0x0AC7, 0x0AC8), 0x0ACD, 0x0B01, 0x0B3C, 0x0B3F, (0x0B41, 0x0B43),
    (0x0B4B, 0x0B4D), (0x0BC0, 0x0BC2), (0x0BC6, 0x0BCD), (0x0C3E, 0x0C40), (0x0C46, 0x0C48),
    (0x0C4A, 0x0C4D), (0x0C55, 0x0C56), (0x0CBF, 0x0CC0), (0x0CC6, 0x0CC8), (0x0CCA, 0x0CCD),
    (0x0D41, 0x0D43), (0x0D46, 0x0D48), (0x0D4A, 0x0D4D), 0x0DCA, (0x0DCF, 0x0DD4), 0x0DD6,
    (0x0DD8, 0x0DDF), (0x0DF2, 0x0DF3), 0x0E31, (0x0E34, 0x0E3A), (0x0E47, 0x0E4D),
    (0x0E70, 0x0E74), 0x0EB1, (0x0EB4, 0x0EB9), (0x0EBB, 0x0EBC), (0x0EC8, 0x0ECD),
    (0x0EF0, 0x0EF4), (0x0F18, 0x0F19), 0x0F35, 0x0F37, 0x0F39, (0x0F3E, 0x0F3F),
    (0x0F7E, 0x0F7F), (0x0F82, 0x0F87), 0x0FC6, (0x1036, 0x1039), (0x17C6, 0x17D3),
    (0x20D0, 0x20E3), (0x302A, 0x302F), (0x3099, 0x309A))
# Scripts written without spaces between words: Hangul, CJK, Yi and their
# symbol and compatibility ranges.
NOSPACE = ranges((0x1100, 0x11FF), (0x2E80, 0x2FFF), (0x3000, 0x33FF), (0x3400, 0x9FFF),
                 (0xA000, 0xA4CF), (0xAC00, 0xD7AF), (0xF900, 0xFAFF), (0xFE30, 0xFE4F),
                 (0xFF65, 0xFFDC))

# The Latin-1 class table, byte by byte: 0x01 letter, 0x02 upper-case,
# 0x04 lower-case, 0x08 digit, 0x10 symbol, 0x20 punctuation, 0x40 space,
# 0x80 diacritic.
def latin1_class(c):
    if c <= 0x08 or 0x0E <= c <= 0x1F or 0x7F <= c <= 0x9F:
        return 0x00
    if ord('A') <= c <= ord('Z') or 0xC0 <= c <= 0xD6 or 0xD8 <= c <= 0xDE:
        return 0x03
    if ord('a') <= c <= ord('z') or 0xDF <= c <= 0xF6 or 0xF8 <= c <= 0xFF:
        return 0x05
    if ord('0') <= c <= ord('9'):
        return 0x08
    if c in (0x27, 0x2D, 0xAA, 0xBA, 0xBC, 0xBD, 0xBE):
        return 0x10
    if c in (0xB2, 0xB3, 0xB9):
        return 0x18
    if 0x09 <= c <= 0x0D or c in (0x20, 0xA0):
        return 0x60
    if c in (0xA8, 0xAF, 0xB4, 0xB8):
        return 0xB0
    return 0x30


def class_flags(c):
    """Flags of a character outside Latin-1 (the Latin-1 handler has its own
    byte table)."""
    if not handled(c):
        return 0
    g = cat(c)
    f = 0
    if (g[0] == 'L' or c in LETTER_ADD) and c not in LETTER_REMOVE:
        f |= F_LETTER
    if (g == 'Ll' or c in LOWER_ADD) and c not in LOWER_REMOVE:
        f |= F_LOWER
    if g == 'Lu' and c not in LETTER_REMOVE:
        f |= F_UPPER
    if c in DIGITS:
        f |= F_DIGIT
    if c in SPACES:
        f |= F_SPACE
    if c in COMBINING:
        f |= F_COMBINING
    if g[0] == 'S':
        f |= F_SYMBOL
    if g[0] == 'P':
        f |= F_PUNCT
    if g == 'Sk':
        f |= F_DIACRITIC
    if c in NOSPACE:
        f |= F_NOSPACE
    return f


# ---------------------------------------------------------------------------
# Canonical decompositions (full), as base character followed by marks.
def canonical(c):
    d = UCD.decomposition(chr(c))
    if not d or d.startswith('<'):
        return [c]
    out = []
    for h in d.split():
        out.extend(canonical(int(h, 16)))
    return out


def decomposition(c):
    if not handled(c) or 0xAC00 <= c <= 0xD7A3:
        return None
    d = canonical(c)
    return d if len(d) > 1 or d[0] != c else None


# ---------------------------------------------------------------------------
# Output helpers.
BLOCK_SHIFT = 6            # two-stage tables: blocks of 64 characters
BLOCK = 1 << BLOCK_SHIFT


class Paged:
    """Two-stage table: 65536 / BLOCK blocks of BLOCK values, identical
    blocks shared."""

    def __init__(self, values):
        self.pages = []
        self.index = []
        seen = {}
        for hi in range(len(values) // BLOCK):
            page = tuple(values[hi * BLOCK:(hi + 1) * BLOCK])
            if page not in seen:
                seen[page] = len(self.pages)
                self.pages.append(page)
            self.index.append(seen[page])


def c_array(values, per_line=16, fmt='0x%02X'):
    lines = []
    for i in range(0, len(values), per_line):
        lines.append('    ' + ', '.join(fmt % v for v in values[i:i + per_line]) + ',')
    return '\n'.join(lines)


def emit_paged(name, ctype, paged, fmt, index_type='uint8_t'):
    assert len(paged.pages) <= (256 if index_type == 'uint8_t' else 65536)
    s = 'const %s %sBlockOf[%d] = {\n%s\n};\n' % (index_type, name, len(paged.index), c_array(paged.index, 32, '%d'))
    s += 'const %s %sBlocks[%d][%d] = {\n' % (ctype, name, len(paged.pages), BLOCK)
    for p in paged.pages:
        s += '  {\n%s\n  },\n' % c_array(p, 16, fmt)
    s += '};\n'
    return s


HEADER = '''// %s
// Generated by tools/gen_unicode_tables.py from version 3.2 of the Unicode
// Character Database; do not edit by hand, change the generator and rerun it.
'''


def write(path, text):
    with open(os.path.join(ROOT, path), 'w', newline='\n') as f:
        f.write(text)


def gen_unicode_tables():
    cps = range(0x10000)
    classes = [0 if c < 0x100 else class_flags(c) for c in cps]
    upper = [(to_upper(c) - c) & 0xFFFF for c in cps]
    lower = [(to_lower(c) - c) & 0xFFFF for c in cps]
    decomp = [(c, decomposition(c)) for c in cps]
    decomp = [(c, d) for c, d in decomp if d]
    maxlen = max(len(d) for _, d in decomp)

    out = HEADER % 'text/UnicodeTables.cpp'
    out += '#include "text/UnicodeTables.h"\n\nnamespace unitables {\n\n'
    out += '// Class bytes of U+0000..U+00FF (bits in UnicodeTables.h).\n'
    out += 'const uint8_t g_latin1Class[256] = {\n%s\n};\n\n' % c_array([latin1_class(c) for c in range(256)])
    out += '// Class flags of every other character (F_ bits in UnicodeTables.h).\n'
    out += emit_paged('g_class', 'uint16_t', Paged(classes), '0x%03X') + '\n'
    out += '// Case mappings as 16-bit differences (target - character, modulo 65536).\n'
    out += emit_paged('g_upper', 'uint16_t', Paged(upper), '0x%04X') + '\n'
    out += emit_paged('g_lower', 'uint16_t', Paged(lower), '0x%04X') + '\n'
    pool = []
    entries = []
    for c, d in decomp:
        entries.append((c, len(pool), len(d)))
        pool.extend(d)
    out += '// Canonical decompositions: base character, then its marks.\n'
    out += 'const Decomposition g_decompositions[%d] = {\n' % len(entries)
    out += c_array(['{0x%04X, %d, %d}' % e for e in entries], 6, '%s') + '\n};\n'
    out += 'const size_t g_decompositionCount = %d;\n' % len(entries)
    out += 'const uint16_t g_decompositionPool[%d] = {\n%s\n};\n' % (len(pool), c_array(pool, 12, '0x%04X'))
    out += '\n} // namespace unitables\n'
    write('text/UnicodeTables.cpp', out)
    return maxlen





# ===========================================================================
# Collation weights.
#
# Level 1 (primary): a byte string per character whose first byte is the
# script group. Fixed values for ASCII, Latin-1 and a few letters; everything
# else follows the rules of primary() below. Level 2 (diacritic) and level 3
# (case) are byte strings per character; levels 4 (kana) and 5 (special) are
# small enough to be computed in text/Collate.cpp.

PRIMARY_MISSING_PAGES = ranges(0x08, (0x19, 0x1D), (0x29, 0x2F), (0x34, 0x4D), (0xA5, 0xAB),
                               (0xD9, 0xDA))

# Characters ignorable on level 1 that carry special weights (level 5).
SPECIAL_IGNORABLE = ranges(0x0027, 0xFF07, 0xFE63, 0x002D, 0x207B, 0x208B, 0xFF0D, 0x00AD,
                           (0x2010, 0x2015), 0x2027, 0x2043, 0xFE58, 0x301C, 0x3030,
                           0xFE31, 0xFE32, (0x064B, 0x0650), 0x0652, (0xFE70, 0xFE72), 0xFE74,
                           (0xFE76, 0xFE7B), (0xFE7E, 0xFE7F))

ASCII_PRIMARY = {
    ' ': 0x0702, '!': 0x071C, '"': 0x071D, '#': 0x071F, '$': 0x0721, '%': 0x0723,
    '&': 0x0725, '(': 0x0727, ')': 0x072A, '*': 0x072D, ',': 0x072F, '.': 0x0733,
    '/': 0x0735, ':': 0x0737, ';': 0x073A, '?': 0x073C, '@': 0x073E, '[': 0x073F,
    '\\': 0x0741, ']': 0x0742, '^': 0x0743, '_': 0x0744, '`': 0x0748, '{': 0x074A,
    '|': 0x074C, '}': 0x074E, '~': 0x0750, '+': 0x0803, '<': 0x080E, '=': 0x0812,
    '>': 0x0814,
}
DIGIT_SECOND = [0x03, 0x21, 0x33, 0x46, 0x58, 0x6A, 0x7D, 0x90, 0xA2, 0xB4]
LETTER_SECOND = [0x02, 0x09, 0x0A, 0x1A, 0x21, 0x23, 0x25, 0x2C, 0x32, 0x35, 0x36, 0x48, 0x51,
                 0x70, 0x7C, 0x7E, 0x89, 0x8A, 0x91, 0x99, 0x9F, 0xA2, 0xA4, 0xA6, 0xA7, 0xA9]


def w2(v):
    """Two-byte weight written as 0xGGSS -> [GG, SS]."""
    return [v >> 8, v & 0xFF]


def letter(ch):
    return [0x0E, LETTER_SECOND[ord(ch.lower()) - ord('a')]]


LATIN1_PRIMARY = {
    0xA0: w2(0x0704), 0xA1: w2(0x0751), 0xA2: w2(0x0A02), 0xA3: w2(0x0A03), 0xA4: w2(0x0A04),
    0xA5: w2(0x0A05), 0xA6: w2(0x0752), 0xA7: w2(0x0A06), 0xA8: w2(0x0753), 0xA9: w2(0x0A07),
    0xAA: letter('a'), 0xAB: w2(0x0818), 0xAC: w2(0x0A08), 0xAE: w2(0x0A09), 0xAF: w2(0x0754),
    0xB0: w2(0x0A0A), 0xB1: w2(0x0817), 0xB2: [0x0C, DIGIT_SECOND[2]], 0xB3: [0x0C, DIGIT_SECOND[3]],
    0xB4: w2(0x0755), 0xB5: w2(0x0A0B), 0xB6: w2(0x0A0C), 0xB7: w2(0x0A0D), 0xB8: w2(0x0756),
    0xB9: [0x0C, DIGIT_SECOND[1]], 0xBA: letter('o'), 0xBB: w2(0x081A), 0xBC: w2(0x0C15),
    0xBD: w2(0x0C19), 0xBE: w2(0x0C1D), 0xBF: w2(0x0757), 0xD7: w2(0x081C), 0xF7: w2(0x081D),
    0xC6: letter('a') + letter('e'), 0xE6: letter('a') + letter('e'), 0xDF: letter('s') * 2,
    0xDE: letter('t') + letter('h'), 0xFE: letter('t') + letter('h'),
    0xD0: letter('d'), 0xF0: letter('d'), 0xD8: letter('o'), 0xF8: letter('o'),
}
# Letters of Latin Extended-A/B and Latin Extended Additional whose weight is
# not that of their decomposition's base letter.
LATIN_PRIMARY = {
    0x0110: letter('d'), 0x0111: letter('d'), 0x0126: letter('h'), 0x0127: letter('h'),
    0x0141: letter('l'), 0x0142: letter('l'), 0x013F: letter('l'), 0x0140: letter('l'),
    0x0131: letter('i'), 0x0138: letter('k'), 0x0149: letter('n'),
    0x0132: letter('i') + letter('j'), 0x0133: letter('i') + letter('j'),
    0x0152: letter('o') + letter('e'), 0x0153: letter('o') + letter('e'),
    0x014A: [0x0E, 0x74], 0x014B: [0x0E, 0x74], 0x017F: [0x0E, 0x96],
    0x0166: [0x0E, 0x9E], 0x0167: [0x0E, 0x9E], 0x021A: [0x0E, 0x9E], 0x021B: [0x0E, 0x9E],
    0x1E9B: letter('s'),
}

# Script groups: (first, last) code points -> group name; group name -> first
# and last group byte.
SCRIPT_RANGES = [
    ((0x0370, 0x03FF), 'greek'), ((0x1F00, 0x1FFF), 'greek'),
    ((0x0400, 0x052F), 'cyrillic'), ((0x0530, 0x058F), 'armenian'),
    ((0x0590, 0x05FF), 'hebrew'), ((0xFB1D, 0xFB4F), 'hebrew'),
    ((0x0600, 0x06FF), 'arabic'), ((0x0700, 0x074F), 'syriac'), ((0x0780, 0x07BF), 'thaana'),
    ((0x0900, 0x097F), 'deva'), ((0x0980, 0x09FF), 'beng'), ((0x0A00, 0x0A7F), 'guru'),
    ((0x0A80, 0x0AFF), 'gujr'), ((0x0B00, 0x0B7F), 'orya'), ((0x0B80, 0x0BFF), 'taml'),
    ((0x0C00, 0x0C7F), 'telu'), ((0x0C80, 0x0CFF), 'knda'), ((0x0D00, 0x0D7F), 'mlym'),
    ((0x0D80, 0x0DFF), 'sinh'), ((0x0E00, 0x0E7F), 'thai'), ((0x0E80, 0x0EFF), 'lao'),
    ((0x0F00, 0x0FFF), 'tibt'), ((0x1000, 0x109F), 'mymr'), ((0x10A0, 0x10FF), 'geor'),
    ((0x1200, 0x137F), 'ethi'), ((0x13A0, 0x13FF), 'cher'), ((0x1400, 0x167F), 'cans'),
    ((0x1680, 0x169F), 'ogam'), ((0x16A0, 0x16FF), 'runr'), ((0x1700, 0x17FF), 'khmr'),
    ((0x1800, 0x18AF), 'mong'), ((0x2800, 0x28FF), 'brai'), ((0x3040, 0x30FF), 'kana'),
    ((0x31F0, 0x31FF), 'kana'), ((0x3100, 0x312F), 'bopo'), ((0x31A0, 0x31BF), 'bopo'),
    ((0xA000, 0xA4CF), 'yi'),
]
GROUP_BYTES = {
    'greek': (0x0F, 0x0F), 'cyrillic': (0x10, 0x10), 'armenian': (0x11, 0x11),
    'hebrew': (0x12, 0x12), 'arabic': (0x13, 0x13), 'deva': (0x14, 0x14), 'beng': (0x15, 0x15),
    'guru': (0x16, 0x16), 'gujr': (0x17, 0x17), 'orya': (0x18, 0x18), 'taml': (0x19, 0x19),
    'telu': (0x1A, 0x1A), 'knda': (0x1B, 0x1B), 'mlym': (0x1C, 0x1C), 'sinh': (0x1D, 0x1D),
    'thai': (0x1E, 0x1E), 'lao': (0x1F, 0x1F), 'tibt': (0x20, 0x20), 'geor': (0x21, 0x21),
    'kana': (0x22, 0x22), 'syriac': (0x23, 0x23), 'mymr': (0x24, 0x24), 'ethi': (0x25, 0x25),
    'cher': (0x26, 0x26), 'cans': (0x27, 0x27), 'runr': (0x28, 0x28), 'ogam': (0x29, 0x29),
    'khmr': (0x30, 0x30), 'mong': (0x31, 0x31), 'brai': (0x32, 0x32), 'yi': (0x33, 0x37),
}
# Syriac, Thaana and Bopomofo share one group, in that order.
GROUP_ALIAS = {'thaana': 'syriac', 'bopo': 'syriac'}

GREEK_ORDER = ('ALPHA BETA GAMMA DELTA EPSILON DIGAMMA STIGMA ZETA ETA THETA IOTA YOT KAPPA '
               'LAMDA MU NU XI OMICRON PI KOPPA RHO SIGMA TAU UPSILON PHI CHI PSI OMEGA SAMPI').split()
CYRILLIC_ORDER = ['A', 'BE', 'VE', 'GHE', 'GHE WITH UPTURN', 'DE', 'DJE', 'GJE', 'IE',
                  'UKRAINIAN IE', 'ZHE', 'ZE', 'DZE', 'I', 'BYELORUSSIAN-UKRAINIAN I', 'YI',
                  'SHORT I', 'JE', 'KA', 'EL', 'LJE', 'EM', 'EN', 'NJE', 'O', 'PE', 'ER', 'ES',
                  'TE', 'TSHE', 'KJE', 'U', 'SHORT U', 'EF', 'HA', 'TSE', 'CHE', 'DZHE', 'SHA',
                  'SHCHA', 'HARD SIGN', 'YERU', 'SOFT SIGN', 'E', 'YU', 'YA']

def cyrillic_own_letter(c):
    """Cyrillic letters with a decomposition that are letters of their own
    (short i, yi, short u) rather than their base letter with a mark."""
    return group_of(c) == 'cyrillic' and name(c).split('LETTER ', 1)[-1] in CYRILLIC_ORDER


# Combining marks ignorable on level 1 outside the Indic and South-East Asian
# scripts (there, vowel signs and marks have primary weights).
def ignorable_mark(c):
    g = cat(c)
    if g not in ('Mn', 'Me'):
        return False
    return (c < 0x0900 or 0x20D0 <= c <= 0x20FF or 0x302A <= c <= 0x302F or
            0x3099 <= c <= 0x309A or 0xFE00 <= c <= 0xFE2F)


def group_of(c):
    for (a, b), g in SCRIPT_RANGES:
        if a <= c <= b:
            return GROUP_ALIAS.get(g, g)
    return None


def name(c):
    return unicodedata.name(chr(c), '')


def latin_base(c):
    """Base letter named in a Latin letter's name ('LATIN SMALL LETTER TURNED
    A' -> 'a'), or None."""
    n = name(c)
    if not n.startswith('LATIN') or 'LETTER' not in n:
        return None
    words = n.split('LETTER', 1)[1].split()
    for w in words:
        if w == 'WITH':
            break
        if len(w) == 1 and 'A' <= w <= 'Z':
            return w.lower()
    return None


def compat_expands(c):
    """Whether c takes the weights of its compatibility decomposition."""
    d = UCD.decomposition(chr(c))
    if not d.startswith('<'):
        return False
    if c >= 0x2000 or 0x01C4 <= c <= 0x01CC or 0x01F1 <= c <= 0x01F3:
        return True
    return d.startswith('<super>') or d.startswith('<sub>')


def compat_parts(c):
    return [int(h, 16) for h in UCD.decomposition(chr(c)).split()[1:]]


class Collation:
    def __init__(self):
        self.memo = {}
        self.keys = {}             # character -> its own primary weight
        self.variants = {}         # descriptor -> level-2 byte
        self.assign_groups()

    # -- base weights of characters that get their own place in a group ----
    def base_key(self, c):
        """(group, order key) of a character that has its own primary weight,
        or None when its weight comes from another rule."""
        g = cat(c)
        if g in ('Zs', 'Zl', 'Zp') or g[0] == 'P' or g == 'Sk' or g == 'Cc':
            return ('punct', c)
        if g == 'Sm':
            return ('math', c)
        if g == 'So' and 0x2190 <= c <= 0x24FF:
            return ('technical', c)
        if g in ('So', 'Sc'):
            return ('other', c)
        if g == 'Lm' and group_of(c) is None and not name(c).startswith('LATIN'):
            return ('punct', c)
        grp = group_of(c)
        if 0x1100 <= c <= 0x11FF:
            return ('jamo', c)
        if name(c).startswith('LATIN') or (0x0250 <= c <= 0x02AF):
            return ('latin', c)
        if grp:
            return (grp, c)
        return ('other', c)

    def assign_groups(self):
        seqs = {}
        for c in range(0x10000):
            if not self.has_own_weight(c):
                continue
            k = self.base_key(c)
            seqs.setdefault(k[0], []).append(k[1])
        # Groups with fixed two-byte values keep them; the rest of their
        # characters get three-byte weights above the fixed second bytes.
        self.alloc_three('punct', seqs.get('punct', []), 0x07, 0x58)
        self.alloc_three('math', seqs.get('math', []), 0x08, 0x1E)
        self.alloc_three('technical', seqs.get('technical', []), 0x09, 0x02)
        self.alloc_three('other', seqs.get('other', []), 0x0A, 0x0E)
        self.alloc_three('latin', seqs.get('latin', []), 0x0E, 0xAA)
        for grp, (g0, g1) in GROUP_BYTES.items():
            if grp in seqs:
                self.alloc_two(grp, self.order(grp, seqs[grp]), g0, g1)
        self.alloc_jamo(seqs.get('jamo', []))

    def order(self, grp, chars):
        if grp == 'greek':
            def key(c):
                n = name(c)
                for i, w in enumerate(GREEK_ORDER):
                    if (' ' + w + ' ') in (' ' + n + ' '):
                        return (0, i, c)
                return (1, 0, c)
            return sorted(chars, key=key)
        if grp == 'cyrillic':
            def key(c):
                n = name(c).split('LETTER ', 1)[-1]
                if n in CYRILLIC_ORDER:
                    return (0, CYRILLIC_ORDER.index(n), c)
                return (1, 0, c)
            return sorted(chars, key=key)
        return chars

    def alloc_two(self, grp, chars, g0, g1):
        cap = (g1 - g0 + 1) * 254
        for i, c in enumerate(chars):
            if len(chars) <= cap:
                self.keys[c] = [g0 + i // 254, 0x02 + i % 254]
            else:
                self.keys[c] = [g0, 0x02 + i // 254, 0x02 + i % 254]

    def alloc_three(self, grp, chars, g, first_second):
        for i, c in enumerate(chars):
            self.keys[c] = [g, first_second + i // 254, 0x02 + i % 254]

    def alloc_jamo(self, jamo):
        # Leading consonants U+1100..U+1112 stand right before the syllables
        # they begin; the other jamo follow the last syllable.
        rest = [c for c in jamo if not (0x1100 <= c <= 0x1112)]
        for i, c in enumerate(rest):
            self.keys[c] = [0xAC, 0xC1 + i // 254, 0x02 + i % 254]

    # -- which characters get a place of their own -------------------------
    def has_own_weight(self, c):
        if (c >> 8) in PRIMARY_MISSING_PAGES or not assigned(c):
            return False
        if c < 0x100 or c in LATIN_PRIMARY or c in SPECIAL_IGNORABLE:
            return False
        g = cat(c)
        if g in ('Cf', 'Cs', 'Co') or (g == 'Cc'):
            return False
        if ignorable_mark(c):
            return False
        if 0x4E00 <= c <= 0x9FFF or 0xAC00 <= c <= 0xD7A3 or 0x1100 <= c <= 0x1112:
            return False
        if self.digit_value(c) is not None:
            return False
        if (UCD.decomposition(chr(c)) and not UCD.decomposition(chr(c)).startswith('<')
                and not cyrillic_own_letter(c)):
            return False
        if compat_expands(c):
            return False
        if to_lower(c) != c:
            return False
        if c in KANA_SMALL_TO_BIG:
            return False
        if 0x30A1 <= c <= 0x30F6:
            return False
        if latin_base(c):
            return False
        return True

    def digit_value(self, c):
        v = UCD.digit(chr(c), None)
        return v

    # -- primary weights ----------------------------------------------------
    def primary(self, c):
        if c in self.memo:
            return self.memo[c]
        self.memo[c] = []          # guards against cycles
        r = self.compute_primary(c)
        self.memo[c] = r
        return r

    def compute_primary(self, c):
        if (c >> 8) in PRIMARY_MISSING_PAGES:
            return []
        if c < 0x80:
            ch = chr(c)
            if 0x09 <= c <= 0x0D:
                return [0x07, 0x05 + c - 0x09]
            if ch in ASCII_PRIMARY:
                return w2(ASCII_PRIMARY[ch])
            if '0' <= ch <= '9':
                return [0x0C, DIGIT_SECOND[c - 0x30]]
            if ch.isalpha():
                return letter(ch)
            return []
        if c in LATIN1_PRIMARY:
            return LATIN1_PRIMARY[c]
        if c in LATIN_PRIMARY:
            return LATIN_PRIMARY[c]
        if c <= 0x9F or c in SPECIAL_IGNORABLE or not assigned(c):
            return []
        g = cat(c)
        if g == 'Cs':
            hi, lo = c >> 8, c & 0xFF
            grp = {0xD8: 0x41, 0xDB: 0x42, 0xDC: 0x43, 0xDD: 0x44, 0xDE: 0x45, 0xDF: 0x45}[hi]
            return [grp, 0x02 + (lo >> 4) + (0x10 if hi == 0xDF else 0), 0x02 + (lo & 0x0F)]
        if g == 'Co':
            hi, lo = c >> 8, c & 0xFF
            return [0xE5 + (hi - 0xE0), 0x02 + (lo >> 4), 0x02 + (lo & 0x0F)]
        if g == 'Cf' or g == 'Cc' or ignorable_mark(c):
            return []
        if 0x4E00 <= c <= 0x9FFF:
            i = c - 0x4E00
            return [0x9E + i // 254, 0x02 + i % 254]
        if 0xAC00 <= c <= 0xD7A3 or 0x1100 <= c <= 0x1112:
            return hangul_weight(c)
        d = self.digit_value(c)
        if d is not None:
            return [0x0C, DIGIT_SECOND[d]]
        dec = UCD.decomposition(chr(c))
        if dec and not dec.startswith('<') and not cyrillic_own_letter(c):
            out = []
            for p in canonical(c):
                out += self.primary(p)
            return out
        if compat_expands(c):
            out = []
            for p in compat_parts(c):
                out += self.primary(p)
            if out:
                return out
        lower = to_lower(c)
        if lower != c:
            return self.primary(lower)
        if c in KANA_SMALL_TO_BIG:
            return self.primary(KANA_SMALL_TO_BIG[c])
        if 0x30A1 <= c <= 0x30F6:
            return self.primary(c - 0x60)
        base = latin_base(c)
        if base:
            return letter(base)
        if c in self.keys:
            return self.keys[c]
        return []

    # -- diacritic weights --------------------------------------------------
    def variant(self, c):
        """Level-2 byte telling a letter variant from its base letter."""
        n = name(c)
        for w in ('LATIN', 'GREEK', 'SMALL', 'CAPITAL', 'LETTER'):
            n = n.replace(w + ' ', '')
        base = latin_base(c)
        if base:
            n = ' '.join(x for x in n.split() if x != base.upper())
        if n not in self.variants:
            self.variants[n] = 0x70 + len(self.variants) % 0x8E
        return self.variants[n]

    def diacritic(self, c):
        if c < 0xA0 or (c >> 8) in PRIMARY_MISSING_PAGES or not assigned(c):
            return []
        if c in DIACRITIC_FIXED:
            return DIACRITIC_FIXED[c]
        if c in SPECIAL_IGNORABLE:
            return []
        if ignorable_mark(c):
            return [0x02, mark_weight(c)]
        dec = canonical(c)
        if len(dec) > 1 and not cyrillic_own_letter(c):
            marks = [m for m in dec[1:] if cat(m) in ('Mn', 'Me')]
            if marks:
                combined = 2
                for m in marks:
                    combined += mark_weight(m) - 2
                combined = max(3, min(combined, 0xFF))
                if 0x1E00 <= c <= 0x1EFF:
                    return [combined]
                return [0x02, combined]
        if compat_expands(c):
            out = []
            for p in compat_parts(c):
                out += self.diacritic(p)
            return out
        if c < 0x100:
            return []
        if 0x0100 <= c <= 0x024F or 0x1E00 <= c <= 0x1EFF:
            if latin_base(c) and c not in LATIN_PRIMARY:
                v = self.variant(c)
                return [v] if 0x1E00 <= c <= 0x1EFF else [0x02, v]
            return []
        if (0x0250 <= c <= 0x02AF) and latin_base(c):
            return [0x02, self.variant(c)]
        if group_of(c) == 'greek' and cat(c)[0] == 'L' and self.primary(c) and c not in self.keys:
            lower = to_lower(c)
            if lower == c or lower not in self.keys:
                return [0x02, self.variant(c)]
        return []

    # -- case weights -------------------------------------------------------
    def case(self, c):
        if c in CASE_FIXED:
            return CASE_FIXED[c]
        if 0xFF21 <= c <= 0xFF3A:
            return [0x13]
        if 0xFF41 <= c <= 0xFF5A:
            return [0x03]
        d = UCD.decomposition(chr(c))
        if d.startswith('<super>') and UCD.digit(chr(c), None) is not None:
            return [0x0E]
        if not handled(c) or (c >> 8) in PRIMARY_MISSING_PAGES:
            return []
        if c < 0x100:
            f = latin1_class(c)
            if f & 0x03 == 0x03:
                return [0x12]
            if f & 0x05 == 0x05:
                return [0x02]
            return []
        f = class_flags(c)
        if to_lower(c) != c or (f & F_UPPER):
            return [0x12]
        lower_blocks = ((0x0000, 0x05FF), (0x1000, 0x10FF), (0x1E00, 0x1FFF), (0x2400, 0x24FF),
                        (0xFB00, 0xFBFF), (0xFF00, 0xFFFF))
        if (f & F_LOWER) and any(a <= c <= b for a, b in lower_blocks):
            return [0x02]
        return []


KANA_SMALL_TO_BIG = {0x3041: 0x3042, 0x3043: 0x3044, 0x3045: 0x3046, 0x3047: 0x3048,
                     0x3049: 0x304A, 0x3063: 0x3064, 0x3083: 0x3084, 0x3085: 0x3086,
                     0x3087: 0x3088, 0x308E: 0x308F, 0x3095: 0x304B, 0x3096: 0x3051,
                     0x30F5: 0x304B, 0x30F6: 0x3051}


def hangul_weight(c):
    """Leading consonant U+1100+L right before its 588 syllables; the
    syllables spread so that U+AC00 weighs 80 03 and U+D7A3 AC C0."""
    def at(pos):
        return [0x80 + pos // 254, 0x02 + pos % 254]
    last = 44 * 254 + 0xBE          # position of AC C0
    span = last - 587 - 1           # start of the last block minus the first
    if 0x1100 <= c <= 0x1112:
        l_index = c - 0x1100
        return at(1 + round(l_index * span / 18) - 1)
    s = c - 0xAC00
    l_index, rest = divmod(s, 588)
    return at(1 + round(l_index * span / 18) + rest)


MARK_FIXED = {0x0300: 0x0F, 0x0301: 0x0E, 0x0302: 0x12, 0x0303: 0x19, 0x0304: 0x17,
              0x0306: 0x15, 0x0307: 0x10, 0x0308: 0x13, 0x0309: 0x43, 0x030A: 0x1A,
              0x030B: 0x1D, 0x030C: 0x14, 0x0323: 0x58, 0x0327: 0x1C, 0x0328: 0x1B,
              0x0331: 0x55}
_mark_cache = {}


def mark_weight(m):
    if m in MARK_FIXED:
        return MARK_FIXED[m]
    if not _mark_cache:
        used = set(MARK_FIXED.values())
        free = [v for v in range(0x22, 0xFF) if v not in used]
        marks = [x for x in range(0x10000) if assigned(x) and ignorable_mark(x) and x not in MARK_FIXED]
        for i, x in enumerate(marks):
            _mark_cache[x] = free[i % len(free)]
    return _mark_cache.get(m, 0x22)


DIACRITIC_FIXED = {
    0xC6: [0x02, 0x02], 0xDE: [0x02, 0x02], 0xFE: [0x02, 0x02], 0xDF: [0x02, 0x02], 0xE6: [],
    0xD0: [0x02, 0x68], 0xF0: [0x02, 0x68], 0xD8: [0x02, 0x21], 0xF8: [0x02, 0x21],
    0xAA: [0x02, 0x03], 0xBA: [0x02, 0x03],
    0x0110: [0x02, 0x1E], 0x0111: [0x02, 0x1E], 0x0126: [0x02, 0x1E], 0x0127: [0x02, 0x1E],
    0x0166: [0x02, 0x1E], 0x0167: [0x02, 0x1E], 0x0141: [0x02, 0x1F], 0x0142: [0x02, 0x1F],
    0x013F: [0x02, 0x11], 0x0140: [0x02, 0x11], 0x0149: [0x02, 0x48],
    0x0132: [0x02, 0x02], 0x0133: [0x02, 0x02], 0x0152: [0x02, 0x02], 0x0153: [0x02, 0x02],
    0x014A: [0x02], 0x014B: [0x02], 0x017F: [0x02], 0x0131: [0x03], 0x0138: [0x03],
}
CASE_FIXED = {
    0xC6: [0x12, 0x12], 0xDE: [0x12, 0x12], 0x0132: [0x12, 0x12], 0x0152: [0x12, 0x12],
    0x01C4: [0x12, 0x12], 0x01C7: [0x12, 0x12], 0x01CA: [0x12, 0x12], 0x01E2: [0x12, 0x12],
    0x01F1: [0x12, 0x12], 0x01FC: [0x12, 0x12],
    0xE6: [0x02, 0x02], 0xFE: [0x02, 0x02], 0x01C6: [0x02, 0x02], 0x01C9: [0x02, 0x02],
    0x01CC: [0x02, 0x02], 0x01F3: [0x02, 0x02], 0x01FD: [0x02, 0x02],
    0x0133: [0x02], 0x0153: [0x02], 0x01E3: [0x02], 0xDF: [0x02],
    0x01C5: [0x12], 0x01C8: [0x12], 0x01CB: [0x12], 0x01F2: [0x12],
    0xB2: [0x0E], 0xB3: [0x0E], 0xB9: [0x0E], 0xAA: [0x0E], 0xBA: [0x0E],
}


def formula_range(c):
    return 0x4E00 <= c <= 0x9FA5 or 0xAC00 <= c <= 0xD7A3 or 0xD800 <= c <= 0xF8FF


def check_header_limits(max_prim, max_dia, max_case):
    import re
    with open(os.path.join(ROOT, 'text/CollationTables.h')) as f:
        text = f.read()
    limit = int(re.search(r'kMaxPrimaryBytes = (\d+)', text).group(1))
    assert max_prim == limit, 'set kMaxPrimaryBytes to %d in text/CollationTables.h' % max_prim
    assert max(max_dia, max_case) <= limit


def pack_primary(w):
    """32-bit table entry holding the first four weight bytes, emitted from
    its lowest byte upwards."""
    v = 0
    for i, b in enumerate(w[:4]):
        v |= b << (8 * i)
    return v


def emit_strings(name_, strings):
    """Byte strings per character: two-stage table of offsets into a pool
    whose entry is a length byte followed by the bytes; offset 0 is empty."""
    pool = [0]
    where = {(): 0}
    offsets = []
    for s in strings:
        t = tuple(s)
        if t not in where:
            where[t] = len(pool)
            pool.append(len(t))
            pool.extend(t)
        offsets.append(where[t])
    assert len(pool) < 65536
    out = emit_paged(name_, 'uint16_t', Paged(offsets), '%d', 'uint16_t') + '\n'
    out += 'const uint8_t %sPool[%d] = {\n%s\n};\n' % (name_, len(pool), c_array(pool))
    return out, max(len(s) for s in strings)


def gen_collation_tables():
    col = Collation()
    prim = [col.primary(c) for c in range(0x10000)]
    for c, w in enumerate(prim):
        assert all(0 < b <= 0xFF for b in w), hex(c)
    # Ranges whose weights follow a formula are computed by the collation
    # itself (CJK ideographs, Hangul syllables, surrogates, private use).
    entries = [0 if formula_range(c) else pack_primary(w) for c, w in enumerate(prim)]
    extras = [(c, w[4:]) for c, w in enumerate(prim) if len(w) > 4]
    dia = [col.diacritic(c) for c in range(0x10000)]
    case = [col.case(c) for c in range(0x10000)]

    out = HEADER % 'text/CollationTables.cpp'
    out += '#include "text/CollationTables.h"\n\nnamespace colltables {\n\n'
    out += '// Level 1: first four weight bytes, lowest byte first (0 = ignorable).\n'
    out += emit_paged('g_primary', 'uint32_t', Paged(entries), '0x%08X', 'uint16_t') + '\n'
    pool = []
    rows = []
    for c, rest in extras:
        rows.append('{0x%04X, %d, %d}' % (c, len(pool), len(rest)))
        pool.extend(rest)
    out += '// Level 1: bytes beyond the fourth, appended after the entry\'s bytes.\n'
    out += 'const PrimaryExtra g_primaryExtras[%d] = {\n%s\n};\n' % (len(rows), c_array(rows, 6, '%s'))
    out += 'const size_t g_primaryExtraCount = %d;\n' % len(rows)
    out += 'const uint8_t g_primaryExtraPool[%d] = {\n%s\n};\n\n' % (len(pool), c_array(pool))
    s, max_dia = emit_strings('g_diacritic', dia)
    out += '// Level 2: diacritic weights.\n' + s + '\n'
    s, max_case = emit_strings('g_case', case)
    out += '// Level 3: case weights.\n' + s
    out += '\n} // namespace colltables\n'
    write('text/CollationTables.cpp', out)
    max_prim = max(len(w) for w in prim)
    return max_prim, max_dia, max_case, sorted({c >> 8 for c, _ in extras})


if __name__ == '__main__':
    if UCD.unidata_version != '3.2.0':
        sys.exit('unexpected database version ' + UCD.unidata_version)
    maxlen = gen_unicode_tables()
    assert maxlen <= 4, 'raise kMaxDecomposition in text/UnicodeTables.h'
    max_prim, max_dia, max_case, extra_pages = gen_collation_tables()
    check_header_limits(max_prim, max_dia, max_case)
    print('longest weights: primary %d, diacritic %d, case %d; extra pages %s'
          % (max_prim, max_dia, max_case, ' '.join('%02X' % p for p in extra_pages)))
