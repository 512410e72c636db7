# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

"""The three commands with undo and redo: snapshot, do, check, undo, compare,
redo, check."""

import pytest

import quorl
from conftest import Document, RecordingNode, connections


def snapshot(doc):
    """Every node path with its ports' names and peers, depth first."""
    lines = []

    def walk(compound):
        for node in compound.nodes:
            for port in list(node.inputs) + list(node.outputs):
                lines.append((port.fullPathName, port.ioType, tuple(sorted(connections(port)))))
            if node.isCompound():
                inner = node.compound
                for port in list(inner.innerInputs) + list(inner.innerOutputs):
                    lines.append(("inner " + port.fullPathName, port.ioType, tuple(sorted(connections(port)))))
                walk(inner)

    walk(doc.top)
    return lines


@pytest.fixture
def wired(doc):
    """E.out feeds B.in; A.out is free; B.in is what the connect commands act on."""
    doc.add("A", outputs=["out"])
    doc.add("E", outputs=["out"])
    doc.add("B", inputs=["in"])
    assert doc.findPortFromPath("Root.E.out", quorl.kPortOutput).addConnection(
        doc.findPortFromPath("Root.B.in", quorl.kPortInput))
    return doc


def port(doc, path):
    """The output at `path`, else the input."""
    return doc.findPortFromPath(path, quorl.kPortOutput) or doc.findPortFromPath(path, quorl.kPortInput)


# the edit, and B.in's sources after it
CONNECT_EDITS = [
    ("connect", lambda c, doc: c.connect(doc, port(doc, "Root.B.in"), port(doc, "Root.A.out")), ["Root.A.out"]),
    ("disconnect", lambda c, doc: c.disconnect(doc, port(doc, "Root.E.out"), port(doc, "Root.B.in")), []),
    ("disconnectAll", lambda c, doc: c.disconnectAll(doc, port(doc, "Root.B.in")), []),
]


@pytest.mark.parametrize("name, edit, sources", CONNECT_EDITS, ids=[case[0] for case in CONNECT_EDITS])
def test_connect_command_undo_and_redo(wired, name, edit, sources):
    command = quorl.ConnectCommand()
    before = snapshot(wired)
    assert edit(command, wired)
    after = snapshot(wired)
    assert connections(port(wired, "Root.B.in")) == sources
    assert command.undo(wired)
    assert snapshot(wired) == before
    assert command.redo(wired)
    assert snapshot(wired) == after


def test_connect_command_refuses_without_container_or_port(wired):
    command = quorl.ConnectCommand()
    before = snapshot(wired)
    assert not command.connect(None, port(wired, "Root.A.out"), port(wired, "Root.B.in"))
    assert not command.connect(wired, None, port(wired, "Root.B.in"))
    assert not command.undo(wired)
    assert snapshot(wired) == before


def test_modify_compound_port_command_undo_and_redo():
    runtime = quorl.Runtime()
    runtime.createPortDataType("float")
    doc = Document(runtime)
    group = doc.add("G")
    inside = quorl.Compound(group)
    inside.createCompoundPort(quorl.kPortInput, "a", runtime.getPortDataType("float"))
    inside.createCompoundPort(quorl.kPortOutput, "gone", runtime.getPortDataType("float"))
    doc.add("S", outputs=["out"])
    assert doc.top.makeConnection(doc.top.nodes["S"], "out", group, "a")

    command = quorl.ModifyCompoundPortCommand()
    assert command.setParentCompound(doc, "Root.G")
    assert command.renamePort("a", "b")
    assert command.createPort(quorl.kPortInput, "c", "float")
    assert command.deletePort("gone")
    assert not command.createPort(quorl.kPortInput, "d", "no such type")
    before = snapshot(doc)
    assert command.doit()
    after = snapshot(doc)
    assert [p.name for p in group.inputs] == ["b", "c"] and len(group.outputs) == 0
    assert connections(group.inputs["b"]) == ["Root.S.out"]
    assert command.getFailedCount() == 0
    command.undo(doc)
    assert snapshot(doc) == before
    command.redo(doc)
    assert snapshot(doc) == after


def test_modify_compound_port_command_counts_what_an_owner_refused(doc):
    runtime = quorl.Runtime()
    runtime.createPortDataType("float")
    doc.runtime = runtime
    group = doc.add("G", node_class=RecordingNode)
    inside = quorl.Compound(group)
    inside.createCompoundPort(quorl.kPortInput, "a", runtime.getPortDataType("float"))
    group.refuse.add("onPortSetName")
    command = quorl.ModifyCompoundPortCommand()
    assert command.setParentCompound(doc, "Root.G")
    assert command.renamePort("a", "b") and command.createPort(quorl.kPortInput, "c", "float")
    assert command.doit()
    assert command.getFailedCount() == 1
    assert [port.name for port in group.inputs] == ["a", "c"]


def test_create_compound_command_collapses_through_a_python_hook(doc):
    source = doc.add("S", outputs=["out"])
    middle = doc.add("M", inputs=["in"], outputs=["out"])
    sink = doc.add("T", inputs=["in"])
    source.outputs[0].addConnection(middle.inputs[0])
    middle.outputs[0].addConnection(sink.inputs[0])

    command = quorl.CreateCompoundCommand()
    assert command.setParentCompound(doc, "Root")
    command.setNewCompoundName("Box")
    assert command.addNodeToMove("M")
    assert command.doit()
    assert command.getCreatedCompoundPath() == "Root.Box"
    box = doc.findNodeFromPath("Root.Box")
    assert middle.parentCompound is box.compound
    assert connections(source.outputs[0]) == ["Root.Box.in"]
    assert connections(sink.inputs[0]) == ["Root.Box.out"]
    assert not command.undo(doc) and not command.redo(doc)


def test_expand_compound_command_is_the_inverse_of_collapse(doc):
    source = doc.add("S", outputs=["out"])
    sink = doc.add("T", inputs=["in"])
    doc.add("M", inputs=["in"], outputs=["out"])
    middle = doc.findNodeFromPath("Root.M")
    source.outputs[0].addConnection(middle.inputs[0])
    middle.outputs[0].addConnection(sink.inputs[0])
    original = snapshot(doc)
    collapse = quorl.CreateCompoundCommand()
    assert collapse.setParentCompound(doc, "Root") and collapse.addNodeToMove("M") and collapse.doit()
    collapsed = snapshot(doc)

    expand = quorl.ExpandCompoundCommand()
    assert not expand.setCompoundNode(doc, "Root.S")
    assert expand.setCompoundNode(doc, collapse.getCreatedCompoundPath())
    assert expand.doit()
    assert snapshot(doc) == original
    assert expand.getRenames() == [] and expand.getDroppedConnectionCount() == 0
    assert middle.parentCompound is doc.top
    assert expand.undo(doc) and snapshot(doc) == collapsed
    assert expand.redo(doc) and snapshot(doc) == original


def test_expand_compound_command_takes_a_namesake_by_handle(doc):
    first = doc.add("G")
    quorl.Compound(first)
    second = doc.add("G")
    inside = quorl.Compound(second)
    doc.add("I", compound=inside)
    expand = quorl.ExpandCompoundCommand()
    assert not expand.setCompoundNode(None)
    assert expand.setCompoundNode(second) and expand.doit()
    assert [node.name for node in doc.top.nodes] == ["G", "I"]
    assert doc.top.nodes[0] is first


def test_unique_node_name_appends_the_first_free_number(doc):
    assert quorl.uniqueNodeName(doc.top, "A") == "A"
    doc.add("A")
    doc.add("A1")
    assert quorl.uniqueNodeName(doc.top, "A") == "A2"
    with pytest.raises(ValueError):
        quorl.uniqueNodeName(doc.top, "A\0")


def test_create_compound_command_without_compound_factory_changes_nothing():
    class PlainDocument(quorl.Container):
        def __init__(self):
            super().__init__()
            self.root = quorl.Node(self, "Root")
            self.top = quorl.Compound(self.root)

        def getRootNode(self):
            return self.root

    doc = PlainDocument()
    doc.top.nodes.add(quorl.Node(doc, "M"))
    command = quorl.CreateCompoundCommand()
    assert command.setParentCompound(doc, "Root") and command.addNodeToMove("M")
    assert not command.doit()
    assert [node.name for node in doc.top.nodes] == ["M"]
