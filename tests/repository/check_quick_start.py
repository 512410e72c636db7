#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers
"""Continuous integration runs the README's Quick start test command as written.

Usage: check_quick_start.py SOURCE_DIR
"""

import os
import re
import sys


def quick_start_commands(readme):
    """The commands of the first sh block under "## Quick start", without their comments."""
    section = readme.split("## Quick start", 1)[1]
    block = re.search(r"```sh\n(.*?)```", section, re.S).group(1)
    return [line.split("#", 1)[0].strip() for line in block.splitlines() if line.strip()]


def main():
    root = sys.argv[1]
    with open(os.path.join(root, "README.md"), encoding="utf-8") as stream:
        commands = quick_start_commands(stream.read())
    with open(os.path.join(root, ".ci", "run"), encoding="utf-8") as stream:
        ci = [line.strip() for line in stream]
    tests = [command for command in commands if "--preset test" in command]
    if not tests:
        print("README.md: the Quick start has no command with --preset test")
        return 1
    missing = [command for command in tests if command not in ci]
    for command in missing:
        print(f".ci/run does not run the README's test command as written: {command}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
