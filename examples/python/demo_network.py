#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

"""Builds the demo network of quorl-shell in Python, collapses part of it into
a compound node, and writes it as Graphviz DOT.

    python3 demo_network.py [FILE]     (default: demo-network.dot)

Render the picture with `dot -Tpng demo-network.dot -o demo-network.png`.
"""

import argparse

import quorl

# The node kinds used here: inputs and outputs, each a (name, data type) pair.
KINDS = {
    "color": ([], [("value", "color")]),
    "constant": ([], [("value", "float")]),
    "text": ([], [("value", "string")]),
    "mix": ([("a", "color"), ("b", "color"), ("amount", "float")], [("result", "color")]),
    "multiply": ([("a", "float"), ("b", "float")], [("product", "float")]),
    "output": ([("color", "color"), ("label", "string")], []),
}


class DemoCompound(quorl.Compound):
    """A compound that can make compound nodes, which collapsing needs."""

    def createNewCompound(self, name):
        owner = quorl.Node(self.owner.container, name)
        compound = DemoCompound(owner)
        return compound if self.nodes.add(owner) else None


class Document(quorl.Container):
    def __init__(self):
        super().__init__()
        self.runtime = quorl.Runtime()
        for type_name in ("float", "color", "string"):
            self.runtime.createPortDataType(type_name)
        self.root = quorl.Node(self, "Root")
        DemoCompound(self.root)

    def getRootNode(self):
        return self.root

    def getRuntime(self):
        return self.runtime

    def add(self, path, kind):
        """Adds a node of `kind` as the last name of `path` to the compound of the node before."""
        parent, _, name = path.rpartition(".")
        node = quorl.Node(self, name)
        node.typeName = kind
        inputs, outputs = KINDS[kind]
        for port, type_name in inputs:
            node.inputs.addPort(port, self.runtime.getPortDataType(type_name))
        for port, type_name in outputs:
            node.outputs.addPort(port, self.runtime.getPortDataType(type_name))
        self.findNodeFromPath(parent).compound.nodes.add(node)
        return node

    def connect(self, first, second):
        """Connects two ports given by path, in either order."""
        ports = self.findPortsForConnection(first, second)
        command = quorl.ConnectCommand()
        if not ports or not command.connect(self, *ports):
            raise RuntimeError(f"cannot connect {first} and {second}")


def build():
    doc = Document()
    for path, kind in [("Root.base", "color"), ("Root.tint", "color"), ("Root.mix", "mix"),
                       ("Root.out", "output"), ("Root.title", "text"), ("Root.amount", "constant"),
                       ("Root.fade", "multiply")]:
        doc.add(path, kind)

    # fade becomes a compound node whose ports mirror its own; inside, it halves its input a.
    fade = doc.findNodeFromPath("Root.fade")
    inside = DemoCompound(fade)
    for port in fade.inputs:
        inside.innerInputs.addPort(port.name, port.dataType)
    for port in fade.outputs:
        inside.innerOutputs.addPort(port.name, port.dataType)
    doc.add("Root.fade.half", "constant")
    doc.add("Root.fade.times", "multiply")

    for first, second in [("Root.fade.a", "Root.fade.times.a"), ("Root.fade.half.value", "Root.fade.times.b"),
                          ("Root.fade.times.product", "Root.fade.product"), ("Root.base.value", "Root.mix.a"),
                          ("Root.tint.value", "Root.mix.b"), ("Root.amount.value", "Root.fade.a"),
                          ("Root.fade.product", "Root.mix.amount"), ("Root.mix.result", "Root.out.color"),
                          ("Root.title.value", "Root.out.label")]:
        doc.connect(first, second)

    collapse = quorl.CreateCompoundCommand()
    collapse.setParentCompound(doc, "Root")
    collapse.setNewCompoundName("Blend")
    for name in ("base", "tint", "mix"):
        collapse.addNodeToMove(name)
    if not collapse.doit():
        raise RuntimeError("the collapse was refused")
    return doc


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def endpoint(port):
    """The DOT node a port is drawn on: its node, or a compound's record of its ports."""
    node = port.parentNode
    if port.isCompoundInternalPort() or node.isCompound():
        inner_inputs = port.isCompoundInternalPort() == (port.ioType == quorl.kPortOutput)
        return quoted(node.fullPathName + (" inputs" if inner_inputs else " outputs"))
    return quoted(node.fullPathName)


def write_dot(doc, out):
    edges = []

    def cluster(compound, depth):
        indent = "    " * depth
        for node in compound.nodes:
            sending = [port for port in node.outputs]
            if node.isCompound():
                inner = node.compound
                out.write(f"{indent}subgraph {quoted('cluster ' + node.fullPathName)} {{\n")
                out.write(f"{indent}    label={quoted(node.name)};\n")
                for side, ports in (("inputs", inner.innerInputs), ("outputs", inner.innerOutputs)):
                    label = "|".join(port.name for port in ports) or side
                    out.write(f"{indent}    {quoted(node.fullPathName + ' ' + side)} "
                              f"[shape=record, style=filled, fillcolor=gray90, label={quoted(label)}];\n")
                cluster(inner, depth + 1)
                out.write(f"{indent}}}\n")
                sending += list(inner.innerInputs)
            else:
                out.write(f"{indent}{quoted(node.fullPathName)} [shape=box, label={quoted(node.name)}];\n")
            for port in sending:
                for peer in port.connectedTo:
                    edges.append(f"{endpoint(port)} -> {endpoint(peer)} "
                                 f"[label={quoted(port.name + ' -> ' + peer.name)}];")

    out.write("digraph network {\n    rankdir=LR;\n")
    cluster(doc.root.compound, 1)
    for edge in edges:
        out.write(f"    {edge}\n")
    out.write("}\n")


def main():
    arguments = argparse.ArgumentParser(description=" ".join(__doc__.split("\n\n")[0].split()))
    arguments.add_argument("file", nargs="?", default="demo-network.dot", help="the DOT file to write")
    path = arguments.parse_args().file
    doc = build()
    with open(path, "w", encoding="utf-8") as out:
        write_dot(doc, out)
    print(f"wrote {path}: {len(doc.root.compound.nodes)} top-level nodes, Blend holds "
          f"{', '.join(node.name for node in doc.findNodeFromPath('Root.Blend').compound.nodes)}")


if __name__ == "__main__":
    main()
