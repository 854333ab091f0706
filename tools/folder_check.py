#!/usr/bin/env python3
"""folder_check.py [--root <repository>]: fails, naming the file, the line and the rule, when a
C++ file of keyboard/, mouse/, sim/, tests/ or tools/ includes a header its folder may not include.

Every library's include root is the repository root, so the compiler alone would accept any
include of the tree; this check holds each "..." include (and each <...> include of a repository
path) to the table below. It also keeps Qt out of the keyboard program above its platform layer
and Qt Widgets out of the mouse program's device and platform layers. A new folder joins the
table before it gets code.

A second pass keeps the units of one folder free of circles: a unit is a header with its .cpp
and the .cpp files named <header>_*.cpp beside it. Where one unit includes another and that one,
through the folder's units, includes the first, each include on the circle fails, unless the
circle is on the short list of allowed circles below.
"""

import argparse
import functools
import os
import re
import subprocess
import sys

CPP_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp", ".cxx")
HEADER_SUFFIXES = (".h", ".hpp")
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

# Circles of units that a folder keeps on purpose: (folder, its units) and why. An include between
# two units of one entry may close a circle; a circle that takes in any other include fails.
ALLOWED_CIRCLES = {
    ("keyboard/platform/system", ("thread", "thread_messages")):
        "StoppableThread makes and hands over its message queue through the hooks of "
        "thread_messages.h, and the queue's waits end on that thread's StopSignal",
    ("keyboard/platform/window", ("window", "window_qt")):
        "window_qt.h is the Qt side of window.h, private to the layer; windows are made of both",
    ("keyboard/platform/window", ("gdi", "gdi_qt")):
        "gdi_qt.h is the Qt side of the drawing objects of gdi.h",
    ("keyboard/platform/window", ("icon", "icon_qt")):
        "icon_qt.h is the Qt side (the pictures) of the icons of icon.h",
    ("keyboard/platform/window", ("window", "window_qt", "message")):
        "windows send and post messages, and the messages reach them through their Qt records",
    ("keyboard/platform/window", ("window", "window_qt", "message", "layer_widget")):
        "the widget behind every window: windows make it, and it turns its events into messages "
        "to their Qt records",
    ("keyboard/platform/window", ("window", "window_qt", "message", "cursor")):
        "the windows' default processing of WM_SETCURSOR shows the arrow, and the pointer's "
        "shape is asked of the window under it, by a message to its Qt record",
    ("mouse/platform", ("desktop_links", "xdg_desktop_links")):
        "interface and the default it makes: the XDG desktop links",
    ("mouse/platform", ("hid_device_notifier", "udev_hid_notifier")):
        "interface and the default it makes: the libudev monitor",
    ("mouse/platform", ("key_synth", "xtest_key_synth")):
        "interface and the default it makes: XTest",
    ("mouse/platform", ("pointer_speed_setting", "gsettings_pointer_speed")):
        "interface and a default it makes: the desktop's GSettings pointer speed",
    ("mouse/platform", ("pointer_speed_setting", "x_pointer_control")):
        "interface and a default it makes: the X server's pointer acceleration",
    ("mouse/platform", ("keyboard_hook", "key_event_record")):
        "the hook's event filter runs the recorder, which makes the hook's records (their "
        "fields, flags and virtual keys are the hook's interface)",
}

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


@functools.cache
def qt_lower_case_headers():
    """The lower-case headers (qstring.h) of every installed Qt module."""
    try:
        base = subprocess.run(["pkg-config", "--variable=includedir", "Qt5Core"],
                              capture_output=True, text=True, check=True).stdout.strip()
        return {name for module in os.listdir(base) if module.startswith("Qt")
                and os.path.isdir(os.path.join(base, module))
                for name in os.listdir(os.path.join(base, module))
                if re.fullmatch(r"q\w+\.h", name)}
    except (OSError, subprocess.CalledProcessError) as error:
        sys.exit(f"folder check: cannot list Qt's headers (pkg-config Qt5Core): {error}")


def is_qt_header(name):
    """<QString>, <QtCore/...>, and Qt's lower-case names (<qstring.h>); a lower-case name is Qt's
    only where a Qt module has it (<quadmath.h> is not)."""
    if re.match(r"Qt[A-Z]\w*(/|$)", name) or re.fullmatch(r"Q[A-Z]\w*", name):
        return True
    return bool(re.fullmatch(r"q\w+\.h", name)) and name in qt_lower_case_headers()


def unit_name(name, headers):
    """The unit of a file of a folder whose headers have the stems <headers>: a header's own
    stem; for a source, the header of its stem or else the longest header stem it starts with
    followed by "_"."""
    stem, suffix = os.path.splitext(name)
    if suffix in HEADER_SUFFIXES or stem in headers:
        return stem
    owners = [h for h in headers if stem.startswith(h + "_")]
    return max(owners, key=len) if owners else stem


def circle_text(folder, steps):
    """steps: the includes of a circle, as (unit, included unit, path, line)."""
    units = " -> ".join([steps[0][0]] + [step[1] for step in steps])
    where = ", ".join(f"{path}:{line}" for _, _, path, line in steps[1:])
    return (f"units of {folder} include each other in a circle: {units} (then {where}; a unit "
            f"is a header, its .cpp and its <header>_*.cpp)")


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
        # The includes between files of one folder: (path, line, include, target).
        self.local_includes = []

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
            if os.path.dirname(target) == folder and self.exists(target):
                self.local_includes.append((path, number, include, target))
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

    def check_circles(self):
        """Fails each include that closes a circle between units of one folder and is on no
        allowed circle, and each allowed circle that is gone."""
        by_folder = {}
        for path, line, include, target in self.local_includes:
            by_folder.setdefault(os.path.dirname(path), []).append((path, line, include, target))
        graphs = {}
        for folder, includes in sorted(by_folder.items()):
            names = os.listdir(os.path.join(self.root, folder))
            headers = {os.path.splitext(n)[0] for n in names if n.endswith(HEADER_SUFFIXES)}
            # unit -> included unit -> the first include that makes the edge.
            graph = {}
            for path, line, include, target in sorted(includes):
                unit = unit_name(os.path.basename(path), headers)
                other = unit_name(os.path.basename(target), headers)
                if unit != other:
                    graph.setdefault(unit, {}).setdefault(other, (path, line, include))
            graphs[folder] = graph
            for unit, edges in sorted(graph.items()):
                for other, (path, line, include) in sorted(edges.items()):
                    if self.allowed(folder, unit, other):
                        continue
                    back = self.path_between(graph, other, unit)
                    if back is not None:
                        steps = [(unit, other, path, line)] + back
                        self.fail(path, line, include, circle_text(folder, steps))
        for (folder, units), _ in ALLOWED_CIRCLES.items():
            graph = graphs.get(folder, {})
            if any(self.path_between(graph, a, b) is None for a in units for b in units if a != b):
                self.fail_file("tools/folder_check.py",
                               f"the allowed circle of {folder} between {', '.join(units)} is "
                               f"gone (drop it from ALLOWED_CIRCLES)")

    @staticmethod
    def allowed(folder, unit, other):
        return any(f == folder and unit in units and other in units
                   for f, units in ALLOWED_CIRCLES)

    @staticmethod
    def path_between(graph, start, end):
        """The shortest chain of includes from unit <start> to unit <end>, as (unit, included
        unit, path, line), or None when <start> does not reach <end>."""
        came_from = {start: None}
        queue = [start]
        for unit in queue:
            if unit == end:
                steps = []
                while came_from[unit] is not None:
                    before, (path, line, _) = came_from[unit]
                    steps.append((before, unit, path, line))
                    unit = before
                return steps[::-1]
            for other, edge in sorted(graph.get(unit, {}).items()):
                if other not in came_from:
                    came_from[other] = (unit, edge)
                    queue.append(other)
        return None

    def run(self):
        paths = []
        for top in TOP_FOLDERS:
            for folder, dirs, files in os.walk(os.path.join(self.root, top)):
                dirs.sort()
                rel = os.path.relpath(folder, self.root)
                paths += [f"{rel}/{f}" for f in sorted(files) if f.endswith(CPP_SUFFIXES)]
        for path in paths:
            self.check_file(path)
        self.check_circles()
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
