#!/usr/bin/env python3
"""Runs tools/folder_check.py over a copy of the tree's C++ files: the copy passes as it stands,
and each forbidden include, added alone to a file of the copy, fails naming that file, its line
and the rule; each allowed one added alone still passes. Includes that close a circle between
units of a folder fail unless the circle is an allowed one."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from unittest import mock

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tools"))
import folder_check  # noqa: E402

PROGRAM_TOPS = ("keyboard/", "mouse/", "sim/")
CROSS = "nothing crosses between keyboard/ and mouse/"

# (folder of the file that gets the include, the include, a part of the rule the check names).
# A folder with no C++ file gets a new one. "{first_header:<folder>}" is the first header there.
FORBIDDEN = [
    ("keyboard/app", '"mouse/device/products.h"', CROSS),
    ("mouse/ui", '"keyboard/platform/system/format.h"', CROSS),
    ("keyboard/controls", '"keyboard/device/key_codes.h"',
     "keyboard/controls may include keyboard/program, keyboard/platform"),
    ("keyboard/device", '"keyboard/app/key_table.h"',
     "keyboard/device may include keyboard/program, keyboard/platform/hid, "
     "keyboard/platform/system; of keyboard/platform/window only"),
    ("keyboard/device", '"../controls/{first_header:keyboard/controls}"',
     "keyboard/device may include"),
    ("keyboard/device", "<keyboard/app/key_table.h>", "keyboard/device may include"),
    ("keyboard/device", '"keyboard/platform/window/window.h"',
     "of keyboard/platform/window only window_types.h, window_constants.h, message_box.h, "
     "device_port.h"),
    ("keyboard/device", "<QString>", "keyboard/device includes no Qt header"),
    ("keyboard/app", "<QtWidgets/QDialog>", "keyboard/app includes no Qt header"),
    ("keyboard/app", "<qstring.h>", "keyboard/app includes no Qt header"),
    ("keyboard/controls", "<QtCore/qglobal.h>", "keyboard/controls includes no Qt header"),
    ("keyboard/program", '"keyboard/device/key_codes.h"',
     "keyboard/program may include keyboard/platform/system, keyboard/platform/window"),
    ("keyboard/program", '"keyboard/platform/hid/hid.h"', "keyboard/program may include"),
    ("keyboard/platform/system", '"keyboard/platform/window/window_types.h"',
     "keyboard/platform/system may include only its own folder"),
    ("keyboard/platform/window", '"keyboard/platform/hid/hid.h"',
     "keyboard/platform/window may include only its own folder"),
    ("keyboard/platform/hid", '"keyboard/platform/hid/linux/hidraw_backend.h"',
     "keyboard/platform/hid may include only its own folder"),
    ("keyboard/platform/hid", '"keyboard/program/program_state.h"',
     "keyboard/platform/hid may include only its own folder"),
    ("keyboard/platform/hid/linux", '"keyboard/platform/system/files.h"',
     "keyboard/platform/hid/linux may include keyboard/platform/hid"),
    ("mouse/device", "<QWidget>", "mouse/device uses Qt Core and Gui only"),
    ("mouse/platform", "<QtWidgets/QMenu>", "mouse/platform uses Qt Core and Gui only"),
    ("mouse/device", "<qwidget.h>", "mouse/device uses Qt Core and Gui only"),
    ("mouse/device", '"mouse/widgets/vel_label.h"', "mouse/device may include mouse/platform"),
    ("mouse/platform", '"mouse/device/products.h"',
     "mouse/platform may include only its own folder"),
    ("mouse/widgets", '"mouse/ui/languages.h"',
     "mouse/widgets may include mouse/device, mouse/platform"),
    ("mouse/widgets", '"mouse/editors/recoil_editor.h"', "mouse/widgets may include"),
    ("mouse/editors", '"mouse/ui/languages.h"',
     "mouse/editors may include mouse/widgets, mouse/device, mouse/platform"),
    ("sim/keyboard", '"keyboard/device/command_report.h"',
     "sim/keyboard may include keyboard/platform/hid"),
    ("sim/keyboard", '"keyboard/platform/hid/linux/hidraw_backend.h"',
     "sim/keyboard may include keyboard/platform/hid"),
    ("sim/mouse", '"mouse/device/feature_report.h"', "sim/mouse may include only its own folder"),
    ("sim/keyboard/klavion_sim", '"mouse/ui/program_entry.h"', CROSS),
    ("tests/keyboard/device", '"mouse/device/products.h"', CROSS),
    ("tests/mouse/ui", '"sim/keyboard/sim_keyboard.h"', CROSS),
    ("tests/support/mouse", '"tests/support/keyboard/{first_header:tests/support/keyboard}"',
     CROSS),
    ("tests/support", '"mouse/platform/key_synth.h"',
     "tests/support serves both programs' tests and includes neither program"),
    ("tools/generators", '"mouse/device/products.h"', CROSS),
    ("keyboard/lighting", '"keyboard/device/key_codes.h"',
     "folder keyboard/lighting is not in the include table"),
]

ALLOWED = [
    ("keyboard/app", '"keyboard/platform/hid/linux/hidraw_backend.h"'),
    ("keyboard/device", '"keyboard/platform/window/message_box.h"'),
    ("keyboard/device", '"keyboard/platform/hid/hid_descriptor.h"'),
    ("keyboard/controls", "<string>"),
    ("keyboard/platform/hid/linux", '"keyboard/platform/hid/hid.h"'),
    ("mouse/ui", '"mouse/editors/recoil_editor.h"'),
    ("mouse/device", "<QColor>"),
    ("mouse/device", "<qcolor.h>"),
    ("keyboard/device", "<quadmath.h>"),  # lower case and q, but no Qt module has it
    ("mouse/widgets", "<QWidget>"),
    ("sim/mouse/murion_sim", '"mouse/ui/program_entry.h"'),
    ("tests/keyboard/app", '"sim/keyboard/sim_keyboard.h"'),
    ("tests/keyboard/app", '"keyboard/platform/window/window_qt.h"'),
    ("tests/mouse/widgets", '"tests/support/mouse/window_doubles.h"'),
]


def cpp_files(root, folder):
    path = os.path.join(root, folder)
    if not os.path.isdir(path):
        return []
    return sorted(f for f in os.listdir(path) if f.endswith(folder_check.CPP_SUFFIXES))


class FolderCheckTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory(prefix="folder_check_test.")
        cls.root = cls.temp.name
        for top in folder_check.TOP_FOLDERS:
            for folder, _, files in os.walk(os.path.join(SOURCE, top)):
                rel = os.path.relpath(folder, SOURCE)
                for name in files:
                    if name.endswith(folder_check.CPP_SUFFIXES):
                        os.makedirs(os.path.join(cls.root, rel), exist_ok=True)
                        shutil.copy(os.path.join(folder, name), os.path.join(cls.root, rel))

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    def failures(self, path=None):
        """The failures of the whole copy, or of one file of it."""
        checker = folder_check.Checker(self.root)
        if path:
            checker.check_file(path)
        else:
            checker.run()
        return checker.failures

    def with_include(self, folder, include):
        """Adds the include as the last line of a file of <folder> (a new file where the folder
        has none) and returns that file's path and the include's line; the test restores it."""
        if "{first_header:" in include:
            start = include.index("{first_header:")
            end = include.index("}", start)
            header_folder = include[start + len("{first_header:"):end]
            headers = [f for f in cpp_files(self.root, header_folder) if f.endswith(".h")]
            self.assertTrue(headers, f"no header in {header_folder}")
            include = include[:start] + headers[0] + include[end + 1:]
        names = cpp_files(self.root, folder)
        if folder.startswith("tools/"):
            # A file of the keyboard's generators.
            names = [n for n in names if n.startswith("klavion_")]
        path = f"{folder}/{names[0] if names else 'added_by_test.cpp'}"
        return path, self.add_include(path, include), include

    def add_include(self, path, include):
        """Adds the include as the last line of the file (a new one where there is none) and
        returns its line; the test restores the file."""
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        if os.path.exists(full):
            with open(full, encoding="utf-8") as source:
                original = source.read()
            self.addCleanup(self.restore, full, original)
        else:
            original = ""
            self.addCleanup(os.remove, full)
        if original and not original.endswith("\n"):
            original += "\n"
        with open(full, "w", encoding="utf-8") as source:
            source.write(f"{original}#include {include}\n")
        return original.count("\n") + 1

    @staticmethod
    def restore(full, text):
        with open(full, "w", encoding="utf-8") as source:
            source.write(text)

    def test_the_tree_passes(self):
        self.assertEqual(self.failures(), [])

    def test_each_forbidden_include_fails_naming_file_line_and_rule(self):
        for folder, include, rule in FORBIDDEN:
            with self.subTest(folder=folder, include=include):
                path, line, include = self.with_include(folder, include)
                failures = self.failures(path)
                self.doCleanups()
                self.assertEqual(len(failures), 1, failures)
                if folder in folder_check.FOLDERS or not folder.startswith(PROGRAM_TOPS):
                    where = f"{path}:{line}: #include {include}: "
                else:
                    where = f"{path}:1: "  # the file as a whole
                self.assertTrue(failures[0].startswith(where), failures[0])
                self.assertIn(rule, failures[0])

    def test_allowed_includes_pass(self):
        for folder, include in ALLOWED:
            with self.subTest(folder=folder, include=include):
                path, _, _ = self.with_include(folder, include)
                failures = self.failures(path)
                self.doCleanups()
                self.assertEqual(failures, [])

    def test_an_include_closing_a_circle_of_units_fails_naming_its_line(self):
        # kelvrin_dlg_lighting.cpp, of the unit kelvrin_dlg, includes profile_select.h.
        path = "keyboard/app/profile_select.cpp"
        line = self.add_include(path, '"keyboard/app/kelvrin_dlg.h"')
        failures = self.failures()
        self.assertTrue(failures)
        circle = "units of keyboard/app include each other in a circle: "
        for failure in failures:
            self.assertIn(circle, failure)
        planted = f'{path}:{line}: #include "keyboard/app/kelvrin_dlg.h": {circle}profile_select'
        named = [f for f in failures if f.startswith(planted)]
        self.assertEqual(len(named), 1, failures)
        self.assertIn("-> kelvrin_dlg ->", named[0])
        self.assertTrue(named[0].split(" (then ")[0].endswith("-> profile_select"), named[0])
        self.assertIn("keyboard/app/kelvrin_dlg_lighting.cpp:", named[0])

    def test_units_are_a_header_its_cpp_and_its_prefixed_cpps(self):
        # added_a.h includes added_b.h; the file in the second column includes added_a.h.
        cases = [
            ("keyboard/device/added_b.h", True),
            ("keyboard/device/added_b.cpp", True),
            ("keyboard/device/added_b_part.cpp", True),
            ("keyboard/device/added_b_part_more.cpp", True),
            ("keyboard/device/added_bx.cpp", False),  # no "_" after the header's stem
            ("keyboard/device/added.cpp", False),
            ("keyboard/device/added_b_part.h", False),  # a header is a unit of its own
            ("keyboard/app/added_b.cpp", False),  # a unit of another folder
        ]
        for path, circle in cases:
            with self.subTest(path=path):
                first = self.add_include("keyboard/device/added_a.h", '"added_b.h"')
                self.add_include("keyboard/device/added_b.h", "<cstdint>")
                back = self.add_include(path, '"keyboard/device/added_a.h"')
                failures = self.failures()
                self.doCleanups()
                if not circle:
                    self.assertEqual(failures, [])
                    continue
                self.assertEqual(sorted(failures), sorted([
                    f'keyboard/device/added_a.h:{first}: #include "added_b.h": units of '
                    f"keyboard/device include each other in a circle: added_a -> added_b -> "
                    f"added_a (then {path}:{back}; a unit is a header, its .cpp and its "
                    f"<header>_*.cpp)",
                    f'{path}:{back}: #include "keyboard/device/added_a.h": units of '
                    f"keyboard/device include each other in a circle: added_b -> added_a -> "
                    f"added_b (then keyboard/device/added_a.h:{first}; a unit is a header, its "
                    f".cpp and its <header>_*.cpp)",
                ]))

    def test_a_unit_joining_an_allowed_circle_fails(self):
        # window, window_qt and message may include each other; help.cpp includes message.h
        # and window_qt.h. Each include of the circles help takes part in fails.
        path = "keyboard/platform/window/window.cpp"
        line = self.add_include(path, '"keyboard/platform/window/help.h"')
        help_path = "keyboard/platform/window/help.cpp"
        with open(os.path.join(self.root, help_path)) as f:
            help_lines = f.read().splitlines()
        help_includes = []
        for header in ("message.h", "window_qt.h"):
            number = help_lines.index('#include "keyboard/platform/window/' + header + '"') + 1
            help_includes.append(f"{help_path}:{number}")
        failures = self.failures()
        for failure in failures:
            self.assertIn("units of keyboard/platform/window include each other in a circle: ",
                          failure)
        self.assertEqual(sorted(f.split(": #include")[0] for f in failures),
                         sorted(help_includes + [f"{path}:{line}"]))

    def test_an_allowed_circle_that_is_gone_fails(self):
        gone = ("keyboard/device", ("device_monitor", "device_thread_context"))
        with mock.patch.dict(folder_check.ALLOWED_CIRCLES, {gone: "test"}):
            failures = self.failures()
        self.assertEqual(failures, [
            "tools/folder_check.py:1: the allowed circle of keyboard/device between "
            "device_monitor, device_thread_context is gone (drop it from ALLOWED_CIRCLES)"])

    def test_the_command_fails_and_lists_the_include(self):
        path, line, include = self.with_include("mouse/device", "<QWidget>")
        run = subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "folder_check.py"),
                              "--root", self.root], capture_output=True, text=True)
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertIn(f"{path}:{line}: #include <QWidget>: mouse/device uses Qt Core and Gui only",
                      run.stderr)
        self.doCleanups()
        run = subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "folder_check.py"),
                              "--root", self.root], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("folder check: clean", run.stdout)


if __name__ == "__main__":
    unittest.main()
