"""Mends two faults of the .chm files chmcmd 3.2.2 writes.

The directory header names the last listing chunk as the first one when
the directory takes several chunks, so a reader that walks the listing
from its head (chmlib, extract_chmLib) sees only the last chunk's files;
mend_first_chunk points it at the chunk that has no predecessor.

Also, chmcmd names the topic of each context id (the #STRINGS entries that #IVB
points to) by the file's full path on the building machine
("/home/.../help-work/dialogs/x.htm"), which no help viewer finds inside the
file. The names are put right here: #STRINGS is rewritten with each such
path cut to its place in the file ("/dialogs/x.htm"), padded with NULs so
that every offset #IVB holds stays the same, stored uncompressed at the end
of the file (content section 0), and its directory entry pointed there.

File layout used (all little-endian):
  ITSF header   0x38 8 offset of header section 0, 0x48 8 offset of the
                directory, 0x50 8 its length, 0x58 8 offset of section 0
  header sect.0 0x08 8 size of the whole file
  directory     ITSP header (0x10 4 chunk size, 0x20 4 first listing
                chunk, 0x24 4 last listing chunk, 0x54 bytes long), then
                chunks; a PMGL chunk: 'PMGL', 4 free space, 4 0, 4 prev,
                4 next, then entries (ENCINT name length, name, ENCINT
                section, ENCINT offset, ENCINT length), and at its end
                the entry count and every fifth entry's offset.
"""
import struct


def _get_encint(b, p):
    v = 0
    while True:
        c = b[p]
        p += 1
        v = (v << 7) | (c & 0x7F)
        if not c & 0x80:
            return v, p


def _put_encint(v):
    out = [v & 0x7F]
    v >>= 7
    while v:
        out.append(0x80 | (v & 0x7F))
        v >>= 7
    return bytes(reversed(out))


def _entries(chunk):
    p, out = 0x14, []
    count = struct.unpack_from("<H", chunk, len(chunk) - 2)[0]
    for _ in range(count):
        n, p = _get_encint(chunk, p)
        name = chunk[p:p + n].decode("utf-8")
        p += n
        sec, p = _get_encint(chunk, p)
        off, p = _get_encint(chunk, p)
        length, p = _get_encint(chunk, p)
        out.append([name, sec, off, length])
    return out


def _pack_chunk(header, entries, size):
    """A PMGL chunk with chmcmd's own layout of its quick-reference area."""
    chunk = bytearray(size)
    pos, quick = 0x14, 0
    for i, (name, sec, off, length) in enumerate(entries, 1):
        raw = name.encode("utf-8")
        e = _put_encint(len(raw)) + raw + _put_encint(sec) + _put_encint(off) + _put_encint(length)
        if pos + len(e) >= size - 2 * (quick + 2):
            raise ValueError("the directory chunk has no room for the mended entry")
        chunk[pos:pos + len(e)] = e
        pos += len(e)
        if i % 5 == 0:
            quick += 1
            struct.pack_into("<H", chunk, size - 2 - 2 * quick, pos - len(e) - 0x14)
    chunk[0:0x14] = header
    struct.pack_into("<I", chunk, 4, size - pos)
    struct.pack_into("<H", chunk, size - 2, len(entries))
    return bytes(chunk)


def _directory(data):
    if data[:4] != b"ITSF":
        raise ValueError("not a compiled help file")
    dir_off, dir_len = struct.unpack_from("<QQ", data, 0x48)
    if data[dir_off:dir_off + 4] != b"ITSP":
        raise ValueError("no directory")
    chunk_size = struct.unpack_from("<I", data, dir_off + 0x10)[0]
    header_len = struct.unpack_from("<I", data, dir_off + 8)[0]
    chunks = range(dir_off + header_len, dir_off + dir_len - chunk_size + 1, chunk_size)
    return dir_off, chunk_size, list(chunks)


def mend_first_chunk(chm_path):
    """Points the directory header's first listing chunk at the listing
    chunk without a predecessor. Returns True when it had to change."""
    with open(chm_path, "rb") as f:
        data = bytearray(f.read())
    dir_off, _size, chunks = _directory(data)
    first = [i for i, p in enumerate(chunks)
             if data[p:p + 4] == b"PMGL" and struct.unpack_from("<i", data, p + 12)[0] == -1]
    if len(first) != 1:
        raise ValueError("the directory's listing has no single head")
    if struct.unpack_from("<i", data, dir_off + 0x20)[0] == first[0]:
        return False
    struct.pack_into("<i", data, dir_off + 0x20, first[0])
    with open(chm_path, "wb") as f:
        f.write(data)
    return True


def mend_context_names(chm_path, strings, base_path):
    """Rewrites #STRINGS (its decompressed bytes given) of the .chm so that
    names beginning with base_path (the project folder, with its trailing
    slash) begin at the file's root instead. Returns how many were mended."""
    base = base_path.encode("utf-8")
    fixed = bytearray(strings)
    mended, p = 0, 0
    while p < len(fixed):
        end = fixed.index(0, p) if 0 in fixed[p:] else len(fixed)
        s = bytes(fixed[p:end])
        if s.startswith(base):
            new = b"/" + s[len(base):]
            fixed[p:end] = new + b"\0" * (len(s) - len(new))
            mended += 1
        p = end + 1
    if not mended:
        return 0
    with open(chm_path, "rb") as f:
        data = bytearray(f.read())
    _dir_off, chunk_size, chunks = _directory(data)
    hs0 = struct.unpack_from("<Q", data, 0x38)[0]
    content0 = struct.unpack_from("<Q", data, 0x58)[0]
    new_offset = len(data) - content0
    data += fixed
    found = False
    for p in chunks:
        chunk = bytes(data[p:p + chunk_size])
        if chunk[:4] != b"PMGL":
            continue
        entries = _entries(chunk)
        for e in entries:
            if e[0] == "/#STRINGS":
                e[1:] = [0, new_offset, len(fixed)]
                data[p:p + chunk_size] = _pack_chunk(chunk[:0x14], entries, chunk_size)
                found = True
    if not found:
        raise ValueError("no /#STRINGS in the directory")
    struct.pack_into("<Q", data, hs0 + 8, len(data))
    with open(chm_path, "wb") as f:
        f.write(data)
    return mended
