"""The resource section of a built PE file (a language library), read
without Windows: resources by type and name, and dialog templates with
their controls. Shared by the language-library check and the help file's
build and check."""
import struct

RT_MENU, RT_DIALOG, RT_STRING, RT_ACCELERATOR = 4, 5, 6, 9


def read_resources(path):
    """{type: {name: bytes}} of a DLL; type and name are ints or upper-case
    strings. The first language of each name is taken."""
    with open(path, 'rb') as f:
        data = f.read()
    pe = struct.unpack_from('<I', data, 0x3C)[0]
    if data[pe:pe + 4] != b'PE\0\0':
        raise ValueError('%s is not a PE file' % path)
    nsect, optsize = struct.unpack_from('<H', data, pe + 6)[0], struct.unpack_from('<H', data, pe + 20)[0]
    opt = pe + 24
    magic = struct.unpack_from('<H', data, opt)[0]
    dirs = opt + (112 if magic == 0x20B else 96)
    rsrc_rva = struct.unpack_from('<I', data, dirs + 2 * 8)[0]
    sections = []
    for i in range(nsect):
        s = opt + optsize + 40 * i
        vsize, va, rawsize, raw = struct.unpack_from('<IIII', data, s + 8)
        sections.append((va, max(vsize, rawsize), raw))

    def offset(rva):
        for va, size, raw in sections:
            if va <= rva < va + size:
                return raw + rva - va
        raise ValueError('%s: address %#x outside the sections' % (path, rva))

    base = offset(rsrc_rva)

    def entries(off):
        named, ids = struct.unpack_from('<HH', data, base + off + 12)
        for i in range(named + ids):
            name, target = struct.unpack_from('<II', data, base + off + 16 + 8 * i)
            if name & 0x80000000:
                n = struct.unpack_from('<H', data, base + (name & 0x7FFFFFFF))[0]
                start = base + (name & 0x7FFFFFFF) + 2
                name = data[start:start + 2 * n].decode('utf-16-le').upper()
            yield name, target

    out = {}
    for rtype, t in entries(0):
        for rname, n in entries(t & 0x7FFFFFFF):
            for _, l in entries(n & 0x7FFFFFFF):
                rva, size = struct.unpack_from('<II', data, base + (l & 0x7FFFFFFF))
                out.setdefault(rtype, {}).setdefault(rname, data[offset(rva):offset(rva) + size])
                break
    return out


class Reader:
    def __init__(self, raw):
        self.raw, self.pos = raw, 0

    def u16(self):
        v = struct.unpack_from('<H', self.raw, self.pos)[0]
        self.pos += 2
        return v

    def u32(self):
        v = struct.unpack_from('<I', self.raw, self.pos)[0]
        self.pos += 4
        return v

    def sz(self):
        end = self.pos
        while self.raw[end:end + 2] != b'\0\0':
            end += 2
        text = self.raw[self.pos:end].decode('utf-16-le', 'replace')
        self.pos = end + 2
        return text

    def sz_or_ord(self):
        if self.raw[self.pos:self.pos + 2] == b'\xff\xff':
            self.pos += 2
            return self.u16()
        return self.sz()

    def align(self, n=4):
        self.pos = (self.pos + n - 1) // n * n


ATOMS = {0x80: 'BUTTON', 0x81: 'EDIT', 0x82: 'STATIC', 0x83: 'LISTBOX', 0x84: 'SCROLLBAR', 0x85: 'COMBOBOX'}


def dialog_template(raw):
    """(caption, point size or None, [(id, class, style, text, (x, y, cx, cy))])
    of a dialog template, positions in dialog units; class is upper case,
    and a control without an id (IDC_STATIC) has id -1."""
    r = Reader(raw)
    extended = raw[2:4] == b'\xff\xff'
    if extended:
        r.pos = 8
        r.u32()
        style = r.u32()
    else:
        style = r.u32()
        r.u32()
    count = r.u16()
    r.pos += 8
    r.sz_or_ord()
    r.sz_or_ord()
    caption = r.sz()
    points = None
    if style & 0x40:   # DS_SETFONT: point size, then weight, italic, charset when extended
        points = r.u16()
        if extended:
            r.pos += 4
        r.sz()
    controls = []
    for _ in range(count):
        r.align()
        if extended:
            r.u32()
            r.u32()
            cstyle = r.u32()
        else:
            cstyle = r.u32()
            r.u32()
        box = struct.unpack('<4h', r.raw[r.pos:r.pos + 8])
        r.pos += 8
        cid = r.u32() if extended else r.u16()
        cls = r.sz_or_ord()
        cls = ATOMS.get(cls, cls) if isinstance(cls, int) else cls.upper()
        text = r.sz_or_ord()
        extra = r.u16()
        r.pos += extra
        if cid >= 0x80000000 or (not extended and cid == 0xFFFF):
            cid = -1
        controls.append((cid, cls, cstyle, text if isinstance(text, str) else '', box))
    return caption, points, controls


def dialog_of(raw):
    """(caption, [(id, class, style, text)]) of a dialog template."""
    caption, _, controls = dialog_template(raw)
    return caption, [c[:4] for c in controls]
