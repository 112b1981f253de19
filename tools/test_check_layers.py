#!/usr/bin/env python3
"""The layer check fails on each kind of fault it looks for: an include
upward (from the resource folder lang/ and from an ordinary layer), a
renderer including the settings getters, a source
in a folder of no layer, and, over a build, a call bound upward at link time
that its table does not list. A clean tree and the full table pass.

Usage: test_check_layers.py ROOT BUILD"""
import os, subprocess, sys, tempfile

root, build = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
check = os.path.join(root, "tools", "check_layers.py")
failures = 0


def run(tree, *extra):
    done = subprocess.run([sys.executable, check, tree, *extra], capture_output=True, text=True)
    return done.returncode, done.stdout


def expect(what, tree, files, wanted, *extra):
    """Writes files into tree, runs the check, and wants exit 1 naming
    wanted (or exit 0 when wanted is None)."""
    global failures
    for rel, text in files.items():
        path = os.path.join(tree, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(text)
    code, out = run(tree, *extra)
    ok = code == 0 if wanted is None else (code == 1 and wanted in out)
    print(f"{'ok  ' if ok else 'FAIL'} {what}")
    if not ok:
        print(out)
        failures += 1
    for rel in files:
        os.remove(os.path.join(tree, rel))


with tempfile.TemporaryDirectory() as tree:
    clean = {"app/Main.h": "#include \"render/Draw.h\"\n#include \"lang/ids/common.h\"\n",
             "render/Draw.h": "#include <windows.h>\n#include \"winshim/Wide.h\"\n",
             "winshim/Wide.h": "#include \"lang/KyvRes.h\"\n",
             "lang/KyvRes.h": "#include <commctrl.h>\n#include \"lang/ids/common.h\"\n",
             "lang/ids/common.h": "#define IDS_X 1\n"}
    expect("a clean tree passes", tree, clean, None)
    expect("lang/ including a layer's header", tree,
           dict(clean, **{"lang/ids/common.h": "#include \"app/Main.h\"\n"}),
           "lang/ids/common.h:1: lang/ includes app/Main.h of app/")
    expect("a low layer including a high one", tree,
           dict(clean, **{"winshim/Wide.h": "#include <render/Draw.h>\n"}),
           "winshim/Wide.h:1: winshim/ includes render/Draw.h of render/")
    expect("a renderer including the settings getters", tree,
           dict(clean, **{"render/Draw.h": "#include \"reports/framework/ReportSettings.h\"\n",
                          "reports/framework/ReportSettings.h": "int GetX();\n"}),
           "render/Draw.h:1: render/ includes reports/framework/ReportSettings.h, which it may not use")
    expect("a source in no layer's folder", tree,
           dict(clean, **{"stray/Thing.cpp": "int x;\n"}), "stray/Thing.cpp: in a folder")

table = os.path.join(root, "tools", "link_bindings.txt")
code, out = run(root, "--build", build)
print(f"{'ok  ' if code == 0 else 'FAIL'} the build with the full bindings table passes")
failures += code != 0
with open(table, encoding="utf-8") as fh:
    lines = fh.readlines()
with tempfile.TemporaryDirectory() as tmp:
    missing = ("GetExchangeTime", "RunReportFontList")
    short = os.path.join(tmp, "bindings.txt")
    with open(short, "w", encoding="utf-8") as fh:
        fh.writelines(l for l in lines if not l.startswith(missing))
    code, out = run(root, "--build", build, "--bindings", short)
    for name in missing:
        ok = code == 1 and f"calls {name}(" in out
        print(f"{'ok  ' if ok else 'FAIL'} a binding of {name} missing from the table")
        failures += not ok
sys.exit(1 if failures else 0)
