// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Compound.h>

#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include "foundation/DiagnosticOutput.h"
#include "model/PortAccess.h"

#include <vector>

namespace Quorl {

namespace {

// The dump is for inspecting models as they are, so a missing piece prints as
// the empty text rather than stopping the dump.
const char* nameOrEmpty(const Namable* named)
{
    return named ? named->getName() : "";
}

// The node or compound whose list holds the port; an inner port names its compound.
const char* parentName(Port& port)
{
    const AddRefWrapper<Compound> compound = port.getParentCompound();
    if (compound)
        return compound->getName();
    return nameOrEmpty(port.getParentNode().get());
}

void printPortList(const char* title, PortList& ports)
{
    printDiagnostic("\n%d %s:\n", ports.size(), title);
    for (int i = 0; i < ports.size(); ++i) {
        const AddRefWrapper<Port> port = ports[i];
        printDiagnostic("#%d:  \"%s\" of type \"%s\"\n", i, port->getName(), nameOrEmpty(port->getDataType().get()));
        for (Port* peer : PortAccess::connectionEntries(*port))
            printDiagnostic("  connected to %s on node %s\n", peer->getName(), parentName(*peer));
    }
}

void printNode(Node& node, int position)
{
    printDiagnostic("\n====================================\n");
    printDiagnostic("NODE %d of compound \"%s\"\n", position, nameOrEmpty(node.getParentCompound().get()));
    printDiagnostic("name: %s\n", node.getFullPathName().getName());
    printPortList("inputs", node.inputs());
    printPortList("outputs", node.outputs());
}

// The compound's own block, up to its node count.
void printCompoundHeader(Compound& compound)
{
    printDiagnostic("Quorl Compound \"%s\"\n", compound.getName());
    printPortList("Internal Inputs", compound.innerInputs());
    printPortList("Internal Outputs", compound.innerOutputs());
    // A compound without owner node has no outer ports: its lists show as empty.
    const AddRefWrapper<Node> owner = compound.getAsNode();
    const AddRefWrapper<PortList> noPorts = owner ? AddRefWrapper<PortList>() : PortList::createNew();
    printPortList("Inputs", owner ? owner->inputs() : *noPorts);
    printPortList("Outputs", owner ? owner->outputs() : *noPorts);
    printDiagnostic("%d nodes\n", compound.nodes().size());
}

// Depth first over a stack of its own, so that any depth of nesting prints. A
// compound node is shown by its compound's block in place of a NODE block;
// positions stay list positions, so the NODE numbers skip it.
void printCompound(Compound& top)
{
    struct Frame {
        AddRefWrapper<Compound> compound;
        int next;
    };
    printCompoundHeader(top);
    std::vector<Frame> stack{{AddRefWrapper<Compound>(&top), 0}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        NodeList& nodes = frame.compound->nodes();
        if (frame.next >= nodes.size()) {
            stack.pop_back();
            continue;
        }
        const int position = frame.next++;
        const AddRefWrapper<Node> node = nodes[position];
        if (!node->isCompound()) {
            printNode(*node, position);
            continue;
        }
        const AddRefWrapper<Compound> inner = node->getAsCompound();
        printCompoundHeader(*inner);
        stack.push_back({inner, 0});
    }
}

} // namespace

void Compound::debugPrint()
{
    printCompound(*this);
}

} // namespace Quorl
