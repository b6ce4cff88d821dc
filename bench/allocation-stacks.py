#!/usr/bin/env python3
"""The call stacks that allocate more often in one traced run than in another.

The allocation counter writes the stack of each of our allocations when run
with ALLOCATION_TRACE=FILE (AllocationCounter.cpp); two runs that differ only
in their last frames (bench/desktop-allocations.sh with TRACE=1) differ by what
those frames allocate. Prints each stack whose count differs, named by
addr2line, most allocations first.

    bench/allocation-stacks.py SHORTER.trace LONGER.trace
"""
import collections
import subprocess
import sys

DEPTH = 10  # callers that tell one stack from another


def stacks(path):
    counts = collections.Counter()
    frames = []
    with open(path, errors="replace") as trace:
        for line in trace:
            line = line.rstrip("\n")
            if line == "--":
                counts[tuple(frames[:DEPTH])] += 1
                frames = []
            else:
                frames.append(line)
    return counts


def namer():
    names = {}

    def name(frame):
        if frame not in names:
            module, _, offset = frame.rpartition("+")
            found = subprocess.run(
                ["addr2line", "-f", "-C", "-e", module, offset], capture_output=True, text=True, check=False
            ).stdout.split("\n")[0]
            names[frame] = f"{module.rsplit('/', 1)[-1]}: {found if found and found != '??' else offset}"
        return names[frame]

    return name


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    shorter, longer = stacks(sys.argv[1]), stacks(sys.argv[2])
    name = namer()
    differing = [(longer[s] - shorter[s], s) for s in set(shorter) | set(longer) if longer[s] != shorter[s]]
    print(f"{sum(d for d, _ in differing)} allocations more in {sys.argv[2]}, by call stack:")
    for difference, stack in sorted(differing, key=lambda d: -d[0]):
        print(f"{difference:+d} ({shorter[stack]} -> {longer[stack]})")
        for frame in stack:
            print(f"    {name(frame)[:150]}")


if __name__ == "__main__":
    main()
