#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers
"""Checks that every source, script and CMake file starts with the licence lines.

Usage: check_spdx.py SOURCE_DIR

The two lines must appear within the first five lines of the file (after a
shebang, say), each in the file's own comment syntax.
"""

import os
import sys

REQUIRED = (
    "SPDX-License-Identifier: Apache-2.0",
    "SPDX-FileCopyrightText: 2026 The libQuorl developers",
)
SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".in", ".cmake", ".sh", ".py", ".pyi", ".map", ".dox")
NAMES = ("CMakeLists.txt",)
HEAD_LINES = 5


def checked_files(root):
    for directory, subdirs, files in os.walk(root):
        # Build trees, version control and tool caches are not part of the sources.
        subdirs[:] = sorted(d for d in subdirs
                            if not d.startswith(("build", ".")) and d != "__pycache__")
        for name in sorted(files):
            if name.endswith(SUFFIXES) or name in NAMES:
                yield os.path.relpath(os.path.join(directory, name), root)


def main():
    root = sys.argv[1]
    missing = []
    for path in checked_files(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as stream:
            head = "".join(stream.readline() for _ in range(HEAD_LINES))
        if not all(line in head for line in REQUIRED):
            missing.append(path)
    for path in missing:
        print(f"{path}: does not start with the licence lines")
    if missing:
        print(f"\n{len(missing)} file(s) lack the licence lines. Start each with these two, in the "
              "file's comment syntax (// for C++, # for CMake, shell and Python):\n"
              + "".join(f"    // {line}\n" for line in REQUIRED))
        return 1
    print("every source, script and CMake file carries the licence lines")
    return 0


if __name__ == "__main__":
    sys.exit(main())
