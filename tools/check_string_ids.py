#!/usr/bin/env python3
"""Fails when two string-table entries of one language library share an id.

Each subsystem keeps its strings in its own .rc file and its ids in its own
lang/ids/*.h; the resource compiler keeps only one of two entries with the
same number, so a text shared by several subsystems must be defined once.
Usage: check_string_ids.py <lang folder>
"""
import collections
import glob
import os
import re
import sys


def main(lang):
    ids = {}
    for header in glob.glob(os.path.join(lang, 'ids', '*.h')) + [os.path.join(lang, 'KyvRes.h')]:
        text = open(header, encoding='utf-8', errors='replace').read()
        for m in re.finditer(r'#define\s+(\w+)\s+(0x[0-9A-Fa-f]+|\d+)\b', text):
            ids.setdefault(m.group(1), int(m.group(2), 0))
    failed = False
    for folder in sorted(glob.glob(os.path.join(lang, '*', ''))):
        entries = collections.defaultdict(list)
        for rc in glob.glob(os.path.join(folder, '*.rc')):
            text = open(rc, encoding='utf-8', errors='replace').read()
            for table in re.finditer(r'STRINGTABLE.*?BEGIN(.*?)\nEND', text, re.S):
                for m in re.finditer(r'^\s*(\w+)\s*,?\s*"', table.group(1), re.M):
                    name = m.group(1)
                    number = int(name) if name.isdigit() else ids.get(name)
                    if number is not None:
                        entries[number].append('%s (%s)' % (name, os.path.basename(rc)))
        for number, where in sorted(entries.items()):
            if len(where) > 1:
                failed = True
                print('%s: string %d defined %d times: %s'
                      % (os.path.basename(os.path.dirname(folder)), number, len(where), ', '.join(where)))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
