#!/usr/bin/env python3
"""Draws the small button bitmaps of the picture windows as 24-bit BMP files:
the crop dialog's mirror and turn buttons and the scrapbook view's previous,
next and sound buttons in their four states (U up, D down, F focus, X
disabled). Run from the project root; writes into lang/en/res/."""
import struct
import sys


def write_bmp(path, w, h, pixel):
    row = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray()
        for x in range(w):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        line += b"\0" * (row - w * 3)
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def inside(poly, x, y):
    """Even-odd test of the pixel centre against a polygon."""
    px, py = x + 0.5, y + 0.5
    n, c = len(poly), False
    for i in range(n):
        (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % n]
        if (y1 > py) != (y2 > py) and px < (x2 - x1) * (py - y1) / (y2 - y1) + x1:
            c = not c
    return c


FACE, LIGHT, SHADOW, DARK = (212, 208, 200), (255, 255, 255), (128, 128, 128), (64, 64, 64)


def button(shapes, w, h, state):
    """A raised (or, pressed, sunken) button face with the shapes drawn on
    it; a focus state adds a dotted inner frame; disabled greys the ink."""
    pressed = state == "D"
    ink = (150, 150, 150) if state == "X" else None
    off = 1 if pressed else 0

    def pixel(x, y):
        if x == 0 or y == 0:
            return SHADOW if pressed else LIGHT
        if x == w - 1 or y == h - 1:
            return LIGHT if pressed else DARK
        if state == "F" and (x in (3, w - 4) or y in (3, h - 4)) and (x + y) % 2 == 0 \
                and 3 <= x <= w - 4 and 3 <= y <= h - 4:
            return (0, 0, 0)
        for poly, colour in shapes:
            if inside(poly, x - off, y - off):
                return ink or colour
        return FACE
    return pixel


def arrow_left(w, h):
    return [([(5, h // 2), (w // 2, 3), (w // 2, h // 2 - 2), (w - 5, h // 2 - 2), (w - 5, h // 2 + 2),
              (w // 2, h // 2 + 2), (w // 2, h - 3)], (20, 60, 140))]


def mirrored(shapes, w):
    return [([(w - x, y) for x, y in poly], c) for poly, c in shapes]


def speaker(w, h):
    body = [(5, 7), (9, 7), (14, 3), (14, h - 3), (9, h - 7), (5, h - 7)]
    wave1 = [(16, 6), (18, 6), (18, h - 6), (16, h - 6)]
    wave2 = [(20, 4), (22, 4), (22, h - 4), (20, h - 4)]
    return [(body, (40, 40, 40)), (wave1, (20, 110, 40)), (wave2, (20, 110, 40))]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "lang/en/res"
    w, h = 28, 20
    # Mirror top to bottom: two triangles pointing away from a line.
    tb = [([(14, 2), (22, 8), (6, 8)], (20, 60, 140)), ([(6, 12), (22, 12), (14, 18)], (140, 40, 40)),
          ([(3, 9), (25, 9), (25, 11), (3, 11)], (60, 60, 60))]
    lr = [([(2, 10), (10, 2), (10, 18)], (20, 60, 140)), ([(18, 2), (26, 10), (18, 18)], (140, 40, 40)),
          ([(13, 2), (15, 2), (15, 18), (13, 18)], (60, 60, 60))]
    turn = [([(6, 4), (18, 4), (18, 1), (24, 7), (18, 13), (18, 10), (12, 10), (12, 17), (6, 17)], (20, 110, 40))]
    write_bmp(f"{out}/crop_mirror_tb.bmp", w, h, button(tb, w, h, "U"))
    write_bmp(f"{out}/crop_mirror_lr.bmp", w, h, button(lr, w, h, "U"))
    write_bmp(f"{out}/crop_turn.bmp", w, h, button(turn, w, h, "U"))
    bw, bh = 32, 20
    for state in "UDFX":
        write_bmp(f"{out}/sbv_prev{state}.bmp", bw, bh, button(arrow_left(bw, bh), bw, bh, state))
        write_bmp(f"{out}/sbv_next{state}.bmp", bw, bh, button(mirrored(arrow_left(bw, bh), bw), bw, bh, state))
        write_bmp(f"{out}/sbv_sound{state}.bmp", 26, 18, button(speaker(26, 18), 26, 18, state))


if __name__ == "__main__":
    main()
