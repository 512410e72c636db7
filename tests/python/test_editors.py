# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

"""Editors written in Python receive the notifiers' callbacks."""

import pytest

import quorl


class LoggingEditor(quorl.HostEditor):
    def __init__(self):
        super().__init__()
        self.log = []

    def quorl_onConnectionChange(self, type, first, second):
        self.log.append(("connection", type, first.name, second.name))

    def quorl_onCompoundConnectionChange(self, type, first, second):
        self.log.append(("compound connection", type, first.fullPathName, second.fullPathName))

    def quorl_onCompoundPortChange(self, type, port):
        self.log.append(("compound port", type, port.name))

    def quorl_onNodeChange(self, type, compound, node):
        self.log.append(("node", type, compound.name, node.name))


@pytest.fixture
def network(doc):
    a = doc.add("A", outputs=["out"])
    b = doc.add("B", inputs=["in"])
    group = doc.add("G")
    inside = quorl.Compound(group)
    inside.createCompoundPort(quorl.kPortInput, "x", None)
    inner = quorl.Node(doc, "I")
    inside.nodes.add(inner)
    inner.inputs.addPort("in", None)
    return a, b, group, inside, inner


# the notify call on the root node, and what the editor is told
NOTIFICATIONS = [
    (lambda a, b, g, c, i: (quorl.kConnectionAdded, b.inputs[0], a.outputs[0]), "notifyConnectionChange",
     ("connection", quorl.kConnectionAdded, "out", "in")),
    (lambda a, b, g, c, i: (quorl.kConnectionRemoved, i.inputs[0], c.innerInputs[0]), "notifyCompoundConnectionChange",
     ("compound connection", quorl.kConnectionRemoved, "Root.G.x", "Root.G.I.in")),
    (lambda a, b, g, c, i: (quorl.kCompoundPortRenamed, c.innerInputs[0]), "notifyCompoundPortChange",
     ("compound port", quorl.kCompoundPortRenamed, "x")),
    (lambda a, b, g, c, i: (quorl.kNodeAdded, c, i), "notifyNodeChange", ("node", quorl.kNodeAdded, "G", "I")),
]


@pytest.mark.parametrize("arguments, notify, told", NOTIFICATIONS, ids=[case[1] for case in NOTIFICATIONS])
def test_every_registered_editor_is_told_in_order(doc, network, arguments, notify, told):
    first, second = LoggingEditor(), LoggingEditor()
    doc.root.registerEditor(first)
    doc.root.registerEditor(second)
    doc.root.registerEditor(first)  # registered once only
    getattr(doc.root, notify)(*arguments(*network))
    assert first.log == [told] and second.log == [told]


def test_an_editor_that_goes_is_unregistered(doc):
    editor = LoggingEditor()
    doc.root.registerEditor(editor)
    kept = LoggingEditor()
    doc.root.registerEditor(kept)
    del editor
    doc.root.notifyNodeChange(quorl.kNodeChanged, doc.top, doc.root)
    assert kept.log == [("node", quorl.kNodeChanged, "Root", "Root")]


def test_an_unregistered_editor_is_not_told(doc):
    editor = LoggingEditor()
    doc.root.registerEditor(editor)
    doc.root.unregisterEditor(editor)
    doc.root.notifyNodeChange(quorl.kNodeChanged, doc.top, doc.root)
    assert editor.log == []


def test_a_raising_editor_does_not_stop_the_delivery(doc):
    class Raising(quorl.HostEditor):
        def quorl_onNodeChange(self, type, compound, node):
            raise RuntimeError("editor failed")

    raising, after = Raising(), LoggingEditor()
    doc.root.registerEditor(raising)
    doc.root.registerEditor(after)
    with pytest.raises(RuntimeError, match="editor failed"):
        doc.root.notifyNodeChange(quorl.kNodeRemoved, doc.top, doc.root)
    assert after.log == [("node", quorl.kNodeRemoved, "Root", "Root")]


def test_a_host_may_pass_change_kinds_of_its_own(doc):
    editor = LoggingEditor()
    doc.root.registerEditor(editor)
    doc.root.notifyNodeChange(quorl.ENodeChangeType(42), doc.top, doc.root)
    assert int(editor.log[0][1]) == 42
