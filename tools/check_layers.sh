#!/usr/bin/env bash
# Checks that every include goes down the layers, never up:
#   platform < lumo < vela < app; tools/, bench/ and tests/ may include anything, and nothing
#   of the product includes them.
# Inside a layer every file belongs to one of its parts, and a part includes only the parts
# listed for it (PARTS below):
#   platform/: core < graphics, system, runtime < streaming < ui (graphics, system and runtime
#              side by side, none including another);
#   lumo/:     foundation < registry, animation < components (registry and animation side by side);
#   vela/:     foundation < theme < controls < blur < popup < forms. Two ways back, for sources
#              only (headers never take them, so the headers stay in order): foundation's
#              sources reach blur (the Graphics entry to the fast blur), and controls' sources
#              reach popup (a control opens its popup menu).
#   app/:      run, resources < output < cli < safety < report < steps < relocation < wizard, in
#              the order a run meets them; the program's entry and flow, directly in app/, on top.
# Inside app/ no two files include each other, however indirectly: a header and its source are
# one module, and a cycle of modules is reported at each include that is part of it.
# Every text file under platform/, lumo/, vela/ and app/ is read, whatever its extension.
# Both include forms count, `..` and backslashes are resolved, a quoted name is looked up
# beside the including file first and then from the project folder (as the compiler does),
# and symbolic links are followed. An include that does not name its file literally, or a
# quoted one that leaves the project folder, is wrong too.
# Prints each wrong include as file:line and exits 1 when there is one.
# Usage: tools/check_layers.sh [project folder]
#        tools/check_layers.sh --expect-marked FOLDER
#   The second form checks the checker on a fixture tree (tests/layers/): it passes only when
#   the wrong includes found are exactly the lines marked "// wrong".
set -euo pipefail
mode=check
if [ "${1:-}" = --expect-marked ]; then
  mode=expect
  shift
fi
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}

exec python3 - "$mode" "$root" <<'EOF'
import os
import re
import sys

LAYERS = ["platform", "lumo", "vela", "app"]
OUTSIDE = ["tests", "tools", "bench"]  # may include anything; the product includes none of them
# part: (parts it may include, parts only its source files may include)
PARTS = {
    "platform": {
        "core": ("", ""),
        "graphics": ("core", ""),
        "system": ("core", ""),
        "runtime": ("core", ""),
        "streaming": ("core graphics system runtime", ""),
        "ui": ("core graphics system runtime streaming", ""),
    },
    "lumo": {
        "foundation": ("", ""),
        "registry": ("foundation", ""),
        "animation": ("foundation", ""),
        "components": ("foundation registry animation", ""),
    },
    "vela": {
        "foundation": ("", "blur"),
        "theme": ("foundation", ""),
        "controls": ("foundation theme", "popup"),
        "blur": ("foundation theme controls", ""),
        "popup": ("foundation theme controls blur", ""),
        "forms": ("foundation theme controls blur popup", ""),
    },
    "app": {
        "run": ("", ""),
        "resources": ("", ""),
        "output": ("run resources", ""),
        "cli": ("run output", ""),
        "safety": ("run output cli", ""),
        "report": ("run output cli safety", ""),
        "steps": ("run output cli safety report", ""),
        "relocation": ("run output cli safety report steps", ""),
        "wizard": ("run output cli safety report steps relocation", ""),
        "": ("run resources output cli safety report steps relocation wizard", ""),  # entry and flow
    },
}
SOURCE_SUFFIXES = {".c", ".cc", ".cpp", ".cxx", ".c++", ".rc"}
# "#" or its digraph, comments allowed before the directive's name, a line continued by "\".
DIRECTIVE = re.compile(r"^\s*(?:#|%:)\s*(?:/\*.*?\*/\s*)*(include_next|include|import)\b\s*(.*)$")

mode, root = sys.argv[1], os.path.realpath(sys.argv[2])


def project_path(path):
    """The path from the project folder, or None when it lies outside."""
    rel = os.path.relpath(os.path.realpath(path), root)
    return None if rel == ".." or rel.startswith("../") else rel


def where(rel):
    """(layer, part) of a project path; the layer is "" outside the layers."""
    bits = rel.split("/")
    top = bits[0].lower()
    if top not in LAYERS:
        return ("", "")
    part = bits[1].lower() if len(bits) > 2 else ""
    return (top, part)


def landing(name, quoted, including_dir):
    """Where an include lands as a project path; None outside the project."""
    name = name.replace("\\", "/")
    candidates = []
    if quoted:
        candidates.append(os.path.join(including_dir, name))
    candidates.append(os.path.join(root, name))
    for c in candidates:
        if os.path.exists(c):
            return project_path(c)
    return project_path(os.path.normpath(candidates[-1]))


def logical_lines(text):
    """Numbered lines with backslash continuations joined, numbered by their first line."""
    number, pending, start = 0, "", 0
    for line in text.split("\n"):
        number += 1
        if not pending:
            start = number
        if line.endswith("\\"):
            pending += line[:-1]
            continue
        yield start, pending + line
        pending = ""
    if pending:
        yield start, pending


def check_include(rel, text):
    """The reason an include text is wrong in file rel, or None."""
    layer, part = where(rel)
    if layer in PARTS and part not in PARTS[layer]:
        return f"every file of {layer}/ belongs to one of its parts (" + ", ".join(PARTS[layer]) + ")"
    m = re.match(r'^(?:"([^"]*)"|<([^>]*)>)', text)
    if not m:
        return "an include names its file literally, in quotes or angle brackets"
    quoted = m.group(1) is not None
    to = landing(m.group(1) if quoted else m.group(2), quoted, os.path.dirname(os.path.join(root, rel)))
    if to is None:
        return "a quoted include stays inside the project folder" if quoted else None
    top = to.split("/")[0].lower()
    if top in OUTSIDE:
        return f"{layer}/ is product code and includes nothing of {top}/"
    into, into_part = where(to)
    if not into:
        return None
    if LAYERS.index(into) > LAYERS.index(layer):
        return f"{layer}/ lies below {into}/ (" + " < ".join(LAYERS) + ")"
    if into != layer or layer not in PARTS:
        return None
    parts = PARTS[layer]
    if into_part not in parts:
        return f"every file of {layer}/ belongs to one of its parts (" + ", ".join(parts) + ")"
    if into_part == part:
        return None
    allowed, sources_only = (set(s.split()) for s in parts[part])
    if into_part in allowed:
        return None
    if into_part in sources_only and os.path.splitext(rel)[1].lower() in SOURCE_SUFFIXES:
        return None
    if into_part in sources_only:
        return f"only the sources of {layer}/{part} may include {layer}/{into_part}; its headers may not"
    return f"{layer}/{part} may include only " + (", ".join(f"{layer}/{p}" for p in sorted(allowed)) or "itself")


def files():
    for layer in LAYERS:
        for folder, dirs, names in os.walk(os.path.join(root, layer), followlinks=True):
            dirs.sort()
            for name in sorted(names):
                path = os.path.join(folder, name)
                with open(path, "rb") as f:
                    data = f.read()
                if b"\0" in data:
                    continue  # pictures and fonts
                yield os.path.relpath(path, root), data.decode("utf-8", "replace")


ACYCLIC = {"app"}  # layers whose modules never include each other


def module(rel):
    return os.path.splitext(rel)[0]


def cycles(edges):
    """The modules of each cycle in a graph {module: {module: [(file, line)]}}, by Tarjan's walk."""
    index, low, stack, on, out = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in edges.get(v, {}):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = set()
            while True:
                w = stack.pop()
                on.discard(w)
                group.add(w)
                if w == v:
                    break
            if len(group) > 1:
                out.append(group)

    for v in list(edges):
        if v not in index:
            visit(v)
    return out


def report(rel, number, operand, why):
    found.add((rel, number))
    if mode == "check":
        shown = re.match(r'^("[^"]*"|<[^>]*>|\S+)', operand).group(1)
        print(f"{rel}:{number}: includes {shown}: {why}")


found = set()
edges = {}
for rel, text in files():
    for number, line in logical_lines(text):
        m = DIRECTIVE.match(line)
        if not m:
            continue
        operand = m.group(2).strip()
        why = check_include(rel, operand)
        if why:
            report(rel, number, operand, why)
            continue
        layer = where(rel)[0]
        name = re.match(r'^"([^"]*)"', operand)
        if layer not in ACYCLIC or not name:
            continue
        to = landing(name.group(1), True, os.path.dirname(os.path.join(root, rel)))
        if to and where(to)[0] == layer and module(to) != module(rel):
            edges.setdefault(module(rel), {}).setdefault(module(to), []).append((rel, number, operand))
for group in cycles(edges):
    names = ", ".join(sorted(group))
    for source in group:
        for target, places in edges[source].items():
            if target in group:
                for rel, number, operand in places:
                    report(rel, number, operand, f"these include each other: {names}")

if mode == "check":
    if found:
        print("check_layers: wrong includes above", file=sys.stderr)
    sys.exit(1 if found else 0)

marked = {(rel, n) for rel, text in files() for n, line in logical_lines(text) if "// wrong" in line}
for rel, n in sorted(marked - found):
    print(f"check_layers fixture: {rel}:{n} is marked wrong but passed")
for rel, n in sorted(found - marked):
    print(f"check_layers fixture: {rel}:{n} was rejected but is not marked wrong")
if not marked:
    print("check_layers fixture: no line is marked wrong")
sys.exit(0 if marked and marked == found else 1)
EOF
