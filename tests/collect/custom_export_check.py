#!/usr/bin/env python3
"""Reads the custom report's text export that test_collect keeps
(build/artefacts/custom-report-export.txt) with Python's csv module: UTF-16
with a byte-order mark, one field per column on every line, quotation marks
inside a field doubled."""
import csv, io, sys

def main():
    path = sys.argv[1] + "/artefacts/custom-report-export.txt"
    try:
        raw = open(path, "rb").read()
    except OSError:
        print("no export: " + path)
        return 1
    if not raw.startswith(b"\xff\xfe"):
        print("no byte-order mark")
        return 1
    rows = list(csv.reader(io.StringIO(raw.decode("utf-16"), newline="")))
    header = ['RIN', 'Name "full"', 'Born, date', 'MRIN']
    if rows[0] != header:
        print("heading:", rows[0])
        return 1
    if len(rows) != 4 or any(len(r) != len(header) for r in rows):
        print("rows:", rows)
        return 1
    if '"Jack"' not in rows[1][1] or "Ελένη" not in rows[2][1] or "花子" not in rows[3][1]:
        print("names:", rows)
        return 1
    print("custom report export: %d rows read by csv" % (len(rows) - 1))
    return 0

if __name__ == "__main__":
    sys.exit(main())
