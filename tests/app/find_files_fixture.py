#!/usr/bin/env python3
"""Builds the folder tree of the disk-search tests before test_app runs.

The tree holds what only the Unix side can make: folder links that lead
back up the tree (a relative and an absolute one), so that a search that
follows links would never end. The test itself adds the family files and
the system attribute. Usage: find_files_fixture.py make <folder>
"""
import os
import shutil
import sys


def make(root):
    if os.path.lexists(root):
        shutil.rmtree(root)   # links are removed, never followed
    tree = os.path.join(root, 'tree')
    for sub in ('a/deeper', 'b', 'sys', 'empty'):
        os.makedirs(os.path.join(tree, sub))
    with open(os.path.join(tree, 'b', 'not a family file.kyv'), 'w') as f:
        f.write('KYV? no: plain text that only has the extension of a family file\n')
    with open(os.path.join(tree, 'a', 'notes.txt'), 'w') as f:
        f.write('not examined as a family file\n')
    os.symlink('..', os.path.join(tree, 'a', 'deeper', 'loop'))
    os.symlink(os.path.abspath(tree), os.path.join(tree, 'b', 'back to the top'))
    nothing = os.path.join(root, 'nothing')
    os.makedirs(os.path.join(nothing, 'sub'))
    with open(os.path.join(nothing, 'sub', 'readme.txt'), 'w') as f:
        f.write('no family file here\n')
    os.symlink('..', os.path.join(nothing, 'sub', 'up'))
    return 0


if __name__ == '__main__':
    if len(sys.argv) != 3 or sys.argv[1] != 'make':
        print(__doc__)
        sys.exit(2)
    sys.exit(make(sys.argv[2]))
