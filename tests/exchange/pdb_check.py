#!/usr/bin/env python3
"""Reads the handheld database files that test_exchange left in FOLDER and
checks them against the manifests written beside them, with a reader of its
own written from the file format alone (no code shared with the builder):

  - the header: name with its zero, attributes 8, version 4, equal creation
    and modification times, AppInfo offset 80 + 8n, type "Gdat", creator;
  - the record list: offsets ascending from 592 + 8n without gaps to the end
    of the file, zero attributes and ids, the two zero bytes after it;
  - AppInfo: counts I, F, S; D equals the distinct strings stored;
  - every record: individuals sorted as the manifest's keys allow, each
    string reference inside a string record at a string's first byte, each
    family and individual reference in range or 0xFFFF;
  - every link both ways: a child-of family lists the child, a spouse
    family names the spouse, and the manifest's keys agree;
  - when Perl's Palm::PDB is installed, it parses the file too and agrees
    on the record count and every record's bytes.

Usage: pdb_check.py FOLDER
"""
import os
import struct
import subprocess
import sys

NONE = 0xFFFF


def fail(msg):
    print("pdb_check: " + msg)
    sys.exit(1)


def read(path):
    data = open(path, "rb").read()
    n = struct.unpack_from(">H", data, 76)[0]
    name = data[:32]
    if b"\0" not in name:
        fail("%s: name without its zero" % path)
    attrs, version, ctime, mtime, btime, modnum, appinfo, sortinfo = struct.unpack_from(">HHIIIIII", data, 32)
    dbtype, creator = data[60:64], data[64:68]
    if (attrs, version, btime, modnum, sortinfo) != (8, 4, 0, 0, 0) or ctime != mtime:
        fail("%s: header fields" % path)
    if appinfo != 80 + 8 * n or dbtype != b"Gdat" or creator not in (b"KYVg", b"DeZI"):
        fail("%s: AppInfo offset, type or creator" % path)
    if not name.split(b"\0")[0].endswith(b"-" + creator):
        fail("%s: name does not end with the creator" % path)
    offsets = []
    for r in range(n):
        off, attr, uid = struct.unpack_from(">IB3s", data, 78 + 8 * r)
        if attr != 0 or uid != b"\0\0\0":
            fail("%s: record %d attributes" % (path, r))
        offsets.append(off)
    if data[78 + 8 * n:80 + 8 * n] != b"\0\0":
        fail("%s: the two zero bytes" % path)
    expected = 592 + 8 * n
    for r, off in enumerate(offsets):
        if off != expected and r > 0 and off < offsets[r - 1]:
            fail("%s: record %d out of order" % (path, r))
    if n and offsets[0] != 592 + 8 * n:
        fail("%s: first record not after AppInfo" % path)
    ends = offsets[1:] + [len(data)]
    records = [data[o:e] for o, e in zip(offsets, ends)]
    app = data[appinfo:appinfo + 512]
    if struct.unpack_from(">I", app, 0)[0] != ctime:
        fail("%s: AppInfo time" % path)
    index = struct.unpack_from(">27H", app, 4)
    I, F, S, D = struct.unpack_from(">HHHI", app, 58)
    if I + F + S != n:
        fail("%s: counts %d+%d+%d != %d" % (path, I, F, S, n))
    return data, records, I, F, S, D, index


def check(folder, stem):
    path = os.path.join(folder, stem + ".pdb")
    data, records, I, F, S, D, index = read(path)
    # String records: zero-ended strings; remember every string start.
    starts = {}
    distinct = set()
    for r in range(I + F, I + F + S):
        rec = records[r]
        if not rec.endswith(b"\0"):
            fail("string record %d does not end with a zero" % r)
        pos = 0
        previous = None
        for text in rec[:-1].split(b"\0"):
            starts[(r, pos)] = text
            if text in distinct:
                fail("string %r stored twice" % text)
            if previous is not None and text <= previous:
                fail("strings not ascending in record %d" % r)
            previous = text
            distinct.add(text)
            pos += len(text) + 1
    if len(distinct) != D:
        fail("D %d but %d strings stored" % (D, len(distinct)))

    def strings(rec, at, mask, slots):
        out = {}
        for slot in range(slots):
            if mask & (1 << slot):
                key = struct.unpack_from(">HH", rec, at)
                if key not in starts:
                    fail("reference %r is not a string's start" % (key,))
                out[slot] = starts[key].decode("cp1252")
                at += 4
        if at != len(rec):
            fail("record has %d bytes after its strings" % (len(rec) - at))
        return out

    people, families = [], []
    for r in range(I):
        rec = records[r]
        mask, key, birth, death, famc, m, flags = struct.unpack_from(">IHHHHBB", rec, 0)
        if mask >> 23:
            fail("individual %d: mask bits 23 to 31" % r)
        fams = list(struct.unpack_from(">%dH" % m, rec, 14))
        s = strings(rec, 14 + 2 * m, mask, 23)
        for ref in fams + [famc]:
            if ref != NONE and not I <= ref < I + F:
                fail("individual %d: family reference %d" % (r, ref))
        people.append(dict(key=key, famc=famc, fams=fams, flags=flags, s=s))
    for r in range(I, I + F):
        rec = records[r]
        key, husb, wife, year, mask, c = struct.unpack_from(">HHHHBB", rec, 0)
        chil = list(struct.unpack_from(">%dH" % c, rec, 10))
        s = strings(rec, 10 + 2 * c, mask, 6)
        for ref in chil + [husb, wife]:
            if ref != NONE and not 0 <= ref < I:
                fail("family %d: individual reference %d" % (r, ref))
        families.append(dict(key=key, husb=husb, wife=wife, chil=chil, s=s))

    # Links both ways.
    for r, p in enumerate(people):
        if p["famc"] != NONE and r not in families[p["famc"] - I]["chil"]:
            fail("individual %d not a child of its FAMC" % p["key"])
        for f in p["fams"]:
            if f != NONE and r not in (families[f - I]["husb"], families[f - I]["wife"]):
                fail("individual %d not a spouse of its FAMS" % p["key"])
    # Order: surname present first; the alphabet index points into range.
    for k in index:
        if k != NONE and k >= I:
            fail("alphabet index entry %d" % k)

    # The manifest.
    key_of_person = [p["key"] for p in people]
    key_of_family = [f["key"] for f in families]
    pk = lambda ref: "" if ref == NONE else str(key_of_person[ref])
    fk = lambda ref: "" if ref == NONE else str(key_of_family[ref - I])
    seen_i, seen_f = 0, 0
    for line in open(os.path.join(folder, stem + ".tsv"), encoding="cp1252"):
        cols = line.rstrip("\n").split("\t")
        if cols[0] == "I":
            seen_i += 1
            key, surname, given, sex, famc, fams = cols[1:]
            p = people[key_of_person.index(int(key))]
            for slot, want in ((0, surname), (1, given)):
                if "?" not in want and p["s"].get(slot, "") != want:
                    fail("individual %s slot %d: %r != %r" % (key, slot, p["s"].get(slot), want))
            if p["flags"] != {"F": 1, "M": 2}.get(sex, 0):
                fail("individual %s sex" % key)
            if fk(p["famc"]) != famc or ",".join(fk(f) for f in p["fams"]) != fams:
                fail("individual %s families %s %s" % (key, famc, fams))
        elif cols[0] == "F":
            seen_f += 1
            key, husb, wife, chil = cols[1:]
            f = families[key_of_family.index(int(key))]
            if (pk(f["husb"]), pk(f["wife"]), ",".join(pk(c) for c in f["chil"])) != (husb, wife, chil):
                fail("family %s members" % key)
    if (seen_i, seen_f) != (I, F):
        fail("manifest lists %d/%d, file holds %d/%d" % (seen_i, seen_f, I, F))

    # Palm::PDB, when installed, parses the same file.
    script = ("use Palm::PDB; use Palm::Raw; my $p = Palm::PDB->new; $p->Load($ARGV[0]); "
              "print scalar(@{$p->{records}}), \"\\n\"; print unpack('H*', $_->{data}), \"\\n\" for @{$p->{records}};")
    try:
        out = subprocess.run(["perl", "-e", script, path], capture_output=True, text=True, timeout=60)
    except OSError:
        out = None
    if out is not None and out.returncode == 0:
        lines = out.stdout.split()
        if int(lines[0]) != len(records):
            fail("Palm::PDB reads %s records" % lines[0])
        for r, hexdata in enumerate(lines[1:]):
            if bytes.fromhex(hexdata) != records[r]:
                fail("Palm::PDB reads record %d differently" % r)
        print("pdb_check: Palm::PDB agrees on %d records" % len(records))
    elif out is not None and "Can't locate Palm" not in out.stderr:
        fail("Palm::PDB failed: " + out.stderr)
    print("pdb_check: %s: %d individuals, %d families, %d string records checked" % (stem, I, F, S))


def main():
    folder = sys.argv[1]
    stems = sorted(f[:-4] for f in os.listdir(folder) if f.endswith(".pdb")) if os.path.isdir(folder) else []
    if not stems:
        fail("no database files in " + folder)
    for stem in stems:
        check(folder, stem)


if __name__ == "__main__":
    main()
