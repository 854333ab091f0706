#!/usr/bin/env python3
"""cmake --install of the build into temporary prefixes, plain and under DESTDIR: murion's
launcher, program folder, udev rule, desktop entry (checked by desktop-file-validate) and its
icons in the hicolor theme.

Usage: install_test.py <build folder> <udev rules folder as configured>"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
RULES_DIR = sys.argv[2] if len(sys.argv) > 2 else "lib/udev/rules.d"


def install(prefix, destdir=None):
    env = dict(os.environ)
    env.pop("DESTDIR", None)
    if destdir:
        env["DESTDIR"] = destdir
    done = subprocess.run(["cmake", "--install", BUILD, "--prefix", prefix], env=env,
                          capture_output=True, text=True)
    if done.returncode != 0:
        raise AssertionError("cmake --install failed:\n" + done.stdout + done.stderr)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def desktop_keys(path):
    keys = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if "=" in line and not line.startswith("#"):
                key, value = line.split("=", 1)
                keys[key] = value
    return keys


class InstallTest(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.mkdtemp(prefix="murion-install-")

    def tearDown(self):
        shutil.rmtree(self.temp, ignore_errors=True)

    def check_tree(self, root, prefix):
        """root: where the prefix lies on disk (DESTDIR + prefix, or the prefix)."""
        launcher = os.path.join(root, "bin/murion")
        self.assertTrue(os.access(launcher, os.X_OK), launcher)
        folder = os.path.join(root, "lib/murion")
        self.assertTrue(os.access(os.path.join(folder, "murion"), os.X_OK))
        for name in ("Config.ini", "skin/icon.ico", "skin/cfgMainback.png", "lang/en.qm",
                     "lang/sc.qm", "lang/tc.qm"):
            self.assertTrue(os.path.isfile(os.path.join(folder, name)), name)
        rules = RULES_DIR if os.path.isabs(RULES_DIR) else os.path.join(prefix, RULES_DIR)
        destdir_root = root[: len(root) - len(prefix)] if root.endswith(prefix) else ""
        rule = destdir_root + os.path.join(rules, "70-murion.rules")
        self.assertTrue(os.path.isfile(rule), rule)

        for size in (48, 256):
            icon = os.path.join(root, "share/icons/hicolor/%dx%d/apps/murion.png" % (size, size))
            self.assertEqual(png_size(icon), (size, size), icon)

        entry = os.path.join(root, "share/applications/murion.desktop")
        checked = subprocess.run(["desktop-file-validate", entry], capture_output=True,
                                 text=True)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertEqual(checked.stdout.strip(), "", "desktop-file-validate warns")
        keys = desktop_keys(entry)
        self.assertEqual(keys.get("Icon"), "murion")
        self.assertEqual(keys.get("Type"), "Application")
        return keys

    def test_prefix(self):
        prefix = os.path.join(self.temp, "prefix")
        if os.path.isabs(RULES_DIR):
            self.skipTest("the udev folder is absolute: only a DESTDIR install stays inside")
        install(prefix)
        keys = self.check_tree(prefix, prefix)
        self.assertEqual(keys.get("Exec"), prefix + "/bin/murion")
        # The launcher starts the program from its program folder.
        with open(os.path.join(prefix, "bin/murion"), encoding="utf-8") as f:
            self.assertIn("../lib/murion", f.read())

    def test_destdir(self):
        destdir = os.path.join(self.temp, "stage")
        install("/usr/local", destdir)
        keys = self.check_tree(destdir + "/usr/local", "/usr/local")
        self.assertEqual(keys.get("Exec"), "/usr/local/bin/murion", "DESTDIR stays out of Exec")

    def test_prefix_that_needs_quoting(self):
        # A space and a dollar sign: the desktop entry quotes and escapes the path.
        destdir = os.path.join(self.temp, "stage")
        prefix = "/opt/zarvex suite/$HOME"
        install(prefix, destdir)
        keys = self.check_tree(destdir + prefix, prefix)
        self.assertEqual(keys.get("Exec"), '"/opt/zarvex suite/\\\\$HOME/bin/murion"')


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
