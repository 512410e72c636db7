#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers
"""Checks the include direction between the library's subsystems.

Usage: check_layering.py SOURCE_DIR

The core library is built from the subsystems below, lowest layer first. A file
of the core (its sources under src/<subsystem>/ and the public headers of that
subsystem) may include the public headers of its own layer and of the layers
below, and the private headers of its own subsystem only.

model and editor are one layer: a Node is an editor notifier (Node.h derives
from HostEditorNotifier), and the notifier reads a port's direction to report a
connection output first. Each still keeps its private headers to itself.

Everything else (other libraries under src/, examples, benchmarks, fuzz
targets, bindings, tests) sits above the core and may include any public header,
but no private header of the core: the core exports only its public classes, so
code outside it cannot link against its internals. Tests under tests/<subsystem>/
are white-box tests and may include that subsystem's private headers.

A public header belongs to the subsystem that holds its source file
(src/<subsystem>/<Name>.cpp); header-only ones are listed in HEADER_ONLY.
"""

import os
import re
import sys

LAYERS = [
    ["foundation"],
    ["model", "editor"],
    ["registry"],
    ["commands"],
]

# Public headers without a source file of their own, and the subsystem each belongs to.
HEADER_ONLY = {
    "quorl/AddRefWrapper.h": "foundation",
    "quorl/Export.h": "foundation",
    "quorl/PortIOType.h": "model",
}

# The umbrella header includes every public header of the core and is no layer's.
UMBRELLA = "quorl/Quorl.h"

# Includes that cross the rule on purpose: (including directory or file, included
# private header, why). Keep this list short and say why for each entry.
EXCEPTIONS = [
    ("src/model", "src/foundation/DottedPath.h",
     "the model's path lookups split paths with the foundation's splitter, which is no API"),
    ("src/commands", "src/model/PathWalker.h",
     "the connect command resolves all recorded paths of an undo through one indexed walk; "
     "the model's own path resolution is reused rather than copied, and making it public "
     "would add API for an internal speed concern"),
]

SKIPPED_DIRS = {"build", ".git"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".h.in", ".cpp.in")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)

CORE = {name: level for level, names in enumerate(LAYERS) for name in names}


def source_files(root):
    for directory, subdirs, files in os.walk(root):
        subdirs[:] = sorted(d for d in subdirs if d not in SKIPPED_DIRS and not d.startswith("build"))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(directory, name), root)


def source_owners(sources):
    """Maps the name of each source file under src/ to the folder it is in there."""
    owners = {}
    for path in sources:
        parts = path.split(os.sep)
        if parts[0] == "src" and len(parts) > 2 and parts[-1].endswith(".cpp"):
            owners.setdefault(parts[-1], parts[1])
    return owners


def public_header_owner(header, owners):
    """The subsystem or component under src/ that a public header belongs to, or None."""
    if header in HEADER_ONLY:
        return HEADER_ONLY[header]
    return owners.get(os.path.splitext(os.path.basename(header))[0] + ".cpp")


def resolve_quoted(root, path, included, by_suffix):
    """The file a quoted include names, relative to the root, or None."""
    for base in (os.path.dirname(path), "src", "tests"):
        candidate = os.path.normpath(os.path.join(base, included))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    # Found through an include directory of the target: any file ending so.
    matches = by_suffix.get(os.path.basename(included), [])
    matches = [m for m in matches if m.endswith(os.sep + os.path.normpath(included))]
    return matches[0] if len(matches) == 1 else None


def file_owner(path):
    """(core subsystem or None, component name) of a source file."""
    parts = path.split(os.sep)
    if parts[0] == "src" and len(parts) > 2:
        return (parts[1] if parts[1] in CORE else None), parts[1]
    return None, parts[0]


def excepted(path, header):
    return any(header == target and (path == who or path.startswith(who + os.sep))
               for who, target, _ in EXCEPTIONS)


def check(root):
    sources = list(source_files(root))
    owners = source_owners(sources)
    by_suffix = {}
    for path in sources:
        by_suffix.setdefault(os.path.basename(path), []).append(path)
    public = {}
    for path in sources:
        parts = path.split(os.sep)
        if "include" in parts[:-1]:
            rel = "/".join(parts[parts.index("include") + 1:])
            if rel.startswith("quorl/"):
                public[path] = rel

    problems = []
    for path in sources:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as stream:
            text = stream.read()
        if path in public:
            if public[path] == UMBRELLA:
                subsystem, component = None, "core"
                level = len(LAYERS)
            else:
                component = public_header_owner(public[path], owners)
                if component is None:
                    problems.append(f"{path}: cannot tell which subsystem owns <{public[path]}>: "
                                    "give it a source file src/<subsystem>/<Name>.cpp or list it in "
                                    "HEADER_ONLY in tests/repository/check_layering.py")
                    continue
                subsystem = component if component in CORE else None
                level = CORE.get(component)
        else:
            subsystem, component = file_owner(path)
            level = CORE.get(subsystem) if subsystem else None

        for line_number, (kind, included) in enumerate_includes(text):
            where = f"{path}:{line_number}"
            if kind == "<" and included.startswith("quorl/"):
                if level is None:
                    continue  # code above the core may use any public header
                owner = public_header_owner(included, owners)
                if owner is None:
                    problems.append(f"{where}: cannot tell which subsystem owns <{included}>")
                elif owner not in CORE:
                    problems.append(f"{where}: the core includes <{included}> of {owner}, which "
                                    "is built on the core, not part of it")
                elif CORE[owner] > level:
                    problems.append(f"{where}: {subsystem or 'the umbrella header'} includes "
                                    f"<{included}> of the higher layer {owner}")
            elif kind == '"':
                target = resolve_quoted(root, path, included, by_suffix)
                if target is None or target.split(os.sep)[0] != "src" or target in public:
                    continue
                target_owner = target.split(os.sep)[1]
                if target_owner == component or excepted(path, target):
                    continue
                parts = path.split(os.sep)
                if parts[0] == "tests" and len(parts) > 2 and parts[1] == target_owner:
                    continue  # a white-box test of that subsystem
                problems.append(f"{where}: includes {target}, a private header of {target_owner}; "
                                "use its public headers, or list the include in EXCEPTIONS with a reason")
    return problems


def enumerate_includes(text):
    for match in INCLUDE.finditer(text):
        yield text.count("\n", 0, match.start()) + 1, (match.group(1), match.group(2))


def main():
    root = sys.argv[1]
    problems = check(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"\n{len(problems)} include(s) cross the layering rule. Allowed, lowest layer first: "
              + " -> ".join("/".join(layer) for layer in LAYERS)
              + "; see the layering section of CONTRIBUTING.md.")
        return 1
    print("every include follows the layering rule")
    return 0


if __name__ == "__main__":
    sys.exit(main())
