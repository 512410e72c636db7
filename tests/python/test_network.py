# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

"""Building a network as the README's C++ example does, paths, lookups, the
sequence protocol of the lists and the dump."""

import pytest

import quorl
from conftest import FLOAT, connections


def test_readme_network():
    color = quorl.PortDataType.createNew("color")
    root = quorl.Node.createNew(None, "Root")
    top = quorl.Compound.createNew(root, None)

    source = quorl.Node.createNew(None, "Source")
    out = source.outputs.addPort("out", color)
    assert top.nodes.add(source)
    blur = quorl.Node.createNew(None, "Blur")
    in_ = blur.inputs.addPort("in", color)
    assert top.nodes.add(blur)

    assert out.addConnection(in_)
    assert in_.connectedTo[0] is out
    assert in_.fullPathName == "Root.Blur.in"

    group = quorl.Node.createNew(None, "Group")
    top.nodes.add(group)
    inside = quorl.Compound.createNew(group, None)
    position = inside.createCompoundPort(quorl.kPortInput, "in", color)
    assert position == 0
    inner_in = inside.innerInputs[position]
    assert inside.getReversePort(inner_in) is group.inputs[position]

    tint = quorl.Node.createNew(None, "Tint")
    inside.nodes.add(tint)
    assert inner_in.addConnection(tint.inputs.addPort("in", color))
    assert out.addConnection(group.inputs["in"])
    assert tint.fullPathName == "Root.Group.Tint"
    assert inner_in.fullPathName == "Root.Group.in"

    assert top.removeNode("Blur") is blur
    assert connections(out) == ["Root.Group.in"]


def test_lists_are_python_sequences(doc):
    node = doc.add("A", inputs=["x", "y", "x"])
    inputs = node.inputs
    assert len(inputs) == 3
    assert [port.name for port in inputs] == ["x", "y", "x"]
    assert inputs[-1] is inputs[2] and inputs["x"] is inputs[0]
    assert "y" in inputs and "z" not in inputs and inputs[1] in inputs
    assert inputs.get(7) is None and inputs.get("z") is None
    with pytest.raises(IndexError):
        inputs[3]
    with pytest.raises(KeyError):
        inputs["z"]
    assert [n.name for n in doc.top.nodes] == ["A"] and doc.top.nodes["A"] is node and node in doc.top.nodes


# where the library needs a text, None is a type error
NONE_FOR_A_TEXT = [
    pytest.param(lambda doc: doc.add("A", inputs=["in"]).inputs[None], id="port list [None]"),
    pytest.param(lambda doc: doc.top.nodes[None], id="node list [None]"),
    pytest.param(lambda doc: quorl.NetworkFactory(doc).findDataType(None), id="factory data type",
                 marks=pytest.mark.skipif(not hasattr(quorl, "NetworkFactory"), reason="built without the file format")),
]


@pytest.mark.parametrize("use", NONE_FOR_A_TEXT)
def test_none_for_a_text_is_a_type_error(doc, use):
    with pytest.raises(TypeError):
        use(doc)


def test_a_connection_list_changes_only_through_its_ports(doc):
    a = doc.add("A", outputs=["out"])
    b = doc.add("B", inputs=["in"])
    out, in_ = a.outputs[0], b.inputs[0]
    assert out.addConnection(in_)
    peers = in_.connectedTo
    # Each would leave the connection recorded at one end only.
    assert not peers.add(a.outputs.addPort("other")) and not peers.remove(out)
    assert peers.addPort("made") is None and not peers.movePort(0, 0)
    assert connections(in_) == ["Root.A.out"] and connections(out) == ["Root.B.in"]
    assert peers.parent is None


def test_names_and_values_are_properties(doc):
    node = doc.add("A", inputs=["x"])
    port = node.inputs["x"]
    node.name = "B"
    node.typeName = "Math/add"
    port.name = "y"
    port.defaultValue = "0.5"
    port.hidden = True
    assert (node.name, node.typeName, port.name, port.defaultValue, port.hidden) == ("B", "Math/add", "y", "0.5", True)
    assert (port.fullPathName, port.ioType, port.dataType, port.parent) == ("Root.B.y", quorl.kPortInput, FLOAT, node)
    assert repr(port) == "<quorl.Port 'Root.B.y' input>"
    assert repr(node) == "<quorl.Node 'Root.B'>" and repr(doc.top) == "<quorl.HostCompound 'Root'>"


@pytest.mark.parametrize(
    "path, type, mode, found",
    [
        ("Root.G.in", quorl.kPortInput, quorl.Container.eNodePortsOnly, "node input"),
        ("Root.G.in", quorl.kPortOutput, quorl.Container.eNodePortsOnly, None),
        ("Root.G.in", quorl.kPortOutput, quorl.Container.eIncludeInnerPorts, "inner input"),
        ("Root.G.out", quorl.kPortInput, quorl.Container.eIncludeInnerPorts, "inner output"),
        ("Root.G.missing", quorl.kPortInput, quorl.Container.eIncludeInnerPorts, None),
        ("Root.Nowhere.in", quorl.kPortInput, quorl.Container.eNodePortsOnly, None),
    ],
)
def test_port_lookup_with_search_modes(doc, path, type, mode, found):
    group = doc.add("G")
    inside = quorl.Compound(group)
    inside.createCompoundPort(quorl.kPortInput, "in", FLOAT)
    inside.createCompoundPort(quorl.kPortOutput, "out", FLOAT)
    expected = {
        "node input": group.inputs["in"],
        "inner input": inside.innerInputs["in"],
        "inner output": inside.innerOutputs["out"],
        None: None,
    }[found]
    assert doc.findPortFromPath(path, type, mode) is expected


def test_node_lookup_and_connection_lookup(doc):
    a = doc.add("A", outputs=["out"])
    b = doc.add("B", inputs=["in"])
    assert doc.findNodeFromPath("Root.A") is a and doc.findNodeFromPath("Root") is doc.root
    assert doc.findNodeFromPath("") is None and doc.findNodeFromPath("Root.Z") is None
    assert doc.findPortsForConnection("Root.B.in", "Root.A.out") == (a.outputs[0], b.inputs[0])
    assert doc.findPortsForConnection("Root.A.out", "Root.A.out") is None
    with pytest.raises(TypeError):
        doc.findNodeFromPath(None)  # the library needs a text here


@pytest.mark.parametrize(
    "first, first_port, second, second_port, error",
    [
        ("A", "out", "B", "in", ""),
        (None, "out", "B", "in", "Missing first node in makeConnection"),
        ("A", "out", None, "in", "Missing second node in makeConnection"),
        ("A", "nope", "B", "in", "Can't find port nope on A in makeConnection"),
        ("Refuser", "out", "B", "in", "Can't connect Root.Refuser.out to Root.B.in in makeConnection"),
    ],
)
def test_make_connection_reports_what_failed(doc, first, first_port, second, second_port, error):
    from conftest import RecordingNode

    nodes = {"A": doc.add("A", outputs=["out"]), "B": doc.add("B", inputs=["in"])}
    nodes["Refuser"] = doc.add("Refuser", outputs=["out"], node_class=RecordingNode)
    nodes["Refuser"].refuse.add("onPortAddConnection")
    status = doc.top.makeConnection(nodes.get(first), first_port, nodes.get(second), second_port)
    assert bool(status) is (error == "") and status.errorString == error


def test_dump_is_returned_and_printed(doc, capfd):
    a = doc.add("A", outputs=["out"])
    b = doc.add("B", inputs=["in"])
    a.outputs[0].addConnection(b.inputs[0])
    text = doc.top.dump()
    assert text.startswith('Quorl Compound "Root"\n')
    assert 'NODE 1 of compound "Root"\nname: Root.B\n' in text
    assert "  connected to out on node A\n" in text
    assert capfd.readouterr().out == ""
    doc.top.debugPrint()
    assert capfd.readouterr().out == text


def test_status_and_property_list_values():
    assert quorl.StatusStr() and not quorl.StatusStr("bad") and not quorl.StatusStr("")
    assert quorl.StatusStr(None).errorString == ""
    record = quorl.PropertyList()
    record.addStringPair("Output", "Root.A.out")
    child = quorl.PropertyList()
    child.addStringPair("0", "Root.B.out")
    record.addChildList("Connections", child)
    child.addStringPair("1", "changed after adding")
    assert record.pairs == [("Output", "Root.A.out")]
    assert record.getStringPairValue("Output") == "Root.A.out" and record.getStringPairValue("x") is None
    assert record.getChildList("Connections").pairs == [("0", "Root.B.out")]
    assert record.getChildList("None") is None


def test_property_list_children_are_copies_in_order():
    contents = quorl.PropertyList()
    contents.addStringPair("k", "v")
    record = quorl.PropertyList()
    record.addChildList("first", contents)
    record.addChildList("second")
    children = record.children
    assert [name for name, _ in children] == ["first", "second"]
    assert children[0][1].pairs == [("k", "v")]
    children[0][1].addStringPair("extra", "x")
    assert record.getChildList("first").pairs == [("k", "v")]
