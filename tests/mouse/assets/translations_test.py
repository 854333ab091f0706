#!/usr/bin/env python3
"""Every text that murion's sources give to tr() (as lupdate finds them) stands in each of the
three translation files under its context, and the Chinese ones translate each of them.

Usage: translations_test.py <lupdate> <mouse source folder> <translation folder>"""

import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

LUPDATE, SOURCES, LANG = (sys.argv[1:4] + [None] * 3)[:3]


def messages(ts_path):
    """{(context, source): (translation text, its type attribute)}"""
    found = {}
    for context in ElementTree.parse(ts_path).getroot().iter("context"):
        name = context.findtext("name") or ""
        for message in context.iter("message"):
            translation = message.find("translation")
            text = translation.text if translation is not None else None
            kind = translation.get("type") if translation is not None else "missing"
            found[(name, message.findtext("source") or "")] = (text or "", kind)
    return found


def describe(keys):
    return "\n".join("  %s: %r" % key for key in sorted(keys))


class TranslationsTest(unittest.TestCase):
    longMessage = False

    @classmethod
    def setUpClass(cls):
        with tempfile.TemporaryDirectory(prefix="murion-ts-") as temp:
            out = os.path.join(temp, "sources.ts")
            done = subprocess.run([LUPDATE, "-no-obsolete", "-locations", "none", "-silent",
                                   SOURCES, "-ts", out], capture_output=True, text=True)
            if done.returncode != 0:
                raise AssertionError("lupdate failed:\n" + done.stdout + done.stderr)
            cls.sources = set(messages(out))

    def test_lupdate_finds_the_program_texts(self):
        # A guard that the scan saw the sources at all.
        self.assertIn(("MousecfgWidget", "&Quit"), self.sources)

    def test_every_text_stands_in_each_file(self):
        for lang in ("en", "sc", "tc"):
            with self.subTest(lang=lang):
                listed = set(messages(os.path.join(LANG, lang + ".ts")))
                missing = self.sources - listed
                self.assertFalse(missing, "%s.ts lacks:\n%s" % (lang, describe(missing)))

    def test_chinese_texts_are_finished(self):
        for lang in ("sc", "tc"):
            with self.subTest(lang=lang):
                listed = messages(os.path.join(LANG, lang + ".ts"))
                open_ones = {key for key, (text, kind) in listed.items()
                             if key in self.sources and (kind in ("unfinished", "missing")
                                                         or not text.strip())}
                self.assertFalse(open_ones, "%s.ts leaves unfinished:\n%s" %
                                 (lang, describe(open_ones)))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
