#!/usr/bin/env python3
"""install_check.py <build folder> <work folder>: installs the build with DESTDIR=<work>/dest
and the prefix <work>/prefix, then checks klavion's desktop entry with desktop-file-validate,
that its Exec names the installed launcher, and that its icon is in the hicolor theme at 16, 32
and 48 pixels. Fails, naming the fault, on the first one."""

import os
import shlex
import shutil
import struct
import subprocess
import sys


def fail(message):
    print("install_check: " + message, file=sys.stderr)
    sys.exit(1)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def entry_values(path):
    values = {}
    group = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
                key, value = line.split("=", 1)
                values[key] = value
    return values


def main():
    if len(sys.argv) != 3:
        fail("usage: install_check.py <build folder> <work folder>")
    build, work = sys.argv[1], os.path.abspath(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    dest, prefix = os.path.join(work, "dest"), os.path.join(work, "prefix")
    env = dict(os.environ, DESTDIR=dest)
    result = subprocess.run(["cmake", "--install", build, "--prefix", prefix], env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        fail("cmake --install failed:\n" + result.stdout)
    root = dest + prefix

    entry = os.path.join(root, "share/applications/klavion.desktop")
    if not os.path.isfile(entry):
        fail("no share/applications/klavion.desktop")
    validate = subprocess.run(["desktop-file-validate", entry], stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True)
    if validate.returncode != 0 or "error" in validate.stdout.lower():
        fail("desktop-file-validate:\n" + validate.stdout)

    values = entry_values(entry)
    expected = {"Type": "Application", "Name": "Klavion", "Icon": "klavion",
                "Categories": "Settings;HardwareSettings;"}
    for key, value in expected.items():
        if values.get(key) != value:
            fail("%s is %r, not %r" % (key, values.get(key), value))
    exec_words = shlex.split(values.get("Exec", ""))
    if not exec_words or exec_words[0] != os.path.join(prefix, "bin/klavion"):
        fail("Exec %r does not name the launcher %s/bin/klavion" % (values.get("Exec"), prefix))
    launcher = dest + exec_words[0]
    if not os.path.isfile(launcher) or not os.access(launcher, os.X_OK):
        fail("the Exec program %s is not installed as an executable" % launcher)
    with open(launcher, encoding="utf-8") as f:
        script = f.read()
    if "lib/klavion" not in script:
        fail("the launcher does not start the program folder's klavion:\n" + script)
    if not os.access(os.path.join(root, "lib/klavion/klavion"), os.X_OK):
        fail("no lib/klavion/klavion")

    for size in (16, 32, 48):
        icon = os.path.join(root, "share/icons/hicolor/%dx%d/apps/klavion.png" % (size, size))
        if not os.path.isfile(icon):
            fail("no %dx%d icon" % (size, size))
        if png_size(icon) != (size, size):
            fail("%s is no %dx%d PNG (%r)" % (icon, size, size, png_size(icon)))
    shutil.rmtree(work, ignore_errors=True)
    print("install_check: klavion.desktop, its launcher and its icons are in place")


if __name__ == "__main__":
    main()
