#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers
"""The layering check on small source trees: what it lets through and what it reports."""

import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layering  # noqa: E402

LIBRARY = "target_sources(Quorl PRIVATE x.cpp)\n"

# A core in miniature: one public class per layer, each with its source file,
# and a library built on it (format).
BASE = {
    "src/foundation/CMakeLists.txt": LIBRARY,
    "src/model/CMakeLists.txt": LIBRARY,
    "src/editor/CMakeLists.txt": LIBRARY,
    "src/registry/CMakeLists.txt": LIBRARY,
    "src/commands/CMakeLists.txt": LIBRARY,
    "src/format/CMakeLists.txt": "add_library(QuorlFormat SHARED Reader.cpp)\n",
    "include/quorl/Name.h": "",
    "src/foundation/Name.cpp": '#include <quorl/Name.h>\n#include "foundation/Split.h"\n',
    "src/foundation/Split.h": "",
    "include/quorl/Node.h": "#include <quorl/Name.h>\n#include <quorl/Editor.h>\n",
    "src/model/Node.cpp": '#include <quorl/Node.h>\n#include "model/Walker.h"\n',
    "src/model/Walker.h": "",
    "include/quorl/Editor.h": "",
    "src/editor/Editor.cpp": "#include <quorl/Editor.h>\n",
    "include/quorl/Runtime.h": "#include <quorl/Node.h>\n",
    "src/registry/Runtime.cpp": "#include <quorl/Runtime.h>\n",
    "include/quorl/Command.h": "#include <quorl/Runtime.h>\n",
    "src/commands/Command.cpp": "#include <quorl/Command.h>\n#include <quorl/Node.h>\n",
    "include/quorl/Quorl.h": "".join(f"#include <quorl/{name}.h>\n"
                                     for name in ("Name", "Node", "Editor", "Runtime", "Command")),
    "include/quorl/format/Reader.h": "#include <quorl/Node.h>\n",
    "src/format/Reader.cpp": '#include <quorl/format/Reader.h>\n#include "format/Parse.h"\n',
    "src/format/Parse.h": "",
    "tests/model/NodeTest.cpp": '#include "model/Walker.h"\n#include <quorl/Command.h>\n',
    "bench/Bench.cpp": "#include <quorl/Quorl.h>\n#include <quorl/format/Reader.h>\n",
}

# (what is added to the base tree, the problem expected, or None for none)
CASES = [
    ("nothing", {}, None),
    ("a lower layer includes a higher one's public header",
     {"src/model/Node.cpp": "#include <quorl/Runtime.h>\n"}, "src/model/Node.cpp:1: model includes <quorl/Runtime.h>"),
    ("the editor includes the model, which is built on it",
     {"src/editor/Editor.cpp": "#include <quorl/Node.h>\n"}, "src/editor/Editor.cpp:1: editor includes <quorl/Node.h>"),
    ("a public header includes a higher layer",
     {"include/quorl/Name.h": "#include <quorl/Node.h>\n"}, "include/quorl/Name.h:1: foundation includes"),
    ("the core includes a library built on it",
     {"src/registry/Runtime.cpp": "#include <quorl/format/Reader.h>\n"}, "of format, which is built on the core"),
    ("the umbrella header includes a library built on it",
     {"include/quorl/Quorl.h": BASE["include/quorl/Quorl.h"] + "#include <quorl/format/Reader.h>\n"},
     "include/quorl/Quorl.h:6: the core includes"),
    ("another subsystem's private header",
     {"src/commands/Command.cpp": '#include "model/Walker.h"\n'}, "src/commands/Command.cpp:1: includes src/model/Walker.h"),
    ("a private header of the core from outside it, through an include directory",
     {"fuzz/Target.cpp": '#include "Walker.h"\n'}, "fuzz/Target.cpp:1: includes src/model/Walker.h"),
    ("a test of another subsystem's private header",
     {"tests/registry/RuntimeTest.cpp": '#include "model/Walker.h"\n'}, "a private header of model"),
    ("a shared internal header from a higher layer",
     {"src/registry/Runtime.cpp": '#include "foundation/Split.h"\n'}, None),
    ("a shared internal header from outside the core",
     {"src/format/Reader.cpp": '#include "foundation/Split.h"\n'}, "a private header of foundation"),
    ("a subsystem of the library without a layer",
     {"src/extra/CMakeLists.txt": LIBRARY}, "src/extra: is part of the library but has no layer"),
    ("a public header of the library left out of the umbrella header",
     {"include/quorl/Extra.h": "", "src/model/Extra.cpp": ""}, "does not include <quorl/Extra.h>"),
    ("a public header whose subsystem cannot be told",
     {"include/quorl/Loose.h": ""}, "cannot tell which subsystem owns <quorl/Loose.h>"),
]


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as stream:
            stream.write(text)


class LayeringCheck(unittest.TestCase):
    def setUp(self):
        self.saved = (check_layering.HEADER_ONLY, check_layering.SHARED_INTERNALS,
                      check_layering.EXCEPTIONS)
        check_layering.HEADER_ONLY = {}
        check_layering.SHARED_INTERNALS = {"src/foundation/Split.h": "why"}
        check_layering.EXCEPTIONS = []

    def tearDown(self):
        (check_layering.HEADER_ONLY, check_layering.SHARED_INTERNALS,
         check_layering.EXCEPTIONS) = self.saved

    def problems(self, extra):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {**BASE, **extra})
            return check_layering.check(root)

    def test_cases(self):
        for name, extra, expected in CASES:
            with self.subTest(name):
                problems = self.problems(extra)
                if expected is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertEqual(len(problems), 1, problems)
                    self.assertIn(expected, problems[0])

    def test_listed_exception_and_header_only_entry_are_honoured(self):
        check_layering.EXCEPTIONS = [("src/commands", "src/model/Walker.h", "why")]
        check_layering.HEADER_ONLY = {"quorl/Loose.h": "foundation"}
        extra = {"src/commands/Command.cpp": '#include "model/Walker.h"\n', "include/quorl/Loose.h": "",
                 "include/quorl/Quorl.h": BASE["include/quorl/Quorl.h"] + "#include <quorl/Loose.h>\n"}
        self.assertEqual(self.problems(extra), [])


if __name__ == "__main__":
    unittest.main()
