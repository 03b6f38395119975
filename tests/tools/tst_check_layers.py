#!/usr/bin/env python3
"""tools/check-layers.py on small fixture trees: what it must refuse and what it must let pass."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

script = pathlib.Path(__file__).resolve().parents[2] / "tools" / "check-layers.py"

architecture = """# Architecture

| Layer | Folders | What may be reached from here |
|---|---|---|
| 0 | common | Qt only |
| 1 | ui | common |
| 2 | entry | ui, common |
"""

# Each folder: one logic file in korvel_core and one window in korvel_gui.
lists = {
    "common": "target_sources(korvel_core PRIVATE\n    Text.cpp Text.h)\n",
    "ui": ("target_sources(korvel_core PRIVATE\n    Look.cpp Look.h)\n\n"
           "if(TARGET korvel_gui)\n    target_sources(korvel_gui PRIVATE\n"
           "        # the message boxes every window shows\n"
           "        MessageBoxes.cpp MessageBoxes.h)\nendif()\n"),
    "entry": ("target_sources(korvel_core PRIVATE\n    EntryRules.cpp EntryRules.h)\n"
              "if(TARGET korvel_gui)\n    target_sources(korvel_gui PRIVATE\n"
              "        EntryDialog.cpp EntryDialog.h)\nendif()\n"),
}

clean = {
    "common/Text.h": "#pragma once\n#include <QString>\n",
    "common/Text.cpp": '#include "Text.h"\n',
    "ui/Look.h": "#pragma once\n#include <QColor>\n#include <QAction>\n",
    "ui/Look.cpp": '#include "Look.h"\n#include "common/Text.h"\n#include <QShortcut>\n',
    "ui/MessageBoxes.h": "#pragma once\n#include <QMessageBox>\n",
    "ui/MessageBoxes.cpp": '#include "MessageBoxes.h"\n#include <QtWidgets/QApplication>\n',
    "entry/EntryRules.h": '#pragma once\n#include "ui/Look.h"\n',
    "entry/EntryRules.cpp": '#include "EntryRules.h"\n#include <QtCore/QDate>\n',
    "entry/EntryDialog.h": '#pragma once\n#include <QDialog>\n#include "ui/MessageBoxes.h"\n',
    "entry/EntryDialog.cpp": '#include "EntryDialog.h"\n#include "EntryRules.h"\n',
}


def run_check(changes):
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        (root / "docs").mkdir()
        (root / "docs" / "architecture.md").write_text(architecture, encoding="utf-8")
        for folder, text in lists.items():
            (root / "src" / folder).mkdir(parents=True)
            (root / "src" / folder / "CMakeLists.txt").write_text(text, encoding="utf-8")
        for name, text in {**clean, **changes}.items():
            (root / "src" / name).write_text(text, encoding="utf-8")
        done = subprocess.run([sys.executable, str(script), "--root", str(root)],
                              capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckLayers(unittest.TestCase):
    def test_clean_tree_passes(self):
        # widget headers in gui files, Qt Gui's QAction and QShortcut in core files
        code, out = run_check({})
        self.assertEqual(code, 0, out)
        self.assertIn("layer check: passed", out)

    def test_core_file_with_widget_include_fails(self):
        cases = {
            "Qt class header": ("common/Text.cpp", '#include "Text.h"\n#include <QWidget>\n',
                                "src/common/Text.cpp:2: a file of korvel_core includes the "
                                "widget header <QWidget>"),
            "Qt module path": ("entry/EntryRules.h",
                               "#pragma once\n#  include <QtWidgets/QLabel>\n",
                               "src/entry/EntryRules.h:2: a file of korvel_core includes the "
                               "widget header <QtWidgets/QLabel>"),
            "whole module": ("ui/Look.cpp", "#include <QtWidgets>\n",
                             "<QtWidgets>"),
            "print support": ("ui/Look.h", "#pragma once\n#include <QPrinter>\n",
                              "<QPrinter>"),
            "gui header of its own folder": (
                "entry/EntryRules.cpp", '#include "EntryRules.h"\n#include "EntryDialog.h"\n',
                "src/entry/EntryRules.cpp:2: a file of korvel_core includes 'EntryDialog.h' "
                "of korvel_gui"),
            "gui header of a lower layer": (
                "entry/EntryRules.h", '#pragma once\n#include "ui/MessageBoxes.h"\n',
                "includes 'ui/MessageBoxes.h' of korvel_gui"),
        }
        for name, (path, text, expected) in cases.items():
            with self.subTest(name):
                code, out = run_check({path: text})
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)

    def test_step_upwards_fails(self):
        code, out = run_check({"common/Text.cpp": '#include "Text.h"\n#include "ui/Look.h"\n'})
        self.assertEqual(code, 1, out)
        self.assertIn("a step upwards", out)


if __name__ == "__main__":
    unittest.main()
