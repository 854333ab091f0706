#!/usr/bin/env python3
"""folder_check.py [--root <repository>]: fails, naming the file, the line and the rule, when a
C++ file of keyboard/, mouse/, sim/, tests/ or tools/ includes a header its folder may not include.

Every library's include root is the repository root, so the compiler alone would accept any
include of the tree; this check holds each "..." include (and each <...> include of a repository
path) to the table below. It also keeps Qt out of the keyboard program above its platform layer
and Qt Widgets out of the mouse program's device and platform layers. A new folder joins the
table before it gets code.
"""

import argparse
import functools
import os
import re
import subprocess
import sys

CPP_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp", ".cxx")
TOP_FOLDERS = ("keyboard", "mouse", "sim", "tests", "tools")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')

KB_PLATFORM = ["keyboard/platform/**"]
MS = "mouse/"

# Which folder may include which. "X" is the folder X itself, "X/**" X and its subfolders. A file
# may always include the headers of its own folder.
FOLDERS = {
    "keyboard/app": ["keyboard/controls", "keyboard/device", "keyboard/program"] + KB_PLATFORM,
    "keyboard/controls": ["keyboard/program"] + KB_PLATFORM,
    "keyboard/device": ["keyboard/program", "keyboard/platform/hid/**",
                        "keyboard/platform/system"],
    "keyboard/program": ["keyboard/platform/system", "keyboard/platform/window"],
    "keyboard/platform/hid": [],
    "keyboard/platform/hid/linux": ["keyboard/platform/hid"],
    "keyboard/platform/system": [],
    "keyboard/platform/window": [],
    "mouse/ui": ["mouse/editors", "mouse/widgets", "mouse/device", "mouse/platform"],
    "mouse/editors": ["mouse/widgets", "mouse/device", "mouse/platform"],
    "mouse/widgets": ["mouse/device", "mouse/platform"],
    "mouse/device": ["mouse/platform"],
    "mouse/platform": [],
    "sim/keyboard": ["keyboard/platform/hid"],
    "sim/mouse": [],
    # The programs over the simulators: the whole program of their side and its simulator.
    "sim/keyboard/klavion_sim": ["sim/keyboard", "keyboard/**"],
    "sim/mouse/murion_sim": ["sim/mouse", "mouse/**"],
    # The simulated mouse as a preloadable stand-in for the HID library: the simulator alone.
    "sim/mouse/hid_stand_in": ["sim/mouse"],
}

# The few window headers (types, constants, the message box, the device port) that the
# keyboard's device layer may include from platform/window.
FILE_EXCEPTIONS = {
    "keyboard/device": [
        "keyboard/platform/window/window_types.h",
        "keyboard/platform/window/window_constants.h",
        "keyboard/platform/window/message_box.h",
        "keyboard/platform/window/device_port.h",
    ],
}

# Folders above the keyboard's platform layer include no Qt header; the mouse's device and
# platform layers use Qt Core and Gui only.
NO_QT = ("keyboard/app", "keyboard/controls", "keyboard/device", "keyboard/program")
NO_QT_WIDGETS = ("mouse/device", "mouse/platform")

KEYBOARD_SIDE = ("keyboard/**", "sim/keyboard/**", "tests/keyboard/**", "tests/sim/keyboard/**",
                 "tests/support/keyboard/**")
MOUSE_SIDE = ("mouse/**", "sim/mouse/**", "tests/mouse/**", "tests/sim/mouse/**",
              "tests/support/mouse/**")
SIDE_NAMES = {"keyboard": "the keyboard's", "mouse": "the mouse's"}
# Test helpers of both programs: they include neither program (a helper of one program lives in
# tests/support/keyboard or tests/support/mouse).
SHARED = "tests/support"


def matches(folder, pattern):
    if pattern.endswith("/**"):
        base = pattern[:-3]
        return folder == base or folder.startswith(base + "/")
    return folder == pattern


def side_of(path):
    """The program a file belongs to, or None. A tool (or its test) named klavion_* serves the
    keyboard, murion_* the mouse."""
    folder = os.path.dirname(path)
    if matches(folder, "tools/**") or matches(folder, "tests/tools/**"):
        name = os.path.basename(path)
        if name.startswith("klavion_"):
            return "keyboard"
        if name.startswith("murion_"):
            return "mouse"
        return None
    if any(matches(folder, p) for p in KEYBOARD_SIDE):
        return "keyboard"
    if any(matches(folder, p) for p in MOUSE_SIDE):
        return "mouse"
    return None


@functools.cache
def qt_widgets_headers():
    try:
        base = subprocess.run(["pkg-config", "--variable=includedir", "Qt5Widgets"],
                              capture_output=True, text=True, check=True).stdout.strip()
        return set(os.listdir(os.path.join(base, "QtWidgets")))
    except (OSError, subprocess.CalledProcessError) as error:
        sys.exit(f"folder check: cannot list Qt Widgets' headers (pkg-config Qt5Widgets): {error}")


def is_qt_header(name):
    return bool(re.match(r"Qt[A-Z]\w*(/|$)", name) or re.fullmatch(r"Q[A-Z]\w*", name))


def rule_text(folder):
    allowed = [p[:-3] if p.endswith("/**") else p for p in FOLDERS[folder]]
    # Several patterns may name the same folder (keyboard/platform/hid and its subfolders).
    allowed = list(dict.fromkeys(allowed))
    text = f"{folder} may include " + (", ".join(allowed) if allowed else "only its own folder")
    if folder in FILE_EXCEPTIONS:
        names = ", ".join(os.path.basename(f) for f in FILE_EXCEPTIONS[folder])
        text += f"; of keyboard/platform/window only {names}"
    return text


class Checker:
    def __init__(self, root):
        self.root = root
        self.failures = []

    def exists(self, path):
        return os.path.isfile(os.path.join(self.root, path))

    def resolve(self, path, quote, name):
        """The repository path an include names, or None for a header outside the tree."""
        if quote == '"':
            local = os.path.normpath(os.path.join(os.path.dirname(path), name))
            if not local.startswith("..") and self.exists(local):
                return local
        target = os.path.normpath(name)
        if target.split("/")[0] in TOP_FOLDERS:
            return target
        return None

    def fail(self, path, line, include, rule):
        self.failures.append(f"{path}:{line}: #include {include}: {rule}")

    def fail_file(self, path, rule):
        self.failures.append(f"{path}:1: {rule}")

    def check_file(self, path):
        folder = os.path.dirname(path)
        top = path.split("/")[0]
        program_folder = top in ("keyboard", "mouse", "sim")
        if program_folder and folder not in FOLDERS:
            self.fail_file(path, f"folder {folder} is not in the include table (a new folder "
                                 f"joins it first)")
            return
        side = side_of(path)
        shared = side is None and matches(folder, SHARED + "/**")
        with open(os.path.join(self.root, path), encoding="utf-8", errors="replace") as source:
            lines = source.readlines()
        for number, text in enumerate(lines, 1):
            found = INCLUDE.match(text)
            if not found:
                continue
            quote, name = found.groups()
            include = f'"{name}"' if quote == '"' else f"<{name}>"
            target = self.resolve(path, quote, name)
            if target is None:
                if quote == "<":
                    self.check_qt(path, number, include, folder, name)
                continue
            target_side = side_of(target)
            if shared and target_side is not None:
                self.fail(path, number, include,
                          f"{SHARED} serves both programs' tests and includes neither program "
                          f"(a helper of one lives in {SHARED}/keyboard or {SHARED}/mouse)")
                continue
            if side is None and target_side is not None and not program_folder:
                # A shared tool or test helper takes the side of its first program include.
                side = target_side
            if side is not None and target_side is not None and side != target_side:
                self.fail(path, number, include,
                          f"nothing crosses between keyboard/ and mouse/ (a file of "
                          f"{SIDE_NAMES[side]} side includes {SIDE_NAMES[target_side]})")
                continue
            if program_folder:
                self.check_folder(path, number, include, folder, target)

    def check_folder(self, path, number, include, folder, target):
        target_folder = os.path.dirname(target)
        if target_folder == folder:
            return
        if target in FILE_EXCEPTIONS.get(folder, []):
            return
        if any(matches(target_folder, p) for p in FOLDERS[folder]):
            return
        self.fail(path, number, include, rule_text(folder))

    def check_qt(self, path, number, include, folder, name):
        if folder in NO_QT and is_qt_header(name):
            self.fail(path, number, include,
                      f"{folder} includes no Qt header (Qt stays inside keyboard/platform)")
        elif folder in NO_QT_WIDGETS and is_qt_header(name):
            if name.startswith("QtWidgets/") or name in qt_widgets_headers():
                self.fail(path, number, include,
                          f"{folder} uses Qt Core and Gui only (Qt Widgets enters at "
                          f"mouse/widgets)")

    def run(self):
        paths = []
        for top in TOP_FOLDERS:
            for folder, dirs, files in os.walk(os.path.join(self.root, top)):
                dirs.sort()
                rel = os.path.relpath(folder, self.root)
                paths += [f"{rel}/{f}" for f in sorted(files) if f.endswith(CPP_SUFFIXES)]
        for path in paths:
            self.check_file(path)
        return paths


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    args = parser.parse_args()
    checker = Checker(os.path.abspath(args.root))
    paths = checker.run()
    if checker.failures:
        print("folder check: these includes break the folder rules:", file=sys.stderr)
        for failure in checker.failures:
            print(f"  {failure}", file=sys.stderr)
        return 1
    print(f"folder check: clean ({len(paths)} files)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
