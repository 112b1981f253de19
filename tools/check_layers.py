#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own, or
when sources or an include lie in a folder the layer order does not name.

Both include forms are read: "x/y.h" (beside the including file first, then
from the project's root) and <x/y.h> (from the root; a name that is no file
of the project is a system or library header and is passed over)."""
import os, re, sys

# Layers bottom first; folders on one line share a level and include neither each other.
# A file belongs to the longest folder that holds it: reports/sheet (the
# Reports sheet, which drives the collectors and renderers) sits above the
# rest of reports/.
LEVELS = [
    ["winshim"], ["afx"], ["text"], ["base"], ["dates"], ["db/model"], ["db/engine"], ["ui"],
    ["media"], ["edit", "search"], ["views"], ["exchange", "maint"],
    ["reports"], ["collect"], ["render"], ["reports/sheet"], ["app"],
]
FLOOR = "lang"  # resource ids: every layer may use them
# Folders outside the order: tests and benches sit above every layer, the
# build's own sources (precompiled header) below; neither is a layer.
OUTSIDE = ["tests", "bench", "cmake", "tools", "scripts", "doc"]
SOURCES = (".h", ".hpp", ".c", ".cpp", ".inl", ".rc")


def layer_of(rel):
    found = None
    for i, group in enumerate(LEVELS):
        for folder in group:
            if (rel == folder or rel.startswith(folder + "/")) and (found is None or len(folder) > len(found[1])):
                found = (i, folder)
    return found


def known(rel):
    """Whether a project file lies in a folder the order names or leaves out on purpose."""
    top = rel.split("/", 1)[0]
    return layer_of(rel) is not None or top == FLOOR or top in OUTSIDE


root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
inc = re.compile(r'^\s*#\s*include\s+(["<])([^">]+)[">]')
bad = 0

# Every source of the project lies in a known folder (build folders, hidden
# folders and anything holding a CMakeCache.txt are not the project's sources).
for dirpath, dirs, files in os.walk(root):
    rel_dir = os.path.relpath(dirpath, root).replace(os.sep, "/")
    dirs[:] = [d for d in dirs if not d.startswith(".") and
               not os.path.exists(os.path.join(dirpath, d, "CMakeCache.txt")) and
               not (rel_dir == "." and d.startswith("build"))]
    for f in files:
        if f.endswith(SOURCES) and rel_dir != ".":
            rel = rel_dir + "/" + f
            if not known(rel):
                print(f"{rel}: in a folder the layer order does not know")
                bad += 1

for group in LEVELS:
    for folder in group:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for f in files:
                if not f.endswith(SOURCES):
                    continue
                path = os.path.join(dirpath, f)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                mine = layer_of(rel)
                if mine[1] != folder:
                    continue   # checked with the deeper folder that owns it
                with open(path, encoding="utf-8", errors="replace") as fh:
                    for n, line in enumerate(fh, 1):
                        m = inc.match(line)
                        if not m:
                            continue
                        quoted, target = m.group(1) == '"', m.group(2)
                        local = os.path.normpath(os.path.join(dirpath, target))
                        if quoted and os.path.exists(local):
                            trel = os.path.relpath(local, root).replace(os.sep, "/")
                        elif os.path.exists(os.path.join(root, target)):
                            trel = os.path.normpath(target).replace(os.sep, "/")
                        elif quoted:
                            trel = target
                        else:
                            continue   # a system or library header
                        if trel.startswith(FLOOR + "/"):
                            continue
                        theirs = layer_of(trel)
                        if theirs is None:
                            if os.path.exists(os.path.join(root, trel)):
                                print(f"{rel}:{n}: includes {trel}, which is in no layer")
                                bad += 1
                            continue
                        if theirs[1] == mine[1]:
                            continue
                        if theirs[0] >= mine[0]:
                            print(f"{rel}:{n}: {mine[1]}/ includes {trel} of {theirs[1]}/")
                            bad += 1
print(f"layer check: {bad} finding(s)")
sys.exit(1 if bad else 0)
