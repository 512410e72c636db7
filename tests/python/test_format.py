# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

"""Saving and loading networks, with a factory written in Python, and the network check."""

import pytest

import quorl
from conftest import Document, HostCompound, RecordingNode, connections

pytestmark = pytest.mark.skipif(not hasattr(quorl, "NetworkReader"), reason="built without the file format")


@pytest.fixture
def saved(doc):
    """The text of a network with a connection across a compound node's pair."""
    source = doc.add("S", outputs=["out"])
    group = doc.add("G")
    inside = quorl.Compound(group)
    inside.createCompoundPort(quorl.kPortInput, "in", source.outputs[0].dataType)
    inner = doc.add("I", inputs=["in"], compound=inside)
    assert source.outputs[0].addConnection(group.inputs[0])
    assert inside.innerInputs[0].addConnection(inner.inputs[0])
    status, text = quorl.NetworkWriter.write(doc.root)
    assert status and text
    return text


class Factory(quorl.NetworkFactory):
    """Makes recording nodes and host compounds, and refuses the data type `refused`."""

    def createNode(self, name, typeName):
        return RecordingNode(self.container, name)

    def createCompound(self, owner):
        return HostCompound(owner)

    def findDataType(self, name):
        return None if name == "refused" else super().findDataType(name)


def test_a_saved_network_loads_into_python_classes(saved, collect):
    loaded_doc = Document()
    status, root = quorl.NetworkReader.read(saved, Factory(loaded_doc))
    assert status, status.errorString
    collect()
    group = root.compound.nodes["G"]
    assert type(group) is RecordingNode and type(group.compound) is HostCompound
    assert connections(root.compound.nodes["S"].outputs[0]) == ["Root.G.in"]
    assert quorl.checkNetwork(root)
    status, text = quorl.NetworkWriter.write(root)
    assert status and text == saved


@pytest.mark.parametrize(
    "change, error",
    [
        (lambda text: text.replace('"float"', '"refused"', 1), 'unknown data type \\"refused\\"'),
        (lambda text: text[:-5], "line"),
    ],
)
def test_a_load_that_fails_says_where(saved, change, error):
    status, root = quorl.NetworkReader.read(change(saved), Factory(None))
    assert not status and root is None
    assert error.replace("\\", "") in status.errorString


def test_an_exception_in_a_factory_fails_the_load_and_is_raised(saved):
    class Raising(quorl.NetworkFactory):
        def createCompound(self, owner):
            raise KeyError("no compounds here")

    with pytest.raises(KeyError, match="no compounds here"):
        quorl.NetworkReader.read(saved, Raising(None))


def test_files_are_written_and_read(doc, saved, tmp_path):
    path = tmp_path / "network.quorl.json"
    assert quorl.NetworkWriter.writeFile(doc.root, str(path))
    assert path.read_text() == saved
    status, root = quorl.NetworkReader.readFile(str(path))
    assert status and root.name == "Root"
    status, root = quorl.NetworkReader.readFile(str(tmp_path / "missing"))
    assert not status and root is None and str(tmp_path / "missing") in status.errorString


def test_the_network_check_reports_a_broken_rule(doc):
    a = doc.add("A", outputs=["out"])
    assert quorl.checkNetwork(doc.root)
    stranger = quorl.Node(None, "Stranger").inputs.addPort("in")
    assert a.outputs[0].addConnection(stranger)
    status = quorl.checkNetwork(doc.root)
    assert not status and "Root.A.out" in status.errorString
    a.outputs[0].removeAllConnections()


def test_clipboard_copies_and_pastes_with_outside_connections(doc):
    source = doc.add("S", outputs=["out"])
    node = doc.add("A", inputs=["in"])
    source.outputs[0].addConnection(node.inputs[0])
    text = quorl.NetworkClipboard.copy([node])
    assert text.startswith('{"format":"quorl-fragment"')
    status, pasted, made, dropped = quorl.NetworkClipboard.paste(
        text, doc.top, None, quorl.NetworkClipboard.kKeepOutsideConnections)
    assert status, status.getErrorString()
    assert [n.name for n in pasted] == ["A1"] and (made, dropped) == (1, 0)
    assert pasted[0].inputs[0].connectedTo[0] is source.outputs[0]
    status, copies = quorl.NetworkClipboard.duplicate([node])
    assert [n.name for n in copies] == ["A2"]
    status, pasted, made, dropped = quorl.NetworkClipboard.paste("{", doc.top)
    assert pasted == [] and "not a fragment" in status.getErrorString()
