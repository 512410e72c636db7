# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

"""Texts the library takes as C strings: a str with a NUL character in it
would end early there, so every binding refuses it with ValueError, as
Python's own open() does, and changes nothing."""

import pytest

import quorl
from conftest import FLOAT


def network(doc):
    node = doc.add("A", inputs=["in"], outputs=["out"])
    return node, node.inputs["in"]


# what the call is, and the call given a document, its node A and A's input
CALLS = [
    ("a port's name", lambda doc, node, port: setattr(port, "name", "x\0y")),
    ("a node's name", lambda doc, node, port: setattr(node, "name", "x\0y")),
    ("a node type name", lambda doc, node, port: setattr(node, "typeName", "x\0y")),
    ("a default value", lambda doc, node, port: setattr(port, "defaultValue", "1\0 2")),
    ("a node id", lambda doc, node, port: node.setId(node.id + "\0")),
    ("a new port", lambda doc, node, port: node.inputs.add(quorl.Port("x\0y", quorl.kPortInput))),
    ("a new port in a list", lambda doc, node, port: node.inputs.addPort("x\0y", FLOAT)),
    ("a data type name", lambda doc, node, port: port.setDataType(quorl.PortDataType("float\0int"))),
    ("a lookup by name", lambda doc, node, port: node.inputs["in\0out"]),
    ("a path", lambda doc, node, port: doc.findNodeFromPath("Root.A\0.B")),
    ("a compound port", lambda doc, node, port: doc.top.createCompoundPort(quorl.kPortInput, "x\0y", FLOAT)),
    ("a node to look up by id", lambda doc, node, port: quorl.findNodeById(doc.root, node.id + "\0")),
    ("a property key", lambda doc, node, port: quorl.PropertyList().addStringPair("k\0ey", "value")),
    ("a port template", lambda doc, node, port: quorl.PortTemplate(quorl.kPortInput, "x\0y")),
]


@pytest.mark.parametrize("call", [case[1] for case in CALLS], ids=[case[0] for case in CALLS])
def test_a_text_with_a_nul_character_is_refused_and_changes_nothing(doc, call):
    node, port = network(doc)
    before = quorl.NetworkWriter.write(doc.root)[1]
    with pytest.raises(ValueError, match="null character"):
        call(doc, node, port)
    assert quorl.NetworkWriter.write(doc.root)[1] == before


def test_a_file_name_with_a_nul_character_reads_and_writes_nothing(doc, tmp_path):
    (tmp_path / "dir").mkdir()
    with pytest.raises(ValueError, match="null character"):
        quorl.NetworkWriter.writeFile(doc.root, str(tmp_path / "dir" / "net\0.bak"))
    assert list((tmp_path / "dir").iterdir()) == []
    assert quorl.NetworkWriter.writeFile(doc.root, str(tmp_path / "dir" / "net"))
    with pytest.raises(ValueError, match="null character"):
        quorl.NetworkReader.readFile(str(tmp_path / "dir" / "net\0.bak"))


def test_a_hook_answering_a_text_with_a_nul_character_raises_after_the_call(doc):
    class Prefixing(quorl.Node):
        def onGetParentFullPathName(self):
            return "Root\0.A"

    node = doc.add("A", outputs=["out"], node_class=Prefixing)
    with pytest.raises(ValueError, match="null character"):
        node.outputs[0].fullPathName
