# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

"""Reference counts shared between Python and the library, pieces that outlive
their owners, and Python subclass instances that the library holds."""

import gc
import sys
import weakref

import pytest

import quorl
from conftest import FLOAT, Document


def test_a_python_object_holds_one_reference(doc):
    node = quorl.Node(doc, "N")
    assert node.refCount == 1
    assert doc.top.nodes.add(node) and node.refCount == 2
    again = doc.top.nodes["N"]
    assert again is node and node.refCount == 2
    doc.top.removeNode("N")
    assert node.refCount == 1


def test_a_node_comes_back_from_the_library_after_python_let_go(doc):
    doc.top.nodes.add(quorl.Node(doc, "N"))
    node = doc.top.nodes["N"]
    assert node.name == "N" and node.refCount == 2


# a piece kept past its owner, and what it reports once the owner has gone
OUTLIVING = [
    ("port of a node", lambda n, c: n.inputs["in"], lambda p: (p.fullPathName, p.parent, p.parentNode), ("in", None, None)),
    ("compound of a node", lambda n, c: c, lambda c: (c.owner, c.name, c.createCompoundPort(quorl.kPortInput, "x", FLOAT)), (None, "", -1)),
    ("inner port of a compound", lambda n, c: c.innerInputs["in"], lambda p: (p.fullPathName, p.parent), ("in", None)),
    ("node in a compound", lambda n, c: c.nodes["Inner"], lambda i: (i.fullPathName, i.parentCompound), ("Inner", None)),
]


@pytest.mark.parametrize("kept, take, ask, answer", OUTLIVING, ids=[case[0] for case in OUTLIVING])
def test_a_piece_kept_past_its_owner_is_safe_to_ask(doc, collect, kept, take, ask, answer):
    node = quorl.Node(doc, "G")
    compound = quorl.Compound(node)
    compound.createCompoundPort(quorl.kPortInput, "in", FLOAT)
    compound.nodes.add(quorl.Node(doc, "Inner"))
    piece = take(node, compound)
    del node, compound
    collect()
    assert ask(piece) == answer


def test_a_list_keeps_its_owner_alive(doc, collect):
    node = quorl.Node(doc, "N")
    watcher = weakref.ref(node)
    inputs = node.inputs
    del node
    collect()
    # The list asks its owner before every change, so the owner must still be there.
    assert watcher() is not None
    assert inputs.addPort("in", FLOAT).parent is watcher()
    del inputs
    collect()
    assert watcher() is None


def test_dropping_the_root_frees_the_network(collect):
    root = quorl.Node(None, "Root")
    top = quorl.Compound(root)
    nodes = [quorl.Node(None, name) for name in "ABC"]
    watchers = [weakref.ref(node) for node in nodes]
    for node in nodes:
        top.nodes.add(node)
    kept = nodes[1].outputs.addPort("out", FLOAT)
    del nodes, node, root, top
    collect()
    assert all(watcher() is None for watcher in watchers)
    assert kept.refCount == 1 and kept.parent is None


class Remembering(quorl.Node):
    def __init__(self, name):
        super().__init__(None, name)
        self.note = "kept"

    def onPortSetName(self, port, name):
        return name != "refused"


def test_a_python_subclass_instance_lives_as_long_as_the_library_holds_it(doc, collect):
    doc.top.nodes.add(Remembering("N"))
    collect()
    node = doc.top.nodes["N"]
    assert type(node) is Remembering and node.note == "kept"
    port = node.inputs.addPort("in", FLOAT)
    del node
    collect()
    port.name = "refused"  # the library asks the Python override, which is still there
    assert port.name == "in"

    watcher = weakref.ref(doc.top.nodes["N"])
    doc.top.removeNode("N")
    del port
    collect()
    assert watcher() is None


def test_a_document_and_its_python_nodes_go_together(collect):
    class DocumentNode(quorl.Node):
        def document(self):
            return self.container  # asked of the library, so no cycle through it

    doc = Document()
    node = DocumentNode(doc, "N")
    doc.top.nodes.add(node)
    assert node.document() is doc
    watchers = [weakref.ref(doc), weakref.ref(node)]
    del doc, node
    collect()
    assert [watcher() for watcher in watchers] == [None, None]


def test_a_python_subclass_instance_goes_at_once_when_only_python_held_it():
    node = Remembering("N")
    watcher = weakref.ref(node)
    del node
    assert watcher() is None


@pytest.mark.parametrize("base", [quorl.Node, quorl.Compound])
def test_a_subclass_may_not_replace_the_finalizer_that_keeps_it(base):
    with pytest.raises(TypeError, match="must not define __del__"):
        type("Finalizing", (base,), {"__del__": lambda self: None})
    assert issubclass(type("Plain", (base,), {}), base)


def test_a_python_compound_made_by_a_hook_stays_what_it_was(doc, collect):
    doc.add("M")
    command = quorl.CreateCompoundCommand()
    command.setParentCompound(doc, "Root")
    command.addNodeToMove("M")
    assert command.doit()
    collect()
    made = doc.findNodeFromPath("Root.Compound").compound
    assert type(made).__name__ == "HostCompound" and made.refuse == set()


def test_a_container_that_goes_is_forgotten(collect):
    class Doc(quorl.Container):
        pass

    runtime = quorl.Runtime()
    doc = Doc()
    node = quorl.Node(doc, "N")
    quorl.Container.registerWithUUID("lifetime-uuid", doc)
    runtime.registerContainer(doc)
    assert node.container is doc and quorl.Container.getFromUUID("lifetime-uuid") is doc
    del doc
    collect()
    assert node.container is None
    assert quorl.Container.getFromUUID("lifetime-uuid") is None
    runtime.forceRebuildCompounds()  # must not reach the container that went


def test_a_command_keeps_its_container(collect):
    doc = Document()
    doc.add("A", outputs=["out"])
    doc.add("B", inputs=["in"])
    command = quorl.ConnectCommand()
    assert command.connect(doc, doc.findPortFromPath("Root.A.out", quorl.kPortOutput),
                           doc.findPortFromPath("Root.B.in", quorl.kPortInput))
    watcher = weakref.ref(doc)
    del doc
    collect()
    assert watcher() is not None and command.undo(watcher())


@pytest.mark.parametrize("base", [quorl.Node, quorl.Compound])
def test_the_collector_may_run_while_a_subclass_instance_is_made(base):
    # Making the first instance of a class allocates, which may start the
    # collector before the instance's C++ object is laid out.
    thresholds = gc.get_threshold()
    gc.set_threshold(1)
    try:
        for _ in range(3):
            fresh = type("Fresh", (base,), {})
            made = fresh(quorl.Node(None, "Owner")) if base is quorl.Compound else fresh(None, "N")
            assert type(made) is fresh
    finally:
        gc.set_threshold(*thresholds)


def connect_undo_redo(command, doc):
    ports = doc.findPortsForConnection("Root.A.out", "Root.B.in")
    return command.connect(doc, *ports) and command.undo(doc) and command.redo(doc)


# each command with the calls that hand it the container
COMMAND_CALLS = [
    (quorl.ConnectCommand, connect_undo_redo),
    (quorl.CreateCompoundCommand, lambda command, doc: command.setParentCompound(doc, "Root") and command.undo(doc)),
    (quorl.ModifyCompoundPortCommand, lambda command, doc: command.setParentCompound(doc, "Root")),
]


@pytest.mark.parametrize("make, use", COMMAND_CALLS, ids=[case[0].__name__ for case in COMMAND_CALLS])
def test_a_command_holds_its_container_once_and_visibly_to_the_collector(collect, make, use):
    doc = Document()
    doc.add("A", outputs=["out"])
    doc.add("B", inputs=["in"])
    command = make()
    assert use(command, doc)
    held = sys.getrefcount(doc)
    for _ in range(5):
        assert use(command, doc)
    assert sys.getrefcount(doc) == held
    # A document that holds its own undo stack still goes.
    doc.undoStack = [command]
    watcher = weakref.ref(doc)
    del doc, command
    collect()
    assert watcher() is None
