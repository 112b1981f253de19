#!/usr/bin/env python3
"""Plants one fault of each kind the language-library check looks for into
a copy of a built library, in memory, and asserts that the check reports it:
a check that passes the libraries proves nothing unless it fails on what it
is meant to catch.

Usage: test_check_language_libraries.py <lang folder> <folder of the DLLs>
"""
import copy
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_language_libraries as clc  # noqa: E402

LANG, BIN = None, None
LIBS = {}


def library(code):
    if code not in LIBS:
        LIBS[code] = clc.Library(os.path.join(BIN, 'Kyvolon%s.dll' % code))
    return LIBS[code]


def faults_of(code, lib):
    allowed = clc.read_allow_list(os.path.join(LANG, 'loanwords.txt')) | \
        clc.read_allow_list(os.path.join(LANG, code.lower(), 'loanwords.txt'))
    faults, _, english = clc.check(code, lib, library('EN'), allowed)
    return faults + english


class PlantedFaults(unittest.TestCase):
    def planted(self, code, plant):
        """Faults of a copy of the library `code` after `plant` changed it;
        the unchanged library must have none."""
        self.assertEqual(faults_of(code, library(code)), [], code)
        lib = copy.deepcopy(library(code))
        plant(lib)
        return faults_of(code, lib)

    def test_translated_accelerator_key(self):
        # The French text viewer once saved on Ctrl+C; the table's commands
        # were all there, only the key differed.
        def plant(lib):
            for a, entries in lib.accels.items():
                flags, key, cmd = entries[0]
                entries[0] = (flags, ord('C') if key != ord('C') else ord('M'), cmd)
                return
        faults = self.planted('FR', plant)
        self.assertTrue(any(f.startswith('accelerators ') and 'keys are never translated' in f for f in faults), faults)

    def test_accelerator_table_with_a_missing_entry(self):
        def plant(lib):
            for entries in lib.accels.values():
                del entries[-1]
                return
        self.assertTrue(any(f.startswith('accelerators ') for f in self.planted('ES', plant)))


if __name__ == '__main__':
    LANG, BIN = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:])
