#!/usr/bin/env python3
"""Draws the pictures the web site export offers beside the program: the six
navigation icons (web/icons: home, start, prev, next, end, email) and two
page backgrounds (web/backgrnd), written as baseline JPEG files by the small
encoder below. Run from the project root; writes into app/web/."""
import math
import os
import struct

# ---- A baseline JPEG encoder (4:4:4, fixed-length Huffman codes) ----------------

ZIGZAG = [
    0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7, 14, 21,
    28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61,
    54, 47, 55, 62, 63]

LUMA = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56, 14, 17, 22,
        29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92, 49, 64, 78, 87, 103,
        121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
CHROMA = [17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99,
          99, 99, 99, 99, 99] + [99] * 32


def scaled(table, quality):
    s = 5000 // quality if quality < 50 else 200 - 2 * quality
    return [min(255, max(1, (q * s + 50) // 100)) for q in table]


# Every symbol a baseline scan may use gets a code of one length: DC sizes
# 0-11 in 4 bits, AC (run, size) pairs, end of block and the run of 16
# zeros in 8 bits. No code is all ones, as the format asks.
DC_SYMBOLS = list(range(12))
AC_SYMBOLS = [0x00, 0xF0] + [(run << 4) | size for run in range(16) for size in range(1, 11)]


def huffman(symbols, length):
    bits = [0] * 16
    bits[length - 1] = len(symbols)
    codes = {s: (i, length) for i, s in enumerate(symbols)}
    return bits, codes


DC_BITS, DC_CODES = huffman(DC_SYMBOLS, 4)
AC_BITS, AC_CODES = huffman(sorted(AC_SYMBOLS), 8)


class BitWriter:
    def __init__(self):
        self.out, self.acc, self.n = bytearray(), 0, 0

    def put(self, value, count):
        for i in range(count - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)
                self.acc, self.n = 0, 0

    def flush(self):
        while self.n:
            self.put(1, 1)


def fdct(block):
    out = [0.0] * 64
    for v in range(8):
        for u in range(8):
            s = 0.0
            for y in range(8):
                for x in range(8):
                    s += block[y * 8 + x] * math.cos((2 * x + 1) * u * math.pi / 16) * math.cos(
                        (2 * y + 1) * v * math.pi / 16)
            cu = math.sqrt(0.5) if u == 0 else 1.0
            cv = math.sqrt(0.5) if v == 0 else 1.0
            out[v * 8 + u] = 0.25 * cu * cv * s
    return out


def magnitude(value):
    size = abs(value).bit_length()
    bits = value if value >= 0 else value + (1 << size) - 1
    return size, bits


def encode_block(writer, block, quant, previous_dc):
    coefficients = fdct([v - 128 for v in block])
    q = [int(round(coefficients[ZIGZAG[i]] / quant[i])) for i in range(64)]
    diff = q[0] - previous_dc
    size, bits = magnitude(diff)
    writer.put(*DC_CODES[size])
    writer.put(bits, size)
    run = 0
    for i in range(1, 64):
        if q[i] == 0:
            run += 1
            continue
        while run > 15:
            writer.put(*AC_CODES[0xF0])
            run -= 16
        size, bits = magnitude(q[i])
        writer.put(*AC_CODES[(run << 4) | size])
        writer.put(bits, size)
        run = 0
    if run:
        writer.put(*AC_CODES[0x00])
    return q[0]


def segment(marker, payload):
    return struct.pack(">HH", marker, len(payload) + 2) + payload


def write_jpeg(path, width, height, pixel, quality=92):
    luma, chroma = scaled(LUMA, quality), scaled(CHROMA, quality)
    planes = [[], [], []]
    for y in range(height):
        for x in range(width):
            r, g, b = pixel(x, y)
            planes[0].append(0.299 * r + 0.587 * g + 0.114 * b)
            planes[1].append(128 - 0.168736 * r - 0.331264 * g + 0.5 * b)
            planes[2].append(128 + 0.5 * r - 0.418688 * g - 0.081312 * b)
    writer = BitWriter()
    dc = [0, 0, 0]
    for by in range(0, height, 8):
        for bx in range(0, width, 8):
            for c in range(3):
                block = [planes[c][min(by + y, height - 1) * width + min(bx + x, width - 1)]
                         for y in range(8) for x in range(8)]
                dc[c] = encode_block(writer, block, luma if c == 0 else chroma, dc[c])
    writer.flush()
    data = bytearray(b"\xff\xd8")
    data += segment(0xFFE0, b"JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    data += segment(0xFFDB, bytes([0]) + bytes(luma) + bytes([1]) + bytes(chroma))
    data += segment(0xFFC0, struct.pack(">BHHB", 8, height, width, 3) + bytes([1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1]))
    for table_class, table_id, bits, symbols in ((0, 0, DC_BITS, DC_SYMBOLS), (1, 0, AC_BITS, sorted(AC_SYMBOLS)),
                                                 (0, 1, DC_BITS, DC_SYMBOLS), (1, 1, AC_BITS, sorted(AC_SYMBOLS))):
        data += segment(0xFFC4, bytes([(table_class << 4) | table_id]) + bytes(bits) + bytes(symbols))
    data += segment(0xFFDA, bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0]))
    data += writer.out + b"\xff\xd9"
    with open(path, "wb") as f:
        f.write(data)


# ---- The pictures ------------------------------------------------------------------

SIZE = 32
FACE = (40, 90, 160)
GLYPH = (255, 255, 255)
PAGE = (255, 255, 255)


def inside_button(x, y):
    # A rounded square with a white page colour around it.
    r = 6
    cx = min(max(x, r), SIZE - 1 - r)
    cy = min(max(y, r), SIZE - 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def triangle(x, y, tip_x, base_x, half):
    # A triangle pointing from base_x to tip_x around the middle line.
    lo, hi = min(tip_x, base_x), max(tip_x, base_x)
    if not lo <= x <= hi:
        return False
    reach = half * abs(x - tip_x) / max(1, abs(base_x - tip_x))
    return abs(y - 15.5) <= reach


def home(x, y):
    roof = 6 <= y <= 15 and abs(x - 15.5) <= (y - 5)
    walls = 15 <= y <= 25 and 9 <= x <= 22 and not (13 <= x <= 18 and 19 <= y)
    return roof or walls


def start(x, y):
    return (7 <= x <= 9 and 8 <= y <= 23) or triangle(x, y, 10, 17, 8) or triangle(x, y, 17, 24, 8)


def prev_(x, y):
    return triangle(x, y, 9, 22, 9)


def next_(x, y):
    return triangle(x, y, 22, 9, 9)


def end(x, y):
    return (22 <= x <= 24 and 8 <= y <= 23) or triangle(x, y, 21, 14, 8) or triangle(x, y, 14, 7, 8)


def email(x, y):
    if not (7 <= x <= 24 and 9 <= y <= 22):
        return False
    border = x in (7, 24) or y in (9, 22)
    flap = abs((y - 9) - abs(x - 15.5) * 0) <= 0 or abs((x - 7) - (y - 9) * 1.3) < 1 or abs((24 - x) - (y - 9) * 1.3) < 1
    return border or (flap and y <= 16)


ICONS = {"home": home, "start": start, "prev": prev_, "next": next_, "end": end, "email": email}


def icon_pixel(glyph):
    def pixel(x, y):
        if not inside_button(x, y):
            return PAGE
        return GLYPH if glyph(x, y) else FACE
    return pixel


def parchment(x, y):
    v = 8 * math.sin(x * 0.37) * math.sin(y * 0.29) + 5 * math.sin((x + y) * 0.11)
    return (int(244 + v), int(236 + v), int(214 + v))


def sky(x, y):
    v = 6 * math.sin(x * 0.2 + y * 0.05)
    return (int(226 + v), int(236 + v), int(248 + v // 2))


def main():
    root = os.path.join("app", "web")
    os.makedirs(os.path.join(root, "icons"), exist_ok=True)
    os.makedirs(os.path.join(root, "backgrnd"), exist_ok=True)
    for name, glyph in ICONS.items():
        write_jpeg(os.path.join(root, "icons", name + ".jpg"), SIZE, SIZE, icon_pixel(glyph))
    write_jpeg(os.path.join(root, "backgrnd", "parchment.jpg"), 64, 64, parchment, 85)
    write_jpeg(os.path.join(root, "backgrnd", "sky.jpg"), 64, 64, sky, 85)


if __name__ == "__main__":
    main()
