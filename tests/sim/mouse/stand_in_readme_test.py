#!/usr/bin/env python3
"""Every environment variable that the preloadable stand-in of the simulated mouse reads is
named in README.md, so that a user can set up the stand-in from the README alone.

Usage: stand_in_readme_test.py <stand-in source folder> <README.md>
"""
import pathlib
import re
import sys


def read_variables(folder):
    names = set()
    for source in sorted(pathlib.Path(folder).glob("*.cpp")):
        names.update(re.findall(r'getenv\("([A-Z0-9_]+)"\)', source.read_text(encoding="utf-8")))
    return names


def main():
    folder, readme = sys.argv[1], sys.argv[2]
    variables = read_variables(folder)
    if not variables:
        print(f"no environment variable read in {folder}")
        return 1
    text = pathlib.Path(readme).read_text(encoding="utf-8")
    missing = sorted(name for name in variables if f"`{name}" not in text)
    for name in missing:
        print(f"README.md does not name {name}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
