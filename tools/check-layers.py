#!/usr/bin/env python3
"""Checks that every #include "..." under src/ points down the layers of docs/architecture.md,
and that no file of the core library includes a widget header.

The table there lists the folders of src/ from the bottom layer up. A file may include files of
its own folder and of folders on lower layers; folders on one layer do not include each other.
Any other include is a step upwards or across and is reported; so is a cycle between folders.

The files of korvel_core (listed for it in src/*/CMakeLists.txt) must build without Qt Widgets:
one that includes a Qt Widgets header (<QWidget>, <QtWidgets/...>) or a header of korvel_gui
is reported, so the split breaks here and not first in a headless build.

    tools/check-layers.py [--root DIR]     (DIR: a tree with docs/ and src/; default this one)

Exit status 0 when the tree is clean, 1 otherwise.
"""
import argparse
import glob
import os
import pathlib
import re
import sys

parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
parser.add_argument("--root", type=pathlib.Path,
                    default=pathlib.Path(__file__).resolve().parent.parent)
root = parser.parse_args().root.resolve()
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

# Which files go into which library, as the folders' CMakeLists.txt list them.
library_of = {}
sources = re.compile(r"target_sources\(\s*(korvel_core|korvel_gui)\s+(?:PRIVATE|PUBLIC)\s+([^)]*)\)")
for lists in sorted(src.glob("*/CMakeLists.txt")):
    text = re.sub(r"#[^\n]*", "", lists.read_text(encoding="utf-8"))
    for m in sources.finditer(text):
        for name in m.group(2).split():
            library_of[(lists.parent / name).relative_to(src).as_posix()] = m.group(1)
if not any(lib == "korvel_core" for lib in library_of.values()):
    sys.exit(f"{src}: no file of korvel_core found in */CMakeLists.txt")

# The Qt Widgets headers by name (and Qt Print Support's, which needs Widgets): those of the
# installed Qt where one is found, and the common ones in any case, so that the check means the
# same on a machine without Qt. QAction, QShortcut and the undo stack are Qt Gui in Qt 6.
widget_headers = {"QtWidgets", "QtPrintSupport", "QAbstractButton", "QAbstractItemView",
                  "QApplication", "QPrinter", "QPrintDialog", "QPageSetupDialog", "QBoxLayout", "QCheckBox", "QComboBox", "QDialog",
                  "QDialogButtonBox", "QFileDialog", "QFormLayout", "QFrame", "QGridLayout",
                  "QGroupBox", "QHBoxLayout", "QHeaderView", "QLabel", "QLayout", "QLineEdit",
                  "QListView", "QListWidget", "QMainWindow", "QMenu", "QMenuBar", "QMessageBox",
                  "QPlainTextEdit", "QProgressBar", "QPushButton", "QRadioButton",
                  "QScrollArea", "QSpinBox", "QSplitter", "QStackedWidget", "QStatusBar",
                  "QStyle", "QStyledItemDelegate", "QTabWidget", "QTableView", "QTableWidget",
                  "QTextEdit", "QToolBar", "QToolButton", "QTreeView", "QTreeWidget",
                  "QVBoxLayout", "QWidget"}
qt_dirs = [os.environ.get("QT_INCLUDE_DIR", "")] + glob.glob("/usr/include/*/qt6") + \
    glob.glob("/usr/include/qt6")
for qt in qt_dirs:
    if qt and os.path.isdir(os.path.join(qt, "QtWidgets")):
        for module in ("QtWidgets", "QtPrintSupport"):
            if os.path.isdir(os.path.join(qt, module)):
                widget_headers.update(n for n in os.listdir(os.path.join(qt, module))
                                      if n.startswith("Q") and "." not in n)
        break

include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
angle_include = re.compile(r"^\s*#\s*include\s+<([^>]+)>")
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
    in_core = library_of.get(rel.as_posix()) == "korvel_core"
    for number, text in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if in_core:
            a = angle_include.match(text)
            if a and (a.group(1).split("/")[0] in ("QtWidgets", "QtPrintSupport",
                                                   "QtWebEngineWidgets")
                      or a.group(1) in widget_headers):
                problems.append(f"src/{rel}:{number}: a file of korvel_core includes the widget "
                                f"header <{a.group(1)}>")
        m = include.match(text)
        if not m:
            continue
        if in_core:
            target_file = m.group(1) if "/" in m.group(1) else f"{here}/{m.group(1)}"
            if library_of.get(target_file) == "korvel_gui":
                problems.append(f"src/{rel}:{number}: a file of korvel_core includes "
                                f"'{m.group(1)}' of korvel_gui")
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
