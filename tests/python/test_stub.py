# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

"""The type stub names what the module has, and nothing it lacks."""

import ast
import pathlib

import quorl

STUB = pathlib.Path(quorl.__file__).with_name("__init__.pyi")
# Names the stub introduces for typing only, and the one dunder it declares.
STUB_ONLY = {"_PortOwner", "_Sequence", "__version__"}
# Names of the file format and of diff and merge, which a build without it lacks.
FORMAT = {"NetworkFactory", "NetworkReader", "NetworkWriter", "NetworkChange", "NetworkDiff", "NetworkConflict",
          "NetworkMerge"}


def declared_by(item):
    if isinstance(item, (ast.FunctionDef, ast.ClassDef)):
        return [item.name]
    if isinstance(item, ast.AnnAssign):
        return [item.target.id]
    if isinstance(item, ast.Assign):
        return [target.id for target in item.targets]
    return []


def stub_names():
    """{top-level name: set of member names} as the stub declares them."""
    tree = ast.parse(STUB.read_text())
    declared = {}
    bases = {}
    for node in tree.body:
        if isinstance(node, ast.ClassDef):
            declared[node.name] = {member for item in node.body for member in declared_by(item)}
            bases[node.name] = [
                (base.value if isinstance(base, ast.Subscript) else base).id
                for base in node.bases
                if isinstance(base, (ast.Name, ast.Subscript))
            ]
        elif isinstance(node, ast.FunctionDef):
            declared[node.name] = set()
        elif isinstance(node, ast.AnnAssign):
            declared[node.target.id] = set()
    for name, parents in bases.items():
        for parent in parents:
            declared[name] |= declared.get(parent, set())
    return declared


def module_members(cls):
    return {name for name in vars(cls) if not name.startswith("_") or name in {"__len__", "__getitem__", "__iter__",
                                                                              "__contains__", "__bool__", "__copy__"}}


def test_the_stub_declares_every_public_name_and_member():
    declared = stub_names()
    absent = set() if hasattr(quorl, "NetworkReader") else FORMAT
    assert set(declared) - STUB_ONLY - absent == set(quorl.__all__)
    for name in quorl.__all__:
        value = getattr(quorl, name)
        if isinstance(value, type):
            members = set(value.__members__) if hasattr(value, "__members__") else module_members(value)
            missing = members - declared[name]
            assert not missing, f"{name} lacks {sorted(missing)} in the stub"
