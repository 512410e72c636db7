#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers
"""Which README lines state a result that the tests check, and how blocks are put together."""

import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import readme_blocks  # noqa: E402

# (README line, (statement kept, checked expression, value) or None)
STATED = [
    ("out->addConnection(in);      // true", (None, "out->addConnection(in)", "true")),
    ("a == b;  // false: they differ", (None, "a == b", "false")),
    ('tint->getName();   // "Root.Group.Tint"', (None, "tint->getName()", '"Root.Group.Tint"')),
    ('p.getName();  // "Root.in", the owner node\'s port', (None, "p.getName()", '"Root.in"')),
    ("list.size();   // 1: only one is left", (None, "list.size()", "1")),
    ("const int position = inside->createCompoundPort(kPortInput, \"in\", t);   // -1",
     ("const int position = inside->createCompoundPort(kPortInput, \"in\", t);", "position", "-1")),
    ("const AddRefWrapper<Port> out = n->outputs()[0];  // 0",
     ("const AddRefWrapper<Port> out = n->outputs()[0];", "out", "0")),
    ("host.getRuntimeByName(\"S\"); // null if none", None),
    ("std::printf(\"%s\\n\", name);    // in name order", None),
    ("top->removeNode(\"Blur\");", None),
    ("out->connectedTo().size();  // 10 nodes", (None, "out->connectedTo().size()", "10")),
    ("x = y; // 12abc", None),
]

# (Python line, the check that follows it, or None)
PYTHON_STATED = [
    ("out.addConnection(port)   # True", "_readme_expect(_readme_value, True, 'out.addConnection(port)'"),
    ("count = len(nodes)  # 3: all of them", "_readme_expect(count, 3, 'count'"),
    ("nodes[0]   # <quorl.Node 'Root.A'>", "_readme_expect(repr(_readme_value), \"<quorl.Node 'Root.A'>\""),
    ("    return node.name not in self.nodes   # True", None),
    ("print(top.dump())   # the dump, as a string", None),
]

README = """# Title
<!-- readme-test: name=helper -->
```cpp
int twice(int x) { return 2 * x; }
```
<!-- readme-test: statements name=first uses=helper -->
```cpp
#include <cstdio>
int a = twice(2);
```
<!-- readme-test: continues=first -->
```cpp
a + 1;   // 5
```
<!-- readme-test: output=first -->
```
shown output
```
```sh
echo not C++
```
- In a list:
  ```cpp
  int inList() { return 1; }
  ```
"""


class StatedResults(unittest.TestCase):
    def test_lines(self):
        for line, expected in STATED:
            with self.subTest(line):
                self.assertEqual(readme_blocks.stated_result(line), expected)


class PythonStatedResults(unittest.TestCase):
    def test_lines(self):
        for line, expected in PYTHON_STATED:
            with self.subTest(line):
                block = readme_blocks.Block("python", 7, "t", [])
                block.lines = [line]
                checks = readme_blocks.python_lines(block, "README.md")[1:]
                if expected is None:
                    self.assertEqual(checks, [])
                else:
                    self.assertEqual(len(checks), 1)
                    self.assertTrue(checks[0].startswith(expected), checks[0])
                    self.assertTrue(checks[0].endswith(", 'README.md', 7)"), checks[0])


class Generate(unittest.TestCase):
    def test_blocks_are_put_together_in_order_with_their_readme_lines(self):
        with tempfile.TemporaryDirectory() as out:
            readme = os.path.join(out, "README.md")
            with open(readme, "w", encoding="utf-8") as stream:
                stream.write(README)
            self.assertEqual(readme_blocks.generate(readme, out), 0)
            with open(os.path.join(out, "blocks.cmake"), encoding="utf-8") as stream:
                manifest = stream.read()
            for test in ("helper", "first", "title", "title-2"):
                self.assertIn(f'"{test}|', manifest)
            # The output block belongs to the block it names.
            self.assertIn(f'|{os.path.join(out, "first.out")}"', manifest)
            with open(os.path.join(out, "first.out"), encoding="utf-8") as stream:
                self.assertEqual(stream.read(), "shown output\n")
            with open(os.path.join(out, "title.cpp"), encoding="utf-8") as stream:
                unit = stream.read().splitlines()
            with open(os.path.join(out, "title-2.cpp"), encoding="utf-8") as stream:
                self.assertIn("int inList() { return 1; }", stream.read().splitlines())
        # The helper at file scope, the hoisted include, then both blocks' statements in main.
        order = [unit.index(line) for line in ("int twice(int x) { return 2 * x; }", "#include <cstdio>",
                                                "int main()", "int a = twice(2);")]
        self.assertEqual(order, sorted(order))
        check = unit.index('ReadmeExpect::expectInteger(static_cast<long long>(a + 1), 5, "a + 1", 13);')
        self.assertEqual(unit[check - 1], '#line 13 "README.md"')


if __name__ == "__main__":
    unittest.main()
