#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own, or
when sources or an include lie in a folder the layer order does not name,
when a layer includes a header barred to it,
and, given a build folder, when a layer's library calls a function that only
a layer above it defines (bound at link time) and that the bindings table
does not list.

Both include forms are read: "x/y.h" (beside the including file first, then
from the project's root) and <x/y.h> (from the root; a name that is no file
of the project is a system or library header and is passed over).

Usage: check_layers.py ROOT [--build DIR [--bindings TABLE]]"""
import os, re, subprocess, sys

# Layers bottom first; folders on one line share a level and include neither each other.
# A file belongs to the longest folder that holds it (db/model, db/engine).
# The Reports sheet (sheet/), which drives the collectors and renderers,
# sits above them in a folder of its own.
LEVELS = [
    ["lang"], ["winshim"], ["afx"], ["text"], ["base"], ["dates"], ["db/model"], ["db/engine"], ["ui"],
    ["media"], ["edit", "search"], ["views"], ["exchange", "maint"],
    ["reports"], ["collect"], ["render"], ["sheet"], ["app"],
]
# Folders outside the order: tests and benches sit above every layer, the
# build's own sources (precompiled header) below; neither is a layer.
OUTSIDE = ["tests", "bench", "cmake", "tools", "scripts", "doc"]
# Headers some layers above them still may not include. The report, web and
# program settings getters read the settings store afresh: the sheet's tabs
# and dialogs, which edit the settings, use them; a collector or a renderer
# reads the settings its run took when it started.
BARRED = {"reports/framework/ReportSettings.h": ["collect", "render"],
          "reports/framework/WebSettings.h": ["collect", "render"],
          "ui/ProfileSettings.h": ["collect", "render"]}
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
    return layer_of(rel) is not None or top in OUTSIDE


args = sys.argv[1:]


def option(name):
    if name in args:
        i = args.index(name)
        value = args[i + 1]
        del args[i:i + 2]
        return value
    return None


build = option("--build")
table = option("--bindings")
root = os.path.abspath(args[0] if args else ".")
if build and not table:
    table = os.path.join(root, "tools", "link_bindings.txt")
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
                        if mine[1] in BARRED.get(trel, []):
                            print(f"{rel}:{n}: {mine[1]}/ includes {trel}, which it may not use")
                            bad += 1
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
# Link-time bindings. Each static library of the program belongs to one
# layer; a symbol it leaves undefined that no library of its own layer or
# below defines, but a library above (or the program's bindings object)
# does, is a call upward made at link time. Those are allowed only where the
# table names the function and a header of the calling layer or below
# declares it.
LIBRARIES = {
    "winshim": "winshim", "afx": "afx", "text": "text", "base": "base", "dates": "dates",
    "dbmodel": "db/model", "dbengine": "db/engine", "ui": "ui", "media": "media",
    "edit": "edit", "search": "search", "views": "views", "exchange": "exchange",
    "maint": "maint", "reportsfw": "reports", "reportsrtf": "reports", "collect": "collect",
    "collectweb": "collect", "render": "render", "sheet": "sheet",
    "app": "app", "sample": "app", "appbindings": "app",
}
NM = "x86_64-w64-mingw32-nm"
NM_LINE = re.compile(r"^(?:[0-9a-fA-F]+)?\s+([A-Za-z])\s+(.+)$")


def symbols(paths, flags):
    out = subprocess.run([NM, "-C", "-g"] + flags + paths, capture_output=True, text=True).stdout
    return [(m.group(1), m.group(2)) for m in map(NM_LINE.match, out.splitlines()) if m]


def function_name(symbol):
    """The unqualified function of a demangled symbol: "GetX[abi:cxx11]()" -> "GetX"."""
    head = re.sub(r"\[abi:[^\]]*\]", "", symbol.split("(", 1)[0])
    return head.rsplit("::", 1)[-1].strip()


def library_files(build):
    found = {}
    for dirpath, dirs, files in os.walk(build):
        dirs[:] = [d for d in dirs if d not in ("tests", "bench", "_deps", "lib")]
        for f in files:
            path = os.path.join(dirpath, f)
            if f.startswith("libkyv_") and f.endswith(".a"):
                found.setdefault(f[len("libkyv_"):-2], []).append(path)
            elif f.endswith(".obj") and os.sep + "kyv_appbindings.dir" + os.sep in path:
                found.setdefault("appbindings", []).append(path)
    return found


if build:
    allowed = {}
    with open(table, encoding="utf-8") as fh:
        for line in fh:
            line = line.split("#", 1)[0].strip()
            if line:
                name, header = line.split()
                allowed[name] = header
    libs = library_files(os.path.abspath(build))
    if "app" not in libs or "appbindings" not in libs:
        print(f"{build}: the program's libraries are not built there")
        bad += 1
    level = {}
    for lib in libs:
        if lib not in LIBRARIES:
            print(f"library kyv_{lib}: in no layer of the check")
            bad += 1
            continue
        level[lib] = next(i for i, g in enumerate(LEVELS) if LIBRARIES[lib] in g)
    defined = {}
    for lib in level:
        for kind, sym in symbols(libs[lib], ["--defined-only"]):
            if kind in "TDBRV":
                defined.setdefault(sym, set()).add(lib)
    for lib in sorted(level):
        for kind, sym in set(symbols(libs[lib], ["-u"])):
            owners = defined.get(sym)
            if not owners or any(level[o] <= level[lib] for o in owners):
                continue
            header = allowed.get(function_name(sym))
            declared = layer_of(header) if header else None
            if declared is None or declared[0] > level[lib]:
                print(f"kyv_{lib}: calls {sym}, defined only above its layer "
                      f"({', '.join('kyv_' + o for o in sorted(owners))}), not listed in {os.path.basename(table)}")
                bad += 1
print(f"layer check: {bad} finding(s)")

sys.exit(1 if bad else 0)
