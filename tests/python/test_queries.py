# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

"""Data-flow queries, node kinds with typed ports, and the library's diagnostic lines."""

import pytest

import quorl
from conftest import RecordingNode


@pytest.fixture
def chain(doc):
    """A.out -> B.in, B.out -> C.in."""
    nodes = [doc.add(name, inputs=["in"], outputs=["out"]) for name in "ABC"]
    for first, second in zip(nodes, nodes[1:]):
        assert first.outputs[0].addConnection(second.inputs[0])
    return nodes


@pytest.mark.parametrize(
    "first, second, loops",
    [("C.out", "A.in", True), ("A.out", "A.in", True), ("A.out", "C.in", False), ("A.in", "C.in", False)],
)
def test_would_create_cycle(doc, chain, first, second, loops):
    def port(path):
        node, name = path.split(".")
        found = doc.top.nodes[node]
        return found.outputs.get(name) or found.inputs.get(name)

    assert quorl.wouldCreateCycle(port(first), port(second)) is loops
    assert quorl.wouldCreateCycle(port(second), port(first)) is loops


def test_upstream_and_downstream_nodes(chain):
    a, b, c = chain
    assert quorl.downstreamNodes(a) == [b, c]
    assert quorl.upstreamNodes(c) == [b, a]
    assert quorl.downstreamNodes(c) == [] and quorl.downstreamNodes(None) == []


@pytest.fixture
def runtime():
    runtime = quorl.Runtime()
    runtime.createPortDataType("float")
    return runtime


def mix_definition(input_type="float"):
    definition = quorl.NodeDefinition("mix")
    assert definition.addPortTemplate(quorl.PortTemplate(quorl.kPortInput, "a", input_type, "0.5"))
    assert definition.addPortTemplate(quorl.PortTemplate(quorl.kPortOutput, "result", "float"))
    return definition


def test_a_definition_makes_nodes_with_its_ports(doc, runtime):
    definition = mix_definition()
    assert definition.portTemplates == [quorl.PortTemplate(quorl.kPortInput, "a", "float", "0.5"),
                                        quorl.PortTemplate(quorl.kPortOutput, "result", "float")]
    assert definition.getPortTemplate(5) == quorl.PortTemplate(quorl.kPortInput, "")
    status, node = definition.createNode(runtime, doc, "m1")
    assert status and node.name == "m1" and node.typeName == "mix" and node.container is doc
    assert (node.inputs["a"].dataType, node.inputs["a"].defaultValue) == (runtime.getPortDataType("float"), "0.5")
    assert [port.name for port in node.outputs] == ["result"]


def test_a_definition_reports_an_unknown_type_and_a_refused_port(doc, runtime):
    status, node = mix_definition("double").createNode(runtime, doc)
    assert node is None and status.errorString == 'Unknown port data type "double" for port "a" of node kind "mix"'
    refusing = RecordingNode(doc, "R")
    refusing.refuse.add("onPortListPortAdded")
    status = mix_definition().addPortsTo(refusing, runtime)
    assert status.errorString == 'Node "R" refused port "a"' and len(refusing.inputs) == 0


def test_diagnostic_lines_go_to_a_python_handler(doc, capfd):
    doc.add("A", outputs=["out"])
    doc.add("B", outputs=["out"])
    lines = []
    assert quorl.setDiagnosticHandler(lines.append) is None
    try:
        assert doc.findPortsForConnection("Root.A.out", "Root.B.out") is None
        assert doc.top.dump().startswith('Quorl Compound "Root"')  # the dump is returned, not handed on
    finally:
        assert quorl.setDiagnosticHandler(None) == lines.append
    assert lines == ["bad set of ports in findPortsForConnection: Root.A.out and Root.B.out\n"]
    assert capfd.readouterr().out == ""


def test_a_raising_diagnostic_handler_is_raised_after_the_call(doc):
    doc.add("A", outputs=["out"])

    def raising(line):
        raise RuntimeError("handler failed: " + line.strip())

    quorl.setDiagnosticHandler(raising)
    try:
        with pytest.raises(RuntimeError, match="handler failed: bad set of ports"):
            doc.findPortsForConnection("Root.A.out", "Root.A.out")
    finally:
        quorl.setDiagnosticHandler(None)
