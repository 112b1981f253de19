#!/usr/bin/env python3
"""Archives for the backup and restore tests, made and checked by tools
other than the program's own code.

  make  FOLDER   writes zip archives made by Python's zipfile and by the
                 `zip` program, and .bak backup sets made by the LZW encoder
                 below, each with the file it must restore to, and a
                 manifest (theirs/manifest.tsv) the test program reads.
  check FOLDER   reads ours/manifest.tsv, written by the test program beside
                 the archives it made, and checks each archive with
                 `unzip -t` and with zipfile: the archive tests clean, holds
                 exactly the one member under its name, and that member's
                 bytes equal the original's.

The .bak encoder is written from the format alone (header words, volumes,
blocks of a 16-bit length and LZW codes of 9 to 12 bits, most significant
bit first) and shares no code with the reader under test.
"""
import io
import os
import random
import shutil
import struct
import subprocess
import sys
import zipfile

# ---------------------------------------------------------------- content

def family_bytes(seed, size):
    """Bytes that look like a family file: runs of record-like text with
    names and dates, zero padding and a share of random bytes."""
    rng = random.Random(seed)
    words = ["Yamada", "Σμίθ", "Müller", "Иванов", "1852", "ABT", "Boston",
             "山田家", "BIRT", "DEAT", "\x00\x00\x00\x00", "\x01\x02"]
    out = bytearray()
    while len(out) < size:
        r = rng.random()
        if r < 0.6:
            out += " ".join(rng.choice(words) for _ in range(8)).encode("utf-8")
        elif r < 0.8:
            out += bytes(rng.randrange(64))
        else:
            out += rng.randbytes(rng.randrange(1, 200))
    return bytes(out[:size])


# ------------------------------------------------------------ .bak encoder

WIDTH_STEPS = (255, 767, 1791)   # entries at which codes grow to 10, 11, 12 bits
RESET_AFTER = 3838               # entries 257 .. 4094, then a fresh dictionary


def code_width(entries):
    """Width the reader uses for a code read after `entries` new entries."""
    return 9 + sum(1 for s in WIDTH_STEPS if entries >= s)


class BitWriter:
    def __init__(self):
        self.acc = 0
        self.nbits = 0

    def put(self, code, width):
        self.acc = (self.acc << width) | code
        self.nbits += width

    def block(self):
        """The bytes, padded with zero bits; one byte more whenever the last
        code ends on a byte boundary, since the reader stops as soon as the
        byte after a code's last bit lies outside the block."""
        n = self.nbits // 8 + 1
        return (self.acc << (n * 8 - self.nbits)).to_bytes(n, "big")


def lzw_encode_block(data):
    """LZW of one block, mirroring the reader's schedule: the reader adds
    its entry one code later than the writer, so the code with index k after
    a start or reset is read with the width of k - 1 entries, and the first
    code with 9 bits. After the reader's 3838th entry it starts afresh."""
    out = BitWriter()
    table = {}
    k = 0                       # codes written since the start or last reset
    w = data[0] + 1
    for c in data[1:]:
        key = (w, c)
        if key in table:
            w = table[key]
            continue
        out.put(w, 9 if k == 0 else code_width(k - 1))
        if k == RESET_AFTER:    # the reader resets after this code's entry
            table = {}
            k = 0
        else:
            table[key] = 257 + k
            k += 1
        w = c + 1
    out.put(w, 9 if k == 0 else code_width(k - 1))
    return out.block()


def bak_stream(data):
    """Blocks of at most 8192 input bytes whose codes fit in 2048 bytes."""
    stream = bytearray()
    pos = 0
    while pos < len(data):
        n = min(8192, len(data) - pos)
        while True:
            block = lzw_encode_block(data[pos:pos + n])
            if len(block) <= 2048:
                break
            n = max(1, n * 2048 // len(block) - 16)
        stream += struct.pack("<H", len(block)) + block
        pos += n
    return bytes(stream)


def next_volume_name(name):
    """name.bak, name.b00, name.b01, ... name.b09, name.b10, ..."""
    last = name[-1]
    if last == "9":
        return name[:-2] + chr(ord(name[-2]) + 1) + "0"
    if last in "kK":
        return name[:-2] + "00"
    return name[:-1] + chr(ord(last) + 1)


def write_bak_set(folder, name, data, ident, volumes):
    """Writes the set over `volumes` files of about equal payload; returns
    the volume file names."""
    stream = bak_stream(data)
    header = struct.pack("<III", ident, len(data), len(stream) + 8)
    cut = [len(stream) * i // volumes for i in range(volumes + 1)]
    names = []
    vol = name
    for i in range(volumes):
        part = stream[cut[i]:cut[i + 1]]
        head = header if i == 0 else struct.pack("<I", ident)
        with open(os.path.join(folder, vol), "wb") as f:
            f.write(head + part)
        names.append(vol)
        vol = next_volume_name(vol)
    return names


# ------------------------------------------------------------- zip makers

class Unseekable(io.RawIOBase):
    """A file Python's zipfile cannot seek in, so it streams its members
    with data descriptors."""
    def __init__(self, f):
        self.f = f
        self.n = 0

    def writable(self):
        return True

    def write(self, b):
        self.f.write(b)
        self.n += len(b)
        return len(b)

    def tell(self):
        raise OSError("not seekable")

    def seekable(self):
        return False

    def flush(self):
        self.f.flush()


def make(folder):
    folder = os.path.abspath(folder)
    theirs = os.path.join(folder, "theirs")
    bak = os.path.join(folder, "bak")
    for d in (theirs, bak):
        shutil.rmtree(d, ignore_errors=True)
        os.makedirs(d)
    originals = {}

    def original(name, seed, size):
        data = family_bytes(seed, size)
        path = os.path.join(theirs, "orig-" + name)
        with open(path, "wb") as f:
            f.write(data)
        originals[name] = data
        return data

    rows = []   # archive, expected ("ok" or "refuse"), member, original file

    def row(archive, expect, member, orig=""):
        rows.append((archive, expect, member, ("orig-" + orig) if orig else ""))

    d = original("山田家.kyv", 1, 300_000)
    with zipfile.ZipFile(os.path.join(theirs, "py-stored.zip"), "w", zipfile.ZIP_STORED) as z:
        z.writestr("山田家.kyv", d)
    row("py-stored.zip", "ok", "山田家.kyv", "山田家.kyv")

    d = original("Σμίθ.kyv", 2, 250_000)
    with zipfile.ZipFile(os.path.join(theirs, "py-deflated.zip"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("Σμίθ.kyv", d)
    row("py-deflated.zip", "ok", "Σμίθ.kyv", "Σμίθ.kyv")

    d = original("Smith.kyv", 3, 400_000)
    with open(os.path.join(theirs, "py-streamed.zip"), "wb") as raw:
        with zipfile.ZipFile(Unseekable(raw), "w", zipfile.ZIP_DEFLATED) as z:
            with z.open("Smith.kyv", "w") as m:
                m.write(d)
    row("py-streamed.zip", "ok", "Smith.kyv", "Smith.kyv")

    d = original("Иванов.kyv", 4, 120_000)
    with zipfile.ZipFile(os.path.join(theirs, "py-zip64.zip"), "w", zipfile.ZIP_DEFLATED) as z:
        with z.open("Иванов.kyv", "w", force_zip64=True) as m:
            m.write(d)
    row("py-zip64.zip", "ok", "Иванов.kyv", "Иванов.kyv")

    d = original("Jones.kyv", 5, 90_000)
    with zipfile.ZipFile(os.path.join(theirs, "py-subfolder.zip"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("readme.txt", "notes first")
        z.writestr("family/", "")
        z.writestr("family/data/Jones.kyv", d)
    row("py-subfolder.zip", "ok", "family/data/Jones.kyv", "Jones.kyv")

    # The zip program, from a folder holding a note and the family file.
    d = original("Müller.kyv", 6, 200_000)
    src = os.path.join(folder, "zipsrc")
    shutil.rmtree(src, ignore_errors=True)
    os.makedirs(os.path.join(src, "Familie"))
    with open(os.path.join(src, "Familie", "notes.txt"), "w") as f:
        f.write("a note")
    with open(os.path.join(src, "Familie", "Müller.kyv"), "wb") as f:
        f.write(d)
    env = dict(os.environ, LC_ALL="C.UTF-8")
    subprocess.run(["zip", "-q", "-r", os.path.join(theirs, "zip-program.zip"), "Familie"],
                   cwd=src, check=True, env=env)
    subprocess.run(["zip", "-q", "-P", "secret", os.path.join(theirs, "zip-encrypted.zip"),
                    "Familie/Müller.kyv"], cwd=src, check=True, env=env)
    shutil.rmtree(src)
    row("zip-program.zip", "ok", "Familie/Müller.kyv", "Müller.kyv")
    row("zip-encrypted.zip", "refuse", "Familie/Müller.kyv")

    with zipfile.ZipFile(os.path.join(theirs, "py-bzip2.zip"), "w", zipfile.ZIP_BZIP2) as z:
        z.writestr("Other.kyv", family_bytes(7, 5000))
    row("py-bzip2.zip", "refuse", "Other.kyv")
    with zipfile.ZipFile(os.path.join(theirs, "py-nofamily.zip"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("readme.txt", "no family file here")
    row("py-nofamily.zip", "refuse", "")

    # Member names that would leave the target folder if used as paths.
    for i, evil in enumerate(["../evil.kyv", "C:\\evil.kyv", "/evil.kyv", "a\\..\\..\\evil.kyv"]):
        d = original("evil%d.kyv" % i, 10 + i, 4000)
        info = zipfile.ZipInfo("x")
        info.filename = evil          # set after construction: kept as given
        info.compress_type = zipfile.ZIP_DEFLATED
        with zipfile.ZipFile(os.path.join(theirs, "py-evil%d.zip" % i), "w") as z:
            z.writestr(info, d)
        row("py-evil%d.zip" % i, "ok", evil, "evil%d.kyv" % i)

    with open(os.path.join(theirs, "manifest.tsv"), "w", encoding="utf-8") as f:
        for r in rows:
            f.write("\t".join(r) + "\n")

    # .bak sets: one volume and three volumes, each beside its original.
    one = family_bytes(20, 100_000)
    three = family_bytes(21, 260_000)
    write_bak_set(bak, "山田家.bak", one, 0x4B594231, 1)
    write_bak_set(bak, "Σμίθ.bak", three, 0x12345678, 3)
    with open(os.path.join(bak, "山田家.orig"), "wb") as f:
        f.write(one)
    with open(os.path.join(bak, "Σμίθ.orig"), "wb") as f:
        f.write(three)
    print("fixtures written to", folder)


# ------------------------------------------------------------------ check

def check(folder):
    ours = os.path.join(folder, "ours")
    manifest = os.path.join(ours, "manifest.tsv")
    if not os.path.exists(manifest):
        print("missing", manifest, "(the test program wrote no archives)")
        return 1
    passed = failed = 0
    with open(manifest, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    for archive, member, orig in rows:
        path = os.path.join(ours, archive)
        problems = []
        t = subprocess.run(["unzip", "-t", "-qq", path], capture_output=True,
                           env=dict(os.environ, LC_ALL="C.UTF-8"))
        if t.returncode != 0:
            problems.append("unzip -t: %d %s" % (t.returncode, t.stdout + t.stderr))
        try:
            with zipfile.ZipFile(path) as z:
                bad = z.testzip()
                if bad is not None:
                    problems.append("testzip: " + bad)
                if z.namelist() != [member]:
                    problems.append("names %r, expected %r" % (z.namelist(), [member]))
                else:
                    with open(os.path.join(ours, orig), "rb") as o:
                        if z.read(member) != o.read():
                            problems.append("member differs from " + orig)
        except Exception as e:                       # noqa: BLE001: report any failure
            problems.append("zipfile: %r" % e)
        if problems:
            failed += 1
            print("FAIL", archive, "; ".join(problems))
        else:
            passed += 1
            print("ok  ", archive)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("make", "check"):
        sys.exit(__doc__)
    if sys.argv[1] == "make":
        make(sys.argv[2])
    else:
        sys.exit(check(sys.argv[2]))
