#!/usr/bin/env python3
"""Generates the two calendar tables of the date library.

  dates/LunisolarTable.cpp  the Japanese lunisolar month table, 601..1873,
                            from ../shared/data/japanese-lunisolar-601-1873.tsv
  dates/EraTable.rc         the era table resource (RT_RCDATA 512, language
                            0x11) that the program carries

Run from the project root:  python3 tools/gen_date_tables.py [path/to/tsv]
The outputs are committed; rerun only when the data change.
"""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_TSV = os.path.join(ROOT, "..", "shared", "data", "japanese-lunisolar-601-1873.tsv")

# Licence notice of the source table; its terms require it to travel with
# the data derived from it.
LICENCE = """\
Rows 601..1872 derive from lib/wareki/calendar_def.rb of the Ruby gem
wareki 2.1.0 (github.com/sugi/wareki), itself generated from manakai
data-locale kyuureki-map.txt; the nominal 30 days of 1872 month 12 come
from github.com/suchowan/when_exe (MIT, Copyright (c) 2011 Takashi SUGA).

Copyright (c) 2015, Tatsuki Sugiura
All rights reserved.

Redistribution and use in source and binary forms, with or without
modification, are permitted provided that the following conditions are met:

* Redistributions of source code must retain the above copyright notice, this
  list of conditions and the following disclaimer.

* Redistributions in binary form must reproduce the above copyright notice,
  this list of conditions and the following disclaimer in the documentation
  and/or other materials provided with the distribution.

THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS AND CONTRIBUTORS "AS IS"
AND ANY EXPRESS OR IMPLIED WARRANTIES, INCLUDING, BUT NOT LIMITED TO, THE
IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS FOR A PARTICULAR PURPOSE ARE
DISCLAIMED. IN NO EVENT SHALL THE COPYRIGHT HOLDER OR CONTRIBUTORS BE LIABLE
FOR ANY DIRECT, INDIRECT, INCIDENTAL, SPECIAL, EXEMPLARY, OR CONSEQUENTIAL
DAMAGES (INCLUDING, BUT NOT LIMITED TO, PROCUREMENT OF SUBSTITUTE GOODS OR
SERVICES; LOSS OF USE, DATA, OR PROFITS; OR BUSINESS INTERRUPTION) HOWEVER
CAUSED AND ON ANY THEORY OF LIABILITY, WHETHER IN CONTRACT, STRICT LIABILITY,
OR TORT (INCLUDING NEGLIGENCE OR OTHERWISE) ARISING IN ANY WAY OUT OF THE USE
OF THIS SOFTWARE, EVEN IF ADVISED OF THE POSSIBILITY OF SUCH DAMAGE."""

# Rows that must come out exactly so: (year, start, leap month, lengths mask).
ANCHORS = [
    (601, 1940612, 0, 0b110101010101),
    (602, 1940967, 10, 0b101010101010),
    (1583, 2299262, 1, 0b1101101001001),
    (1868, 2403357, 4, 0b110100100110),
    (1872, 2404833, 0, 0b101011011010),
]

# Era records: type code, name, first western year. Record 513's name is
# written in full-width Latin capitals so that, like every other name, its
# units lie above 3000 and the era can be typed and found.
ERAS = [
    (513, "\uFF21\uFF22\uFF23\uFF24", 2000),
    (514, "平成", 1989), (515, "昭和", 1926), (516, "大正", 1912), (517, "嘉保", 1904), (518, "明治", 1868),
    (519, "慶応", 1865), (520, "元治", 1864), (521, "文久", 1861), (522, "萬延", 1860), (523, "安政", 1854),
    (524, "嘉永", 1848), (525, "弘化", 1844), (526, "天保", 1830), (527, "文政", 1818), (528, "文化", 1804),
    (529, "享和", 1801), (530, "安永", 1772), (531, "安元", 1317), (532, "安和", 968), (533, "安貞", 1227),
    (534, "文保", 1317), (535, "文明", 1469), (536, "文中", 1372), (537, "文永", 1264), (538, "文治", 1185),
    (539, "文亀", 1501), (540, "文安", 1444), (541, "文応", 1260), (542, "文禄", 1592), (543, "文暦", 1234),
    (544, "文正", 1466), (545, "治安", 1021), (546, "長元", 1028), (547, "長保", 999), (548, "長治", 1104),
    (549, "長寛", 1163), (550, "長享", 1487), (551, "長久", 1040), (552, "長禄", 1457), (553, "長暦", 1037),
    (554, "長承", 1132), (555, "長徳", 995), (556, "長和", 1012), (557, "大治", 1126), (558, "大同", 808),
    (559, "永長", 1096), (560, "永延", 987), (561, "永保", 1081), (562, "永治", 1141), (563, "永観", 983),
    (564, "永享", 1429), (565, "永久", 1113), (566, "永萬", 1165), (567, "永仁", 1293), (568, "永禄", 1558),
    (569, "永暦", 1160), (570, "永正", 1504), (571, "永承", 1046), (572, "永祚", 989), (573, "延宝", 1673),
    (574, "延長", 923), (575, "延元", 1336), (576, "延喜", 901), (577, "延慶", 1308), (578, "延享", 1744),
    (579, "延久", 1069), (580, "延応", 1239), (581, "延暦", 782), (582, "延徳", 1489), (583, "元慶", 877),
    (584, "元文", 1736), (585, "元中", 1384), (586, "元永", 1118), (587, "元亀", 1570), (588, "元亨", 1325),
    (589, "元弘", 1331), (590, "元久", 1204), (591, "元和", 1615), (592, "元仁", 1224), (593, "元応", 1319),
    (594, "元禄", 1688), (595, "元徳", 1329), (596, "白雉", 650), (597, "平治", 1159), (598, "保安", 1120),
    (599, "宝永", 1704), (600, "保延", 1135), (601, "保元", 1156), (602, "宝治", 1247), (603, "宝亀", 770),
    (604, "宝暦", 1751), (605, "宝徳", 1449), (606, "神護景雲", 767), (607, "神亀", 724), (608, "治暦", 1065),
    (609, "治承", 1177), (610, "持統", 687), (611, "承安", 1171), (612, "貞永", 1232), (613, "貞観", 859),
    (614, "承元", 1207), (615, "貞元", 976), (616, "承保", 1074), (617, "貞享", 1684), (618, "承久", 1219),
    (619, "舒明", 629), (620, "貞応", 1222), (621, "承和", 834), (622, "寿永", 1182), (623, "嘉元", 1303),
    (624, "嘉吉", 1441), (625, "寛文", 1661), (626, "寛保", 1741), (627, "寛平", 888), (628, "寛永", 1624),
    (629, "寛延", 1748), (630, "乾元", 1302), (631, "寛元", 1243), (632, "寛治", 1087), (633, "寛喜", 1229),
    (634, "寛弘", 1004), (635, "寛和", 985), (636, "寛仁", 1017), (637, "寛政", 1789), (638, "寛正", 1460),
    (639, "寛徳", 1044), (640, "嘉応", 1169), (641, "嘉暦", 1326), (642, "嘉禄", 1225), (643, "嘉承", 1106),
    (644, "嘉祥", 848), (645, "嘉禎", 1235), (646, "慶安", 1648), (647, "慶長", 1596), (648, "慶雲", 704),
    (649, "建武", 1334), (650, "建保", 1213), (651, "建長", 1249), (652, "建栄", 1206), (653, "建治", 1275),
    (654, "建久", 1190), (655, "建仁", 1201), (656, "建暦", 1211), (657, "建徳", 1370), (658, "弘安", 1278),
    (659, "弘文", 672), (660, "弘長", 1261), (661, "康元", 1256), (662, "皇極", 642), (663, "康平", 1058),
    (664, "康保", 964), (665, "弘治", 1555), (666, "康治", 1142), (667, "興国", 1339), (668, "弘仁", 810),
    (669, "康正", 1455), (670, "弘和", 1381), (671, "康和", 1099), (672, "享保", 1716), (673, "享禄", 1523),
    (674, "享徳", 1452), (675, "久安", 1145), (676, "久寿", 1154), (677, "萬治", 1658), (678, "萬寿", 1024),
    (679, "明応", 1492), (680, "明暦", 1655), (681, "明徳", 1393), (682, "明和", 1764), (683, "文武", 697),
    (684, "仁平", 1151), (685, "仁治", 1240), (686, "仁寿", 851), (687, "仁和", 885), (688, "仁安", 1166),
    (689, "応長", 1311), (690, "応永", 1394), (691, "応保", 1161), (692, "応仁", 1467), (693, "応徳", 1084),
    (694, "応和", 961), (695, "霊亀", 715), (696, "暦仁", 1238), (697, "斎彿", 854), (698, "斎明", 655),
    (699, "正安", 1299), (700, "正長", 1428), (701, "正中", 1324), (702, "正元", 1259), (703, "承平", 931),
    (704, "正保", 1644), (705, "正平", 1346), (706, "正治", 1199), (707, "正嘉", 1257), (708, "承応", 1652),
    (709, "正応", 1288), (710, "承暦", 1077), (711, "正暦", 990), (712, "昌泰", 898), (713, "正徳", 1711),
    (714, "承徳", 1097), (715, "正和", 1312), (716, "朱鳥", 686), (717, "推古", 593), (718, "大永", 1521),
    (719, "大宝", 701), (720, "大化", 645), (721, "天文", 1532), (722, "天明", 1781), (723, "天武", 673),
    (724, "天福", 1233), (725, "天平", 729), (726, "天平宝字", 757), (727, "天平感宝", 749),
    (728, "天平勝宝", 749), (729, "天平神護", 765), (730, "天安", 857), (731, "天智", 662), (732, "天治", 1124),
    (733, "天長", 824), (734, "天永", 1110), (735, "天延", 973), (736, "天元", 978), (737, "天授", 1375),
    (738, "天慶", 938), (739, "天喜", 1053), (740, "天仁", 1108), (741, "天応", 781), (742, "天禄", 970),
    (743, "天暦", 947), (744, "天正", 1573), (745, "天承", 1131), (746, "天徳", 957), (747, "天和", 1681),
    (748, "天養", 1144), (749, "徳治", 1306), (750, "和銅", 708), (751, "養老", 717), (752, "養和", 1181),
]

# Stored order: code order, except these neighbours, which the resource has
# always kept swapped; 524 stands between 622 and 623.
def stored_order():
    codes = [c for c, _, _ in ERAS]
    codes.remove(524)
    codes.insert(codes.index(623), 524)
    for a, b in ((557, 558), (570, 571)):
        i, j = codes.index(a), codes.index(b)
        codes[i], codes[j] = codes[j], codes[i]
    by_code = {c: (c, n, y) for c, n, y in ERAS}
    return [by_code[c] for c in codes]


def read_rows(path):
    rows = []
    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if not line or line.startswith("#") or line.startswith("year"):
            continue
        year, start, leap, lengths = (line.split("\t") + [""])[:4]
        months = [int(x) for x in lengths.split(",")] if lengths else []
        mask = sum(1 << i for i, n in enumerate(months) if n == 30)
        rows.append((int(year), int(start), int(leap), mask, months))
    return rows


def check_rows(rows):
    years = [r[0] for r in rows]
    assert years == list(range(601, 1874)), "rows must run from 601 to 1873"
    for (y, start, leap, mask, months), nxt in zip(rows, rows[1:]):
        assert all(m in (29, 30) for m in months), y
        assert len(months) == (13 if leap else 12), y
        assert start + sum(months) == nxt[1], "row %d does not reach the next row's start" % y
        assert start < (1 << 24) and leap < 256 and mask < (1 << 16)
    assert rows[-1][1] == 2405188
    by_year = {r[0]: r for r in rows}
    for y, start, leap, mask in ANCHORS:
        r = by_year[y]
        assert (r[1], r[2], r[3]) == (start, leap, mask), "anchor row %d differs" % y


def write_lunisolar(rows, out):
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("// dates/LunisolarTable.cpp  (generated by tools/gen_date_tables.py; do not edit)\n")
        f.write("// The Japanese lunisolar calendar, one row per year 601..1872 and a closing\n")
        f.write("// row 1873 that holds only the start day number 2405188.\n")
        f.write("// Row: word 1 = start day number (bits 0-23) | leap month << 24 (0 none; the\n")
        f.write("// leap month follows that month), word 2 = bit i set when month i+1 (a leap\n")
        f.write("// month counted as a month of its own) has 30 days, else 29.\n")
        f.write("// Invariant: each row's start plus its months' lengths is the next start.\n")
        f.write("//\n")
        for line in LICENCE.splitlines():
            f.write(("// " + line).rstrip() + "\n")
        f.write('#include "dates/Calendar.h"\n\n')
        f.write("const uint32_t g_lunisolarTable[kLunisolarLastYear - kLunisolarFirstYear + 1][2] = {\n")
        for y, start, leap, mask, _ in rows:
            f.write("    {0x%08Xu, 0x%04Xu}, // %d\n" % (start | (leap << 24), mask, y))
        f.write("};\n")


def write_era_rc(out):
    recs = stored_order()
    units = []
    for code, name, year in recs:
        assert 513 <= code <= 752 and year <= 3000
        assert len(name) in (2, 4) and all(ord(ch) > 3000 for ch in name)
        units += [code] + [ord(ch) for ch in name] + [year]
    assert len(units) * 2 == 1944, len(units)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("// dates/EraTable.rc  (generated by tools/gen_date_tables.py; do not edit)\n")
        f.write("// The era table of the program: RT_RCDATA 512, language 0x11, 972 UTF-16\n")
        f.write("// units. Each record: type code, name (2 or 4 units), first western year.\n")
        f.write("// Included by the program's own resource script.\n")
        f.write("512 RCDATA\nLANGUAGE 0x11, 0x00\nBEGIN\n")
        for i, (code, name, year) in enumerate(recs):
            vals = [str(code)] + ["0x%04X" % ord(ch) for ch in name] + [str(year)]
            sep = "," if i + 1 < len(recs) else ""
            f.write("    %s%s // %s\n" % (", ".join(vals), sep, name))
        f.write("END\n")


def main():
    tsv = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_TSV
    rows = read_rows(tsv)
    check_rows(rows)
    write_lunisolar(rows, os.path.join(ROOT, "dates", "LunisolarTable.cpp"))
    write_era_rc(os.path.join(ROOT, "dates", "EraTable.rc"))


if __name__ == "__main__":
    main()
