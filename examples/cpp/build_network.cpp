// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Builds a small image network, one of whose nodes is a compound node, and
// prints it as a tree: every node with its ports and the ports feeding them.

#include <quorl/Quorl.h>

#include <cstdio>

using namespace Quorl;

namespace {

// A plain node of `kind` with the ports given, added to `compound`.
AddRefWrapper<Node> addNode(Compound& compound, const char* name, const char* kind,
                            const AddRefWrapper<PortDataType>& image, const char* input, const char* output)
{
    const AddRefWrapper<Node> node = Node::createNew(nullptr, name);
    node->setNodeTypeName(kind);
    if (input)
        node->inputs().addPort(input, image);
    if (output)
        node->outputs().addPort(output, image);
    compound.nodes().add(node);
    return node;
}

// One line per port: an input with the ports feeding it, an output with those it feeds.
void printPorts(PortList& ports, const char* arrow, int depth)
{
    for (int i = 0; i < ports.size(); ++i) {
        const AddRefWrapper<Port> port = ports[i];
        std::printf("%*s%s", depth * 2 + 2, "", port->getName());
        PortList& peers = port->connectedTo();
        for (int j = 0; j < peers.size(); ++j)
            std::printf("%s %s", j == 0 ? arrow : ",", peers[j]->getFullPathName().getName());
        std::printf("\n");
    }
}

void printCompound(Compound& compound, int depth)
{
    for (int i = 0; i < compound.nodes().size(); ++i) {
        const AddRefWrapper<Node> node = compound.nodes()[i];
        std::printf("%*s%s (%s)\n", depth * 2, "", node->getName(), node->getNodeTypeName());
        printPorts(node->inputs(), " <-", depth);
        printPorts(node->outputs(), " ->", depth);
        if (const AddRefWrapper<Compound> inside = node->getAsCompound())
            printCompound(*inside, depth + 1);
    }
}

} // namespace

int main()
{
    const AddRefWrapper<PortDataType> image = PortDataType::createNew("image");
    const AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
    const AddRefWrapper<Compound> top = Compound::createNew(root, nullptr);

    const AddRefWrapper<Node> read = addNode(*top, "Read", "File/read", image, nullptr, "out");
    const AddRefWrapper<Node> soften = addNode(*top, "Soften", "compound", image, nullptr, nullptr);
    const AddRefWrapper<Node> write = addNode(*top, "Write", "File/write", image, "in", nullptr);

    // Soften holds a blur, reached through the port pairs "in" and "out".
    const AddRefWrapper<Compound> inside = Compound::createNew(soften, nullptr);
    const int in = inside->createCompoundPort(kPortInput, "in", image);
    const int out = inside->createCompoundPort(kPortOutput, "out", image);
    const AddRefWrapper<Node> blur = addNode(*inside, "Blur", "Filter/blur", image, "in", "out");

    read->outputs()["out"]->addConnection(soften->inputs()[in]);
    inside->innerInputs()[in]->addConnection(blur->inputs()["in"]);
    blur->outputs()["out"]->addConnection(inside->innerOutputs()[out]);
    soften->outputs()[out]->addConnection(write->inputs()["in"]);

    std::printf("%s\n", root->getName());
    printCompound(*top, 1);
    return 0;
}
