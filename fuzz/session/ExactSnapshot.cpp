// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "ExactSnapshot.h"

#include "NetworkSnapshot.h"

#include <quorl/Compound.h>
#include <quorl/Metadata.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <sstream>
#include <utility>
#include <vector>

namespace QuorlFuzz {

namespace {

// Writes a network as text with the address of each object in it, so that the text changes when
// another object takes the place of an equal one. exactSnapshot() takes nodes from its own stack
// instead of recursing, writes a node's own line and hands each of its port lists to writePorts(),
// which puts one port on a line with its peers behind it in stored order. Since addresses count, a
// text can be compared only with one taken in the same run.
void writePorts(std::ostringstream& out, const char* title, Quorl::PortList& ports)
{
    out << "  " << title << ":";
    for (int index = 0; index < ports.size(); ++index) {
        const Quorl::AddRefWrapper<Quorl::Port> port = ports[index];
        out << "\n    " << port.get() << " '" << port->getName() << "' type=" << port->getDataType().get()
            << " default='" << port->getPortDefaultValue() << "' hidden=" << port->isPortHidden()
            << " parent=" << port->getParent() << metadataText(std::as_const(*port).metadata()) << " ->";
        // A port without connections ends its line at "->", and connectedTo() is not asked for it.
        if (!port->isConnected())
            continue;
        Quorl::PortList& peers = port->connectedTo();
        for (int peer = 0; peer < peers.size(); ++peer)
            out << " " << peers[peer].get();
    }
    out << "\n";
}

} // namespace

std::string exactSnapshot(Quorl::Node& root)
{
    std::ostringstream out;
    std::vector<Quorl::Node*> pending{&root};
    while (!pending.empty()) {
        Quorl::Node* node = pending.back();
        pending.pop_back();
        // Null for a plain node. The wrapper holds the compound until the node's lists are
        // written.
        const Quorl::AddRefWrapper<Quorl::Compound> compound = node->getAsCompound();
        out << "node " << node << " '" << node->getName() << "' id=" << node->getId() << " type='"
            << node->getNodeTypeName() << "' parent=" << node->getParentCompound().get()
            << " compound=" << compound.get() << metadataText(std::as_const(*node).metadata());
        if (compound)
            out << " compound metadata" << metadataText(std::as_const(*compound).metadata());
        out << "\n";
        writePorts(out, "inputs", node->inputs());
        writePorts(out, "outputs", node->outputs());
        // A plain node has no inner lists and no children, so nothing is pushed for it.
        if (!compound)
            continue;
        writePorts(out, "inner inputs", compound->innerInputs());
        writePorts(out, "inner outputs", compound->innerOutputs());
        Quorl::NodeList& nodes = compound->nodes();
        out << "  nodes:";
        for (int index = 0; index < nodes.size(); ++index)
            out << " " << nodes[index].get();
        out << "\n";
        // Pushed last to first, since the stack gives back the newest entry: children A, B, C go
        // in as C, B, A, and A with all that is below it is written before B.
        for (int index = nodes.size(); index-- > 0;)
            pending.push_back(nodes[index].get());
    }
    return out.str();
}

} // namespace QuorlFuzz
