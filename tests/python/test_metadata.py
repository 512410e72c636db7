# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

"""node.metadata, port.metadata and compound.metadata as mappings: the kinds,
refusals, announcements, and what reading makes."""

import math

import pytest

import quorl


@pytest.fixture
def node():
    root = quorl.Node(None, "Root")
    top = quorl.Compound(root)
    child = quorl.Node(None, "A")
    top.nodes.add(child)
    yield child


class Listening(quorl.HostEditor):
    def __init__(self):
        super().__init__()
        self.heard = []

    def quorl_onMetadataChange(self, type, metadata, key):
        self.heard.append((type, metadata.owner, key, key in metadata))


def test_python_values_map_onto_the_kinds_and_come_back(node):
    node.metadata["ui:position"] = (10.0, 20)
    node.metadata["ui:color"] = [1, 0.5, 0]
    node.metadata["ui:comment"] = "Grün"
    node.metadata["count"] = -(2 ** 63)
    node.metadata["ui:collapsed"] = True
    node.metadata["scale"] = 2.5

    assert dict(node.metadata) == {
        "count": -(2 ** 63), "scale": 2.5, "ui:collapsed": True, "ui:color": (1.0, 0.5, 0.0),
        "ui:comment": "Grün", "ui:position": (10.0, 20.0)}
    assert list(node.metadata) == sorted(node.metadata.keys())
    assert type(node.metadata["ui:collapsed"]) is bool and type(node.metadata["count"]) is int
    assert "scale" in node.metadata and 3 not in node.metadata and len(node.metadata) == 6
    assert "scale\0x" not in node.metadata
    del node.metadata["scale"]
    assert node.metadata.get("scale") is None and node.metadata.get("scale", 0) == 0
    with pytest.raises(KeyError):
        node.metadata["scale"]
    with pytest.raises(KeyError):
        del node.metadata["scale"]


def test_it_is_a_mutable_mapping(node):
    import collections.abc

    assert isinstance(node.metadata, collections.abc.MutableMapping)
    node.metadata.update({"ui:position": (1.0, 2.0)}, count=2)
    assert node.metadata == {"count": 2, "ui:position": (1.0, 2.0)}
    assert node.metadata.setdefault("count", 5) == 2
    assert node.metadata.pop("count") == 2 and node.metadata.pop("count", None) is None
    node.metadata.clear()
    assert len(node.metadata) == 0 and node.metadata != {"k": 1}


@pytest.mark.parametrize("key, value, error", [
    ("", 1, ValueError),
    ("k", math.nan, ValueError),
    ("k", -math.inf, ValueError),
    ("k", (1.0, math.nan), ValueError),
    ("k", "a\0b", ValueError),
    ("k", 2 ** 64, OverflowError),
    ("k", None, TypeError),
    ("k", {"x": 1}, TypeError),
    ("k", (1.0, "2"), TypeError),
    ("k", [True], TypeError),
])
def test_refused_values_raise_and_change_nothing(node, key, value, error):
    node.metadata["k"] = "kept"
    editor = Listening()
    node.registerEditor(editor)
    with pytest.raises(error):
        node.metadata[key] = value
    assert dict(node.metadata) == {"k": "kept"}
    assert editor.heard == []


def test_changes_are_heard_by_the_editors_of_the_node_concerned(node):
    editor = Listening()
    node.registerEditor(editor)
    port = node.outputs.addPort("out", None)
    compound = quorl.Compound(node)
    node.metadata["ui:position"] = (0.0, 0.0)
    node.metadata["ui:position"] = (0.0, 0.0)  # unchanged: not heard
    port.metadata["ui:color"] = (1.0, 0.0, 0.0)
    compound.metadata["ui:comment"] = "inside"
    del node.metadata["ui:position"]
    assert editor.heard == [
        (quorl.kMetadataSet, node, "ui:position", True),
        (quorl.kMetadataSet, port, "ui:color", True),
        (quorl.kMetadataSet, compound, "ui:comment", True),
        (quorl.kMetadataRemoved, node, "ui:position", False),
    ]
    assert port.metadata.owner == port and dict(compound.metadata) == {"ui:comment": "inside"}
    assert dict(node.metadata) == {}


def test_an_error_raised_by_an_editor_is_raised_by_the_change(node):
    class Raising(quorl.HostEditor):
        def quorl_onMetadataChange(self, type, metadata, key):
            raise RuntimeError("editor failed")

    editor = Raising()
    node.registerEditor(editor)
    with pytest.raises(RuntimeError, match="editor failed"):
        node.metadata["k"] = 1
    assert node.metadata["k"] == 1


def test_a_detached_map_belongs_to_nothing_and_is_heard_only_when_notified(node):
    editor = Listening()
    node.registerEditor(editor)
    detached = quorl.Metadata()
    detached["k"] = 1
    assert detached.owner is None and editor.heard == []
    node.notifyMetadataChange(quorl.kMetadataSet, detached, "k")
    assert editor.heard == [(quorl.kMetadataSet, None, "k", True)]
