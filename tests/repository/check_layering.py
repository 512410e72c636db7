#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers
"""Checks the include direction between the library's subsystems.

Usage: check_layering.py SOURCE_DIR

The core library is built from the subsystems in LAYERS, lowest layer first:
the folders under src/ whose CMakeLists.txt adds sources to the target Quorl.
A file of the core (its sources under src/<subsystem>/ and the public headers
of that subsystem) may include the public headers of its own layer and of the
layers below, and the private headers of its own subsystem, plus the few in
SHARED_INTERNALS that a subsystem offers to the core's higher layers.

The editor layer sits below the model: a Node is an editor notifier (Node.h
derives from HostEditorNotifier), so the model includes the editor's headers and
never the other way round. Where the notifier needs to know what a port is (to
give a connection output first), it asks through a private header of its own
that the model implements.

Everything else (other libraries under src/, examples, benchmarks, fuzz
targets, bindings, tests) is built on the core and may include any public
header, but no private header of the core: the core exports only its public
classes, so code outside it cannot link against its internals. Tests under
tests/<subsystem>/ are white-box tests and may include that subsystem's
private headers.

A public header belongs to the subsystem that holds its source file
(src/<subsystem>/<Name>.cpp); header-only ones are listed in HEADER_ONLY. The
umbrella header quorl/Quorl.h includes every public header of the core.
"""

import os
import re
import sys

LAYERS = [
    ["foundation"],
    ["editor"],
    ["model"],
    ["registry", "queries"],
    ["journal"],
    ["commands"],
]

# Public headers without a source file of their own, and the subsystem each belongs to.
HEADER_ONLY = {
    "quorl/AddRefWrapper.h": "foundation",
    "quorl/Export.h": "foundation",
    "quorl/FormatExport.h": "format",
    "quorl/PortIOType.h": "model",
}

# The umbrella header includes every public header of the core and is no layer's.
UMBRELLA = "quorl/Quorl.h"

# Private headers that a subsystem offers to the higher layers of the core (never
# to code outside it), and why each is not public API.
SHARED_INTERNALS = {
    "src/foundation/DottedPath.h": "splits and joins dotted paths for the lookups of the layers above",
    "src/foundation/DiagnosticOutput.h": "the one route of diagnostic lines to the host's handler",
    "src/foundation/RecordPool.h": "the size-class pools the private records of the layers above come from",
    "src/foundation/PooledText.h": "texts in pooled blocks, for the model's type names and default values",
    "src/foundation/Utf8.h": "the UTF-8 rule by which the model judges metadata keys and texts",
    "src/foundation/PointerCounts.h": "counts the entries of the model's long connection lists in one table",
    "src/foundation/NameObservation.h": "lets the model's name indexes hear of renames of the "
                                        "objects they index",
    "src/editor/ConnectionEnds.h": "a connection's ends in the order editors get them, which the "
                                   "model defines because only it knows what a port is",
    "src/model/PathWalker.h": "the model's path resolution, which the connect command's undo "
                              "and redo use for the paths they recorded",
    "src/model/EditRecorder.h": "how a change tells the edit journal of its network what it did, and "
                                 "the typed actions other components record their own changes with",
    "src/model/ModelRestore.h": "puts entries and values back without asking, for the journal's replay",
    "src/model/NetworkDetach.h": "the ports inside a compound that a connection may join to the outside, "
                                 "which collapse takes out and puts back around a move",
    "src/model/CrossingMarks.h": "whether connections cross a compound's edge, which collapse settles "
                                 "for the compound it made once every chosen node has moved",
    "src/model/NameLookup.h": "a node's position in its list without a scan, which the commands "
                              "use to record where a port stands and whether a chosen node is listed",
    "src/model/NodeListEdit.h": "moves nodes between lists keeping their connections, and puts them "
                                "back without asking, for the commands that move nodes and their undo",
    "src/model/StructureEdits.h": "whether two ports still stand in one network, which the commands "
                                  "check before they put back a connection that an owner hook may have cut",
    "src/model/NodeId.h": "a node's id as 16 bytes, which the lookup by id parses its text into",
    "src/model/NodeIdIndex.h": "the model's index of nodes by id, which the model keeps free of "
                               "destroyed nodes and the lookup by id reads",
}

# Other includes that cross the rule on purpose: (including directory or file,
# included private header, why). Keep this list short.
EXCEPTIONS = [
    ("src/format", "src/foundation/Utf8.h",
     "header-only, so nothing to link: the reader and writer judge texts by the core's own UTF-8 rules"),
    ("src/diff", "src/format/PortListRole.h",
     "diff and merge are built into libQuorlFormat and name port lists as its files do"),
    ("src/diff", "src/format/TextEncoding.h",
     "diff and merge are built into libQuorlFormat and write texts into JSON as its writer does"),
    ("src/diff", "src/format/FlatIndex.h",
     "diff and merge are built into libQuorlFormat and index networks as its writer does"),
]

SKIPPED_DIRS = {"build", ".git"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".h.in", ".cpp.in")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)

LEVEL = {name: level for level, names in enumerate(LAYERS) for name in names}
LIBRARY_SOURCES = re.compile(r"target_sources\s*\(\s*Quorl\b")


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


def core_subsystems(root):
    """The folders under src/ whose sources are compiled into the library."""
    found = set()
    src = os.path.join(root, "src")
    for name in sorted(os.listdir(src)) if os.path.isdir(src) else []:
        cmake = os.path.join(src, name, "CMakeLists.txt")
        if os.path.isfile(cmake):
            with open(cmake, encoding="utf-8") as stream:
                if LIBRARY_SOURCES.search(stream.read()):
                    found.add(name)
    return found


def excepted(path, header):
    return any(header == target and (path == who or path.startswith(who + os.sep))
               for who, target, _ in EXCEPTIONS)


class Tree:
    """The source files of a tree and what the rule needs to know of them."""

    def __init__(self, root):
        self.root = root
        self.sources = list(source_files(root))
        self.owners = source_owners(self.sources)
        self.core = core_subsystems(root)
        self.by_name = {}
        for path in self.sources:
            self.by_name.setdefault(os.path.basename(path), []).append(path)
        self.public = {}
        for path in self.sources:
            parts = path.split(os.sep)
            if "include" in parts[:-1]:
                rel = "/".join(parts[parts.index("include") + 1:])
                if rel.startswith("quorl/"):
                    self.public[path] = rel

    def level(self, component):
        """The layer of a core subsystem; one without a listed layer counts as the top."""
        return LEVEL.get(component, len(LAYERS)) if component in self.core else None

    def resolve_quoted(self, path, included):
        """The file a quoted include names, relative to the root, or None."""
        for base in (os.path.dirname(path), "src", "tests"):
            candidate = os.path.normpath(os.path.join(base, included))
            if os.path.isfile(os.path.join(self.root, candidate)):
                return candidate
        # Found through an include directory of the target: the one file ending so.
        suffix = os.sep + os.path.normpath(included)
        matches = [m for m in self.by_name.get(os.path.basename(included), []) if m.endswith(suffix)]
        return matches[0] if len(matches) == 1 else None

    def context(self, path):
        """(layer or None for code built on the core, component, label) of a file."""
        parts = path.split(os.sep)
        if path in self.public:
            header = self.public[path]
            if header == UMBRELLA:
                return len(LAYERS), "core", "the umbrella header"
            owner = public_header_owner(header, self.owners)
            return self.level(owner), owner, owner
        if parts[0] == "src" and len(parts) > 2:
            return self.level(parts[1]), parts[1], parts[1]
        return None, parts[0], parts[0]


def umbrella_problems(tree):
    """The core's public headers that the umbrella header leaves out."""
    umbrella = [path for path, header in tree.public.items() if header == UMBRELLA]
    if not umbrella:
        return []
    with open(os.path.join(tree.root, umbrella[0]), encoding="utf-8") as stream:
        included = {name for _, (_, name) in enumerate_includes(stream.read())}
    return [f"{umbrella[0]}: does not include <{header}>; every public header of the library belongs there"
            for path, header in sorted(tree.public.items())
            if header != UMBRELLA and header not in included
            and public_header_owner(header, tree.owners) in tree.core]


def check(root):
    tree = Tree(root)
    problems = [f"src/{name}: is part of the library but has no layer; add it to LAYERS in "
                "tests/repository/check_layering.py" for name in sorted(tree.core - set(LEVEL))]
    problems += umbrella_problems(tree)
    for path in tree.sources:
        level, component, label = tree.context(path)
        if component is None:
            problems.append(f"{path}: cannot tell which subsystem owns <{tree.public[path]}>: "
                            "give it a source file src/<subsystem>/<Name>.cpp or list it in "
                            "HEADER_ONLY in tests/repository/check_layering.py")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as stream:
            text = stream.read()
        for line_number, (kind, included) in enumerate_includes(text):
            where = f"{path}:{line_number}"
            if kind == "<" and included.startswith("quorl/"):
                if level is None:
                    continue  # code built on the core may use any public header
                owner = public_header_owner(included, tree.owners)
                if owner is None:
                    problems.append(f"{where}: cannot tell which subsystem owns <{included}>")
                elif owner not in tree.core:
                    problems.append(f"{where}: the core includes <{included}> of {owner}, which "
                                    "is built on the core, not part of it")
                elif tree.level(owner) > level:
                    problems.append(f"{where}: {label} includes <{included}> of the higher layer {owner}")
            elif kind == '"':
                target = tree.resolve_quoted(path, included)
                if target is None or target.split(os.sep)[0] != "src" or target in tree.public:
                    continue
                target_owner = target.split(os.sep)[1]
                parts = path.split(os.sep)
                if (target_owner == component or excepted(path, target)
                        or (parts[0] == "tests" and len(parts) > 2 and parts[1] == target_owner)):
                    continue  # its own, listed, or a white-box test of that subsystem
                if (target in SHARED_INTERNALS and level is not None and target_owner in tree.core
                        and tree.level(target_owner) <= level):
                    continue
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
