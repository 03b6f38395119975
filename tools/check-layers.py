#!/usr/bin/env python3
"""Checks that every #include "..." under src/ points down the layers of docs/architecture.md.

The table there lists the folders of src/ from the bottom layer up. A file may include files of
its own folder and of folders on lower layers; folders on one layer do not include each other.
Any other include is a step upwards or across and is reported; so is a cycle between folders.
Exit status 0 when the tree is clean, 1 otherwise.
"""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
doc = root / "docs" / "architecture.md"
src = root / "src"

rank = {}
row = re.compile(r"^\|\s*(\d+)\s*\|\s*([^|]+?)\s*\|")
for line in doc.read_text(encoding="utf-8").splitlines():
    m = row.match(line)
    if m:
        for folder in re.split(r"[,\s]+", m.group(2).replace("`", "")):
            if folder:
                rank[folder.rstrip("/")] = int(m.group(1))
if not rank:
    sys.exit(f"{doc}: no layer table found")

include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
problems = []
edges = {}
for path in sorted(src.rglob("*")):
    if path.suffix not in (".h", ".cpp") or not path.is_file():
        continue
    rel = path.relative_to(src)
    here = rel.parts[0] if len(rel.parts) > 1 else rel.name  # main.cpp is its own layer
    if here not in rank:
        problems.append(f"src/{rel}: folder '{here}' is not in the layer table")
        continue
    for number, text in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        m = include.match(text)
        if not m:
            continue
        target = m.group(1).split("/")[0] if "/" in m.group(1) else here
        if target == here:
            continue
        if target not in rank:
            problems.append(f"src/{rel}:{number}: '{m.group(1)}' is in no known folder")
            continue
        edges.setdefault(here, set()).add(target)
        if rank[target] > rank[here]:
            problems.append(f"src/{rel}:{number}: {here} (layer {rank[here]}) includes "
                            f"'{m.group(1)}' from {target} (layer {rank[target]}): a step upwards")
        elif rank[target] == rank[here]:
            problems.append(f"src/{rel}:{number}: {here} includes '{m.group(1)}' from {target}, "
                            f"a folder on the same layer {rank[here]}")

# Cycles between folders, reported on their own so that a cycle reads as one.
state = {}
def visit(node, trail):
    state[node] = "open"
    for nxt in sorted(edges.get(node, ())):
        if state.get(nxt) == "open":
            cycle = trail[trail.index(nxt):] + [nxt] if nxt in trail else [node, nxt]
            problems.append("cycle between folders: " + " -> ".join(cycle))
        elif nxt not in state:
            visit(nxt, trail + [nxt])
    state[node] = "done"
for node in sorted(edges):
    if node not in state:
        visit(node, [node])

for p in problems:
    print(p)
print(f"layer check: {'failed, ' + str(len(problems)) + ' finding(s)' if problems else 'passed'}")
sys.exit(1 if problems else 0)
