// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "session/NetworkSnapshot.h"

#include <quorl/Compound.h>
#include <quorl/Metadata.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <utility>
#include <vector>

namespace QuorlFuzz {

using Quorl::AddRefWrapper;
using Quorl::Compound;
using Quorl::Node;
using Quorl::Port;
using Quorl::PortList;

namespace {

// Writes a network as text that depends on its structure and not on where its objects lie in
// memory. describe() lists the nodes with walk(), gives each port a label made of its node's path
// and its position, and only then writes the lines, because a peer may belong to a node that comes
// later in the walk. The labels live for one call and use port pointers as keys, so the network
// must not change meanwhile. Extent decides whether the root takes part.
struct WalkedNode {
    Node* node;
    std::string path;
    int depth;
};

// Every node, parents before children, with its path in the walk; no recursion.
std::vector<WalkedNode> walk(Node& root)
{
    // The vector is the result and the queue at once: the loop reads entries while it appends
    // others, which gives a walk level by level. With A and B in Root and C in A, the order is
    // Root, A, B, C and the depths are 0, 1, 1, 2.
    std::vector<WalkedNode> nodes{{&root, root.getName(), 0}};
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        const AddRefWrapper<Compound> compound = nodes[index].node->getAsCompound();
        if (!compound)
            continue;
        for (int position = 0; position < compound->nodes().size(); ++position) {
            Node* child = compound->nodes()[position].get();
            // nodes[index] is looked up anew here, because push_back may move the entries and a
            // reference kept across it would dangle.
            nodes.push_back({child, nodes[index].path + "." + child->getName(), nodes[index].depth + 1});
        }
    }
    return nodes;
}

} // namespace

std::string metadataText(const Quorl::Metadata& metadata)
{
    std::string text;
    for (const std::string& key : metadata.keys()) {
        // The pointer is followed without a test because the key has just come from keys().
        const Quorl::MetadataValue& value = *metadata.get(key.c_str());
        char fields[96];
        // The longest fields fit: 11 characters for the kind, 24 for the double, 20 for the
        // integer, one for the flag and four bars make 60, plus the terminator. The text value has
        // no such bound and is therefore appended outside the buffer.
        std::snprintf(fields, sizeof fields, "%d|%a|%lld|%d|", static_cast<int>(value.kind()), value.asNumber(),
                      value.asInteger(), value.asBoolean() ? 1 : 0);
        text += " @" + key + "=" + fields + value.asText();
        for (const double entry : value.asNumbers()) {
            std::snprintf(fields, sizeof fields, ",%a", entry);
            text += fields;
        }
    }
    return text;
}

namespace {

using PortLabels = std::unordered_map<const Port*, std::string>;

// The position keeps ports of the same name apart: with the prefix "Root.A<", a second port "b"
// becomes "Root.A<.1:b".
void labelPorts(PortList& ports, const std::string& prefix, PortLabels& labels)
{
    for (int position = 0; position < ports.size(); ++position) {
        const Port* port = ports[position].get();
        labels[port] = prefix + "." + std::to_string(position) + ":" + port->getName();
    }
}

// What the snapshot holds: the whole network, or what a copy of every
// top-level node keeps (see snapshotBelowRoot).
enum class Extent { kNetwork, kBelowRoot };

// A hidden input "x" of type float with default 1 and one peer reads "
// in[x:float=1!{Root.B>.0:y}]". A port without a type shows "-" in its place.
void describePorts(const char* title, PortList& ports, const PortLabels& labels, Extent extent, std::string& text)
{
    text += std::string(" ") + title + "[";
    for (int position = 0; position < ports.size(); ++position) {
        const AddRefWrapper<Port> port = ports[position];
        const AddRefWrapper<Quorl::PortDataType> type = port->getDataType();
        std::vector<std::string> peers;
        // For the whole network at() throws when a peer has no label, which means that it belongs
        // to no node of the walk.
        for (int entry = 0; entry < port->connectedTo().size(); ++entry) {
            const Port* peer = port->connectedTo()[entry].get();
            // Below the root, the root's own ports have no label: their connections are left out.
            if (extent == Extent::kNetwork || labels.count(peer))
                peers.push_back(labels.at(peer));
        }
        std::sort(peers.begin(), peers.end());
        text += std::string(position ? " " : "") + port->getName() + ":" + (type ? type->getName() : "-") + "=" +
                port->getPortDefaultValue() + (port->isPortHidden() ? "!" : "") + "{";
        for (std::size_t peer = 0; peer < peers.size(); ++peer)
            text += (peer ? "," : "") + peers[peer];
        text += "}" + metadataText(std::as_const(*port).metadata());
    }
    text += "]";
}

std::string describe(Node& root, Extent extent)
{
    std::vector<WalkedNode> nodes = walk(root);
    // The walk puts the root first. Without it the root's ports get no labels, but the other paths
    // still begin with its name and the depths with 1, so roots of different names give different
    // peer labels.
    if (extent == Extent::kBelowRoot)
        nodes.erase(nodes.begin());
    PortLabels labels;
    for (const WalkedNode& walked : nodes) {
        labelPorts(walked.node->inputs(), walked.path + "<", labels);
        labelPorts(walked.node->outputs(), walked.path + ">", labels);
        // The "^" keeps the two sides of a compound apart: "Root.G<.0:a" is the outer port and
        // "Root.G^<.0:a" the inner one.
        if (const AddRefWrapper<Compound> compound = walked.node->getAsCompound()) {
            labelPorts(compound->innerInputs(), walked.path + "^<", labels);
            labelPorts(compound->innerOutputs(), walked.path + "^>", labels);
        }
    }
    std::string text;
    for (const WalkedNode& walked : nodes) {
        text += std::string(static_cast<std::size_t>(walked.depth) * 2, ' ') + walked.node->getName() + "/" +
                walked.node->getNodeTypeName();
        if (extent == Extent::kNetwork)
            text += std::string("#") + walked.node->getIdText().data();
        text += metadataText(std::as_const(*walked.node).metadata()) + ":";
        describePorts("in", walked.node->inputs(), labels, extent, text);
        describePorts("out", walked.node->outputs(), labels, extent, text);
        // The compound's metadata ends the line while the node's stands before the colon, so an
        // entry that moved from one to the other shows.
        if (const AddRefWrapper<Compound> compound = walked.node->getAsCompound()) {
            describePorts("inner-in", compound->innerInputs(), labels, extent, text);
            describePorts("inner-out", compound->innerOutputs(), labels, extent, text);
            text += metadataText(std::as_const(*compound).metadata());
        }
        text += "\n";
    }
    return text;
}

} // namespace

std::string snapshotNetwork(Node& root)
{
    return describe(root, Extent::kNetwork);
}

// A root without compound, or with an empty one, gives an empty text.
std::string snapshotBelowRoot(Node& root)
{
    return describe(root, Extent::kBelowRoot);
}

} // namespace QuorlFuzz
