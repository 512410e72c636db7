// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "format/NetworkPlan.h"

#include "format/ConnectionSequence.h"
#include "format/FileFormat.h"
#include "format/FormatError.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include <algorithm>
#include <cstddef>
#include <functional>

namespace Quorl {

namespace {

const char* directionWord(PortIOType type)
{
    return type == kPortInput ? "an input" : "an output";
}

struct PortPair {
    const Port* from;
    const Port* to;
    bool operator==(const PortPair& other) const { return from == other.from && to == other.to; }
};

struct PortPairHash {
    std::size_t operator()(const PortPair& pair) const
    {
        const std::size_t first = std::hash<const Port*>()(pair.from);
        return first ^ (std::hash<const Port*>()(pair.to) + 0x9e3779b97f4a7c15ull + (first << 6) + (first >> 2));
    }
};

// The connections of one pair of ports: one per entry in the delivering end's
// list, and how many of them the receiving end's list has matched so far.
struct PairConnections {
    std::vector<int> connections;
    std::size_t matched = 0;
};

} // namespace

NetworkPlan::NetworkPlan(const AddRefWrapper<Node>& root)
{
    addNode(root.get(), -1, 0, 0);
    planConnections();
}

std::vector<int> NetworkPlan::nodePositions(int node) const
{
    std::vector<int> positions;
    for (int entry = node; m_nodes[static_cast<std::size_t>(entry)].parent >= 0;
         entry = m_nodes[static_cast<std::size_t>(entry)].parent)
        positions.push_back(m_nodes[static_cast<std::size_t>(entry)].position);
    std::reverse(positions.begin(), positions.end());
    return positions;
}

std::string NetworkPlan::nodePointer(int node) const
{
    std::string pointer = "/root";
    for (const int position : nodePositions(node))
        pointer += "/compound/nodes/" + std::to_string(position);
    return pointer;
}

std::string NetworkPlan::portPointer(const Port* port) const
{
    return portPointer(portEntry(port));
}

std::string NetworkPlan::portPointer(const PortEntry& entry) const
{
    return nodePointer(entry.node) + (isInnerList(entry.role) ? "/compound/" : "/") + portListKey(entry.role) + "/" +
           std::to_string(entry.position);
}

void NetworkPlan::addNode(Node* node, int parent, int position, int depth)
{
    const int entry = static_cast<int>(m_nodes.size());
    m_nodes.push_back({node, parent, position});
    const auto known = m_nodeEntries.emplace(node, entry);
    if (!known.second)
        throw FormatError(nodePointer(entry) + ": the node \"" + node->getName() +
                          "\" is listed a second time (first at " + nodePointer(known.first->second) + ")");
    if (depth > FileFormat::kMaxNodeDepth)
        throw FormatError(nodePointer(entry) + ": nodes nest more than " + std::to_string(FileFormat::kMaxNodeDepth) +
                          " levels below the root node");

    addPorts(entry, PortListRole::Inputs, node->inputs());
    addPorts(entry, PortListRole::Outputs, node->outputs());
    if (!node->isCompound())
        return;
    const AddRefWrapper<Compound> compound = node->getAsCompound();
    addPorts(entry, PortListRole::InnerInputs, compound->innerInputs());
    addPorts(entry, PortListRole::InnerOutputs, compound->innerOutputs());
    NodeList& inner = compound->nodes();
    for (int i = 0; i < inner.size(); ++i)
        addNode(inner[i].get(), entry, i, depth + 1);
}

void NetworkPlan::addPorts(int node, PortListRole role, PortList& ports)
{
    for (int i = 0; i < ports.size(); ++i) {
        Port* port = ports[i].get();
        const auto known = m_ports.emplace(port, PortEntry{node, role, i});
        if (!known.second)
            throw FormatError(portPointer(PortEntry{node, role, i}) + ": the port \"" + port->getName() +
                              "\" is listed a second time (first at " + portPointer(port) + ")");
        if (port->getPortIOType() != listDirection(role))
            throw FormatError(portPointer(port) + ": the port \"" + port->getName() + "\" is " +
                              directionWord(port->getPortIOType()) + " port in a list of " +
                              (listDirection(role) == kPortInput ? "receiving" : "delivering") + " ports");
        m_portOrder.push_back(port);
    }
}

void NetworkPlan::planConnections()
{
    // Each connection stands in the lists of both its ends. They are numbered
    // in the order of the delivering ends' lists, then matched, entry for
    // entry, with the receiving ends' lists.
    std::unordered_map<PortPair, PairConnections, PortPairHash> pairs;
    std::vector<Connection> numbered;
    std::vector<std::vector<int>> lists;
    const auto connectionError = [this](const Port* port, const Port* peer, const char* what) {
        return FormatError("the connection of " + portPointer(port) + " with " + portPointer(peer) + " " + what);
    };

    for (const bool delivering : {true, false}) {
        for (Port* port : m_portOrder) {
            if ((port->getPortIOType() == kPortOutput) != delivering)
                continue;
            std::vector<int> list;
            PortList& peers = port->connectedTo();
            for (int i = 0; i < peers.size(); ++i) {
                Port* peer = peers[i].get();
                if (m_ports.find(peer) == m_ports.end())
                    continue; // outside the saved network
                if (peer->getPortIOType() == port->getPortIOType())
                    throw connectionError(port, peer,
                                          delivering ? "joins two delivering ports (outputs or inner inputs)"
                                                     : "joins two receiving ports (inputs or inner outputs)");
                if (delivering) {
                    const int connection = static_cast<int>(numbered.size());
                    numbered.push_back({port, peer});
                    pairs[{port, peer}].connections.push_back(connection);
                    list.push_back(connection);
                    continue;
                }
                PairConnections& pair = pairs[{peer, port}];
                if (pair.matched == pair.connections.size())
                    throw connectionError(
                        port, peer, "appears more often in the first port's connection list than in the second's");
                list.push_back(pair.connections[pair.matched++]);
            }
            if (list.size() > 1)
                lists.push_back(std::move(list));
        }
    }
    for (const Connection& connection : numbered) {
        const PairConnections& pair = pairs[{connection.from, connection.to}];
        if (pair.matched != pair.connections.size())
            throw connectionError(connection.from, connection.to,
                                  "appears more often in the first port's connection list than in the second's");
    }

    for (const int connection : connectionSequence(static_cast<int>(numbered.size()), lists))
        m_connections.push_back(numbered[static_cast<std::size_t>(connection)]);
}

} // namespace Quorl
