# scripts/plain-small-font.py SOURCE TARGET MAXPPEM
# Writes a copy of a font collection (.ttc) whose faces carry a 'gasp'
# table that asks for plain, black-and-white drawing up to MAXPPEM pixels
# per em and for grey smoothing above. Noto Sans CJK has no such table, so
# Wine smooths it at every size; its outlines are hinted in one direction
# only, and at dialog sizes grey smoothing spreads each upright stroke over
# two pale pixel columns (七 reads like 十). Drawn plain, the strokes are
# one black column, as the Latin of the dialog faces is drawn.
#
# Layout written (big-endian): the source file unchanged, then the new
# 'gasp' table (version 1, two ranges), then one new table directory per
# face (the old records, any old 'gasp' record replaced, sorted by tag);
# the collection header's face offsets point at the new directories. The
# old table records keep their absolute offsets, so every table is shared.
import struct
import sys


def pad(buffer):
    while len(buffer) % 4:
        buffer.append(0)


def checksum(table):
    table = table + b'\0' * (-len(table) % 4)
    return sum(struct.unpack('>%dI' % (len(table) // 4), table)) & 0xFFFFFFFF


def main(source, target, max_ppem):
    data = bytearray(open(source, 'rb').read())
    if data[:4] != b'ttcf' or len(data) < 12:
        sys.exit('plain-small-font: %s is not a font collection' % source)
    faces = struct.unpack_from('>I', data, 8)[0]
    if 12 + 4 * faces > len(data):
        sys.exit('plain-small-font: %s is damaged' % source)
    offsets = [struct.unpack_from('>I', data, 12 + 4 * i)[0] for i in range(faces)]
    GRIDFIT, DOGRAY = 0x0001, 0x0002
    SYMMETRIC_GRIDFIT, SYMMETRIC_SMOOTHING = 0x0004, 0x0008
    gasp = struct.pack('>HHHHHH', 1, 2, max_ppem, GRIDFIT | SYMMETRIC_GRIDFIT, 0xFFFF,
                       GRIDFIT | DOGRAY | SYMMETRIC_GRIDFIT | SYMMETRIC_SMOOTHING)
    pad(data)
    gasp_at = len(data)
    data += gasp
    pad(data)
    directories = []
    for offset in offsets:
        if offset + 12 > len(data):
            sys.exit('plain-small-font: %s is damaged' % source)
        version, count = struct.unpack_from('>IH', data, offset)
        if offset + 12 + 16 * count > len(data):
            sys.exit('plain-small-font: %s is damaged' % source)
        records = [struct.unpack_from('>4sIII', data, offset + 12 + 16 * i) for i in range(count)]
        records = [r for r in records if r[0] != b'gasp']
        records.append((b'gasp', checksum(gasp), gasp_at, len(gasp)))
        records.sort(key=lambda r: r[0])
        count = len(records)
        power = 1
        while power * 2 <= count:
            power *= 2
        header = struct.pack('>IHHHH', version, count, power * 16, power.bit_length() - 1, (count - power) * 16)
        directories.append(len(data))
        data += header + b''.join(struct.pack('>4sIII', *r) for r in records)
        pad(data)
    for i, at in enumerate(directories):
        struct.pack_into('>I', data, 12 + 4 * i, at)
    with open(target, 'wb') as out:
        out.write(data)


if __name__ == '__main__':
    if len(sys.argv) != 4:
        sys.exit('usage: plain-small-font.py SOURCE TARGET MAXPPEM')
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]))
