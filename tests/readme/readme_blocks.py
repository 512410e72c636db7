#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers
"""Turns the code blocks of README.md into programs, so that the README's examples
are compiled and run by the tests and cannot drift from the library.

  readme_blocks.py generate README OUTDIR   writes one .cpp per C++ block and
                                            OUTDIR/blocks.cmake listing them
  readme_blocks.py generate-python README OUTDIR
                                            the same for the Python blocks, one .py each
  readme_blocks.py show README NAME         prints the block named NAME
  readme_blocks.py run PROGRAM EXPECTED     runs a block's program and compares its
                                            standard output with the file EXPECTED

A C++ block is by default a translation unit of its own: it is compiled and
linked, and run (with an empty main unless it has its own). A line
`<!-- readme-test: WORD... -->` just before the opening fence says otherwise:

  statements        the block is the body of main; its #include and
                    `using namespace` lines are moved to file scope
  name=NAME         other blocks (and the tests) refer to this block by NAME;
                    the test is called readme.NAME
  continues=NAME    statements run after those of block NAME, with its variables
  uses=NAME,NAME    the named blocks come first in this block's translation unit
  skip              not compiled; say in the README why the block is a sketch

A block of another language (or none) marked `<!-- readme-test: output=NAME -->`
is the standard output of block NAME: the test runs NAME and compares the two.

A Python block is a script of its own; `continues=NAME` (or `uses=NAME`) runs the
script of block NAME first. A line `EXPRESSION  # VALUE` or `NAME = EXPRESSION  # VALUE`,
with VALUE True, False, None, an integer, a 'text' or "text", or a <repr>, states
a result (a <repr> is compared with repr() of the expression).

In statements, a line `EXPRESSION; // VALUE` or `TYPE NAME = EXPRESSION; // VALUE`,
where VALUE is true, false, an integer or a "text" (optionally followed by a
space, `:` or `,` and words), states a result: the test checks that the expression (or NAME)
has that value, and fails naming the README line when it has not.
"""

import difflib
import os
import re
import subprocess
import sys

DIRECTIVE = re.compile(r"^<!--\s*readme-test:(.*?)-->\s*$")
FENCE = re.compile(r"^(\s*)```\s*([\w+-]*)\s*$")
HEADING = re.compile(r"^#+\s+(.*)$")
HOISTED = re.compile(r"^\s*(#\s*include\b|using\s+namespace\b)")
VALUE = r'(?P<value>true|false|-?\d+|"(?:[^"\\]|\\.)*")(?:$|[\s:,])'
STATED_DECLARATION = re.compile(
    r"^(?P<indent>\s*)(?P<type>[\w:<>,*&\s]+?)\s+(?P<name>[A-Za-z_]\w*)\s*=(?!=)(?P<init>[^;]*);\s*//\s*" + VALUE)
STATED_EXPRESSION = re.compile(r"^(?P<indent>\s*)(?P<expr>[^;/]+?);\s*//\s*" + VALUE)
CPP_LANGUAGES = {"cpp", "c++", "cxx"}
PYTHON_LANGUAGES = {"python", "py"}
PY_VALUE = r"""(?P<value>True|False|None|-?\d+|'[^']*'|"[^"]*"|<[^>]*>)(?:$|[\s:,])"""
PY_STATED_ASSIGNMENT = re.compile(r"^(?P<indent>\s*)(?P<name>[A-Za-z_]\w*)\s*=(?!=)[^#]*#\s*" + PY_VALUE)
PY_STATED_EXPRESSION = re.compile(r"^(?P<indent>\s*)(?P<expr>[^#]+?)\s*#\s*" + PY_VALUE)
PY_STATEMENT = re.compile(r"^\s*(return|def|class|if|elif|else|for|while|with|import|from|raise|assert|"
                          r"pass|del|global|lambda|yield|try|except|finally)\b")
WORDS = {"statements", "name", "continues", "uses", "skip", "output"}


class Block:
    def __init__(self, language, line, heading, words):
        self.language = language
        self.line = line  # README line of the first code line
        self.heading = heading
        self.lines = []
        self.options = {}
        for word in words:
            key, _, value = word.partition("=")
            self.options[key] = value
        self.name = self.options.get("name")

    def statements(self):
        return "statements" in self.options or "continues" in self.options

    def uses(self):
        value = self.options.get("uses", "")
        return [name for name in value.split(",") if name]


def read_blocks(readme):
    blocks, block, heading, directive = [], None, "readme", []
    with open(readme, encoding="utf-8") as stream:
        for number, text in enumerate(stream, start=1):
            text = text.rstrip("\n")
            fence = FENCE.match(text)
            if block is not None:
                if fence and not fence.group(2):
                    blocks.append(block)
                    block, directive = None, []
                else:
                    # A block inside a list item is indented as a whole.
                    block.lines.append(text[len(indent):] if text.startswith(indent) else text.lstrip())
                continue
            if fence:
                indent = fence.group(1)
                block = Block(fence.group(2).lower(), number + 1, heading, directive)
            elif HEADING.match(text):
                heading = HEADING.match(text).group(1)
            if text.strip():
                match = DIRECTIVE.match(text.strip())
                directive = match.group(1).split() if match else []
    return blocks


def slug(text):
    return re.sub(r"[^a-z0-9]+", "-", text.lower()).strip("-")


def name_tests(blocks, languages=CPP_LANGUAGES):
    """Gives every block of those languages a test name: its own name, else its heading's."""
    taken = {}
    for block in blocks:
        if block.language not in languages:
            continue
        base = block.name or slug(block.heading)
        taken[base] = taken.get(base, 0) + 1
        block.test = base if taken[base] == 1 else f"{base}-{taken[base]}"


def line_marker(number, readme):
    return f'#line {number} "{readme}"'


def stated_result(text):
    """The check a line states, as (statement to keep, checked expression, value), or None."""
    match = STATED_DECLARATION.match(text)
    if match:
        statement = text[:text.index("//")].rstrip()
        return statement, match.group("name"), match.group("value")
    match = STATED_EXPRESSION.match(text)
    if match:
        return None, match.group("expr").strip(), match.group("value")
    return None


def check_call(expression, value, number):
    if value in ("true", "false"):
        function, actual = "expectBool", f"static_cast<bool>({expression})"
    elif value.startswith('"'):
        function, actual = "expectText", expression
    else:
        function, actual = "expectInteger", f"static_cast<long long>({expression})"
    quoted = expression.replace("\\", "\\\\").replace('"', '\\"')
    return f'ReadmeExpect::{function}({actual}, {value}, "{quoted}", {number});'


def statement_lines(block, readme):
    """The block's lines for the body of main, each with its README line number."""
    out = []
    for offset, text in enumerate(block.lines):
        number = block.line + offset
        if HOISTED.match(text):
            continue
        out.append(line_marker(number, readme))
        stated = stated_result(text)
        if stated is None:
            out.append(text)
            continue
        statement, expression, value = stated
        indent = text[:len(text) - len(text.lstrip())]
        if statement is not None:
            out.append(statement)
        out.append(indent + check_call(expression, value, number))
    return out


def unit_lines(block, readme):
    return [line_marker(block.line, readme)] + block.lines


def translation_unit(block, by_name, readme):
    chain = [block]
    while "continues" in chain[0].options:
        chain.insert(0, by_name[chain[0].options["continues"]])
    used, seen = [], set()

    def use(name):
        if name in seen:
            return
        seen.add(name)
        for inner in by_name[name].uses():
            use(inner)
        used.append(by_name[name])

    for member in chain:
        for name in member.uses():
            use(name)

    out = ['#include "ReadmeExpect.h"']
    for member in used:
        out += unit_lines(member, readme)
    if not block.statements():
        out += unit_lines(block, readme)
        if not any(re.search(r"\bint\s+main\s*\(", text) for text in block.lines):
            out += ["int main() { return 0; }"]
        return out
    for member in chain:
        for offset, text in enumerate(member.lines):
            if HOISTED.match(text):
                out += [line_marker(member.line + offset, readme), text.strip()]
    out += ["int main()", "{"]
    for member in chain:
        out += statement_lines(member, readme)
    out += ["return ReadmeExpect::failures() == 0 ? 0 : 1;", "}"]
    return out


def block_problem(block, by_name):
    """What is wrong with a block's readme-test line, or None."""
    unknown = sorted(set(block.options) - WORDS)
    if unknown:
        return f"unknown readme-test word {', '.join(unknown)}; the words are {', '.join(sorted(WORDS))}"
    if block.name is not None and not re.fullmatch(r"[a-z0-9][a-z0-9-]*", block.name):
        return f"name={block.name}: a block name is lower-case letters, digits and dashes"
    missing = [name for name in block.uses() + [block.options.get("continues")] if name and name not in by_name]
    if missing:
        return f"no block is named {', '.join(missing)}"
    statements = [name for name in block.uses() if by_name[name].statements()]
    if statements:
        return f"uses={','.join(statements)} names statements; use continues= for those"
    return None


def write_if_changed(path, text):
    """Writes `text` unless the file holds it already, so that unchanged blocks are not rebuilt."""
    if os.path.exists(path):
        with open(path, encoding="utf-8") as stream:
            if stream.read() == text:
                return
    with open(path, "w", encoding="utf-8") as stream:
        stream.write(text)


def python_lines(block, readme):
    """A Python block's lines, each stated result followed by its check."""
    out = []
    for offset, text in enumerate(block.lines):
        number = block.line + offset
        out.append(text)
        if PY_STATEMENT.match(text):
            continue
        match = PY_STATED_ASSIGNMENT.match(text) or PY_STATED_EXPRESSION.match(text)
        if not match:
            continue
        expression = match.groupdict().get("name") or match.group("expr").strip()
        value = match.group("value")
        if match.re is PY_STATED_EXPRESSION:
            out[-1] = match.group("indent") + f"_readme_value = {expression}"
            expression_text, actual = expression, "_readme_value"
        else:
            expression_text, actual = expression, expression
        if value.startswith("<"):
            actual, value = f"repr({actual})", repr(value)
        out.append(match.group("indent")
                   + f"_readme_expect({actual}, {value}, {expression_text!r}, {readme!r}, {number})")
    return out


PYTHON_PRELUDE = """# Generated from README.md by readme_blocks.py.
_readme_failures = []


def _readme_expect(actual, stated, expression, readme, line):
    if actual != stated:
        _readme_failures.append(f"{readme}:{line}: {expression} is {actual!r}; the README says {stated!r}")
"""

PYTHON_EPILOGUE = """
for _readme_failure in _readme_failures:
    print(_readme_failure)
raise SystemExit(1 if _readme_failures else 0)
"""


def python_script(block, by_name, readme):
    chain, seen = [], set()

    def add(member):
        if member.name in seen:
            return
        if member.name:
            seen.add(member.name)
        for name in member.uses() + [member.options.get("continues")]:
            if name:
                add(by_name[name])
        chain.append(member)

    add(block)
    body = []
    for member in chain:
        body += python_lines(member, readme)
    return PYTHON_PRELUDE + "\n".join(body) + "\n" + PYTHON_EPILOGUE


def generate_python(readme, outdir):
    blocks = read_blocks(readme)
    name_tests(blocks, PYTHON_LANGUAGES)
    by_name = {block.name: block for block in blocks if block.name}
    os.makedirs(outdir, exist_ok=True)
    manifest = ["# Generated from README.md by readme_blocks.py: test name, script, README line."]
    problems, kept = [], {"blocks.cmake"}
    for block in blocks:
        if block.language not in PYTHON_LANGUAGES or "skip" in block.options:
            continue
        missing = [name for name in block.uses() + [block.options.get("continues")] if name and name not in by_name]
        if missing:
            problems.append(f"{readme}:{block.line - 1}: no block is named {', '.join(missing)}")
            continue
        script = os.path.join(outdir, block.test + ".py")
        write_if_changed(script, python_script(block, by_name, os.path.basename(readme)))
        kept.add(os.path.basename(script))
        manifest.append(f'list(APPEND QUORL_README_BLOCKS "{block.test}|{script}|{block.line}|")')
    for problem in problems:
        print(problem, file=sys.stderr)
    write_if_changed(os.path.join(outdir, "blocks.cmake"), "\n".join(manifest) + "\n")
    for name in os.listdir(outdir):
        if name not in kept and name.endswith(".py"):
            os.remove(os.path.join(outdir, name))
    return 1 if problems else 0


def generate(readme, outdir):
    blocks = read_blocks(readme)
    name_tests(blocks)
    by_name = {block.name: block for block in blocks if block.name}
    os.makedirs(outdir, exist_ok=True)
    manifest = ["# Generated from README.md by readme_blocks.py: test name, source file, README line,"
                " and the file of its expected standard output, if the README shows it."]
    problems = []
    outputs = {}
    for block in blocks:
        shows = block.options.get("output")
        if block.language in CPP_LANGUAGES or not shows:
            continue
        if shows not in by_name or by_name[shows].language not in CPP_LANGUAGES:
            problems.append(f"{readme}:{block.line - 1}: output={shows} names no C++ block")
            continue
        expected = os.path.join(outdir, shows + ".out")
        write_if_changed(expected, "".join(line + "\n" for line in block.lines))
        outputs[shows] = expected
    for block in blocks:
        if block.language not in CPP_LANGUAGES or "skip" in block.options:
            continue
        problem = block_problem(block, by_name)
        if problem:
            problems.append(f"{readme}:{block.line - 1}: {problem}")
            continue
        source = os.path.join(outdir, block.test + ".cpp")
        write_if_changed(source, "\n".join(translation_unit(block, by_name, os.path.basename(readme))) + "\n")
        expected = outputs.get(block.name, "") if block.name else ""
        manifest.append(f'list(APPEND QUORL_README_BLOCKS "{block.test}|{source}|{block.line}|{expected}")')
    for problem in problems:
        print(problem, file=sys.stderr)
    write_if_changed(os.path.join(outdir, "blocks.cmake"), "\n".join(manifest) + "\n")
    # Files of blocks that the README no longer has.
    kept = {os.path.basename(source) for source in re.findall(r'\|([^|]+\.cpp)\|', "\n".join(manifest))}
    kept |= {os.path.basename(path) for path in outputs.values()} | {"blocks.cmake"}
    for name in os.listdir(outdir):
        if name not in kept and name.endswith((".cpp", ".out")):
            os.remove(os.path.join(outdir, name))
    return 1 if problems else 0


def show(readme, name):
    for block in read_blocks(readme):
        if block.name == name:
            print("\n".join(block.lines))
            return 0
    print(f"{readme}: no block is named {name}", file=sys.stderr)
    return 1


def run(program, expected_file):
    """Runs a program; fails when it fails or prints other than the file EXPECTED holds."""
    result = subprocess.run([program], stdout=subprocess.PIPE, check=False)
    with open(expected_file, encoding="utf-8") as stream:
        expected = stream.read()
    actual = result.stdout.decode("utf-8", errors="replace")
    if actual != expected:
        diff = difflib.unified_diff(expected.splitlines(True), actual.splitlines(True),
                                    expected_file, "printed by the example")
        sys.stdout.write("".join(diff))
        print(f"the example's output differs from {expected_file}")
        return 1
    return result.returncode


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "run":
        return run(sys.argv[2], sys.argv[3])
    if len(sys.argv) == 4 and sys.argv[1] == "generate-python":
        return generate_python(sys.argv[2], sys.argv[3])
    if len(sys.argv) == 4 and sys.argv[1] == "generate":
        return generate(sys.argv[2], sys.argv[3])
    if len(sys.argv) == 4 and sys.argv[1] == "show":
        return show(sys.argv[2], sys.argv[3])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
