#!/usr/bin/env python3
"""Compiles every source of the program's layers once on its own, outside the unity
batches and without the precompiled header, to find a source that leans on
another source of its batch, or on the precompiled header, for an include.

    check_includes.py <build folder> [regex]

The compile commands are the build's own (ninja -t compdb): a batch's
command serves each source the batch includes, with the precompiled header
replaced by the wide-API mapping alone (as KYV_PRECOMPILED_HEADERS=OFF
builds) and -fsyntax-only in place of an object file. A regex limits the
sources checked (matched against the path from the project's root).
Prints each source that does not compile with the compiler's first errors,
and the time taken; exit status 1 when any failed.
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
COMPILER = re.compile(r"(g\+\+|gcc)(-posix)?$")
SOURCE = re.compile(r'^\s*#\s*include\s+"([^"]+\.(?:c|cpp|cxx))"')


def commands(build):
    out = subprocess.run(["ninja", "-C", build, "-t", "compdb"], capture_output=True, check=True).stdout
    return json.loads(out)


def own_source(path):
    """A source of one of the program's layers (tests and benches are
    compiled one by one already)."""
    rel = os.path.relpath(path, ROOT).replace(os.sep, "/")
    return rel.endswith((".cpp", ".c")) and not rel.startswith(("..", "build", "tests/", "bench/"))


def alone(command, source):
    """The batch's command made to check one source on its own."""
    args = shlex.split(command)
    # What comes before the compiler (cmake -E env, ccache) stays: the
    # checks of sources left unchanged come from the compiler cache.
    first = [i for i, a in enumerate(args) if COMPILER.search(os.path.basename(a))][0]
    out, skip, pch = args[:first + 1], 0, False
    for i, a in enumerate(args[first + 1:], first + 1):
        if skip:
            skip -= 1
            continue
        if a in ("-o", "-MF", "-MT"):
            skip = 1
            continue
        if a == "-include" and i + 1 < len(args) and "cmake_pch" in args[i + 1]:
            skip, pch = 1, True
            continue
        if a.startswith("-include") and "cmake_pch" in a:
            pch = True
            continue
        if a in ("-c", "-MD", "-Winvalid-pch", "-fpch-preprocess") or a.startswith(("-O", "-g")) or a.endswith((".cxx", ".cpp", ".c")) and not a.startswith("-"):
            continue
        out.append(a)
    if pch and source.endswith(".cpp"):
        out += ["-include", os.path.join(ROOT, "winshim", "WideApi.h")]
    return out + ["-fsyntax-only", "-c", source]


def jobs(build, pattern):
    seen = {}
    for entry in commands(build):
        path = os.path.join(entry["directory"], entry["file"])
        if not os.path.exists(path) or not any(COMPILER.search(os.path.basename(a))
                                               for a in shlex.split(entry["command"])):
            continue
        if os.path.basename(os.path.dirname(path)) == "Unity":
            with open(path, encoding="utf-8", errors="replace") as f:
                sources = [m.group(1) for m in map(SOURCE.match, f) if m]
        else:
            sources = [path]
        for s in sources:
            s = os.path.normpath(s)
            if own_source(s) and s not in seen and (not pattern or re.search(pattern, os.path.relpath(s, ROOT))):
                seen[s] = alone(entry["command"], s)
    return seen


def check(args):
    r = subprocess.run(args, capture_output=True, cwd=ROOT)
    return r.returncode, r.stderr.decode("utf-8", "replace")


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    build = os.path.abspath(argv[1])
    pattern = argv[2] if len(argv) > 2 else ""
    start = time.time()
    todo = jobs(build, pattern)
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 4) as pool:
        for source, (rc, err) in zip(todo, pool.map(check, todo.values())):
            if rc:
                failed += 1
                errors = [l for l in err.splitlines() if "error" in l][:5]
                print("%s: does not compile on its own\n  %s" % (os.path.relpath(source, ROOT), "\n  ".join(errors)))
    print("include check: %d sources, %d failed, %.0f s" % (len(todo), failed, time.time() - start))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
