#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own."""
import os, re, sys

# Layers bottom first; folders on one line share a level and include neither each other.
LEVELS = [
    ["winshim"], ["afx"], ["text"], ["base"], ["dates"], ["db/model"], ["db/engine"], ["ui"],
    ["media"], ["edit", "search"], ["views"], ["exchange", "maint"],
    ["reports"], ["collect"], ["render"], ["app"],
]
FLOOR = "lang"  # resource ids: every layer may use them

def layer_of(rel):
    for i, group in enumerate(LEVELS):
        for folder in group:
            if rel == folder or rel.startswith(folder + "/"):
                return i, folder
    return None

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
inc = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
bad = 0
for group in LEVELS:
    for folder in group:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for f in files:
                if not f.endswith((".h", ".hpp", ".c", ".cpp", ".inl", ".rc")):
                    continue
                path = os.path.join(dirpath, f)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                mine = layer_of(rel)
                with open(path, encoding="utf-8", errors="replace") as fh:
                    for n, line in enumerate(fh, 1):
                        m = inc.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        local = os.path.normpath(os.path.join(dirpath, target))
                        if os.path.exists(local):
                            trel = os.path.relpath(local, root).replace(os.sep, "/")
                        else:
                            trel = target
                        if trel.startswith(FLOOR + "/"):
                            continue
                        theirs = layer_of(trel)
                        if theirs is None or theirs[1] == mine[1]:
                            continue
                        if theirs[0] >= mine[0]:
                            print(f"{rel}:{n}: {mine[1]}/ includes {trel} of {theirs[1]}/")
                            bad += 1
print(f"layer check: {bad} include(s) against the layer order")
sys.exit(1 if bad else 0)
