#!/usr/bin/env python3
"""Names the functions of a bench's processor-time samples (bench/BenchSampler.h).

usage: bench_profile.py PROGRAM.exe SAMPLES.txt [TOP]

Prints the functions where the samples fell, by the function itself
(self) and by the function with everything it called (total), each as a
share of the samples. The program's symbols come from its symbol table
(x86_64-w64-mingw32-nm), demangled.
"""
import bisect
import collections
import subprocess
import sys


def symbols(program):
    out = subprocess.run(["x86_64-w64-mingw32-nm", "-C", "--defined-only", program], capture_output=True,
                         text=True, check=True).stdout
    image_base = None
    table = []
    for line in out.splitlines():
        parts = line.split(" ", 2)
        if len(parts) < 3:
            continue
        address, kind, name = parts
        if name == "__image_base__":
            image_base = int(address, 16)
        if kind.lower() == "t":
            table.append((int(address, 16), name))
    table.sort()
    base = image_base if image_base is not None else 0x140000000
    return [a - base for a, _ in table], [n for _, n in table]


def main():
    program, samples = sys.argv[1], sys.argv[2]
    top = int(sys.argv[3]) if len(sys.argv) > 3 else 30
    starts, names = symbols(program)

    def name(offset):
        i = bisect.bisect_right(starts, offset) - 1
        return names[i] if i >= 0 else "?"

    own, total = collections.Counter(), collections.Counter()
    count = 0
    for line in open(samples):
        if line.startswith("#") or not line.strip():
            continue
        count += 1
        # A caller's frame is its return address: the call lies just before it.
        frames = [name(int(x, 16) - (1 if i else 0)) for i, x in enumerate(line.split())]
        if frames:
            own[frames[0]] += 1
        for f in set(frames):
            total[f] += 1
    if not count:
        print("no samples")
        return
    for title, counter in (("self", own), ("total (with callees)", total)):
        print(f"== {title}, {count} samples")
        for f, n in counter.most_common(top):
            print(f"{100.0 * n / count:6.1f} %  {f[:150]}")


if __name__ == "__main__":
    main()
