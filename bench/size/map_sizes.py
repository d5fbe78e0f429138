#!/usr/bin/env python3
"""Where the bytes of an executable are, from its GNU ld map: the size of every input section
summed per library (or object) and per member, largest first.
Usage: map_sizes.py MAP [TOP]   e.g. build/win/app/uninstaller.map 40"""
import re
import sys
from collections import Counter

# An input section: " .text  0x0000000140001000  0x1f0 path/lib.a(member.o)", the name on a
# line of its own when it is long.
SECTION = re.compile(r"^ (\.\S+)?\s+0x[0-9a-f]+\s+0x([0-9a-f]+)\s+(\S.*)$")
# Sections that end up in the file (debug sections are stripped, .bss takes no bytes).
KEPT = re.compile(r"^\.(text|rdata|data|pdata|xdata|idata|rsrc|reloc|tls|CRT|ctors|dtors)")


def sizes(path):
    libraries, members = Counter(), Counter()
    pending = None
    in_memory_map = False
    for line in open(path, errors="replace"):
        if line.startswith("Linker script and memory map"):
            in_memory_map = True
            continue
        if not in_memory_map:
            continue
        name_only = re.match(r"^ (\.\S+)\s*$", line)
        if name_only:
            pending = name_only.group(1)
            continue
        m = SECTION.match(line)
        if not m:
            pending = None
            continue
        section = m.group(1) or pending
        pending = None
        if not section or not KEPT.match(section):
            continue
        size, source = int(m.group(2), 16), m.group(3).strip()
        if " " in source or source.startswith("*"):
            continue
        library = re.sub(r"\(.*\)$", "", source).rsplit("/", 1)[-1]
        libraries[library] += size
        members[source.rsplit("/", 1)[-1]] += size
    return libraries, members


def main():
    path = sys.argv[1]
    top = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    libraries, members = sizes(path)
    print(f"total of the input sections: {sum(libraries.values()):,} bytes")
    print("by library or object:")
    for name, size in libraries.most_common(top):
        print(f"  {size:>10,}  {name}")
    print("by member:")
    for name, size in members.most_common(top):
        print(f"  {size:>10,}  {name}")


if __name__ == "__main__":
    main()
