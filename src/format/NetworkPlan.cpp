// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "format/NetworkPlan.h"

#include "format/ConnectionSequence.h"
#include "format/FileFormat.h"
#include "format/FormatError.h"
#include "format/QuotedText.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace Quorl {

namespace {

const char* directionWord(PortIOType type)
{
    return type == kPortInput ? "an input" : "an output";
}

// The connections of one pair of ends, found among the numbered connections
// sorted by their ends: they stand together, in the order of their numbers.
class PairIndex {
public:
    explicit PairIndex(const std::vector<NetworkPlan::Connection>& connections) : m_connections(connections)
    {
        m_sorted.resize(connections.size());
        for (std::size_t i = 0; i < m_sorted.size(); ++i)
            m_sorted[i] = static_cast<int>(i);
        std::stable_sort(m_sorted.begin(), m_sorted.end(),
                         [this](int first, int second) { return ends(first) < ends(second); });
        m_matched.assign(m_sorted.size(), 0);
        m_runEnd.assign(m_sorted.size(), 0);
        m_runStart.assign(m_sorted.size(), 0);
        for (std::size_t start = 0; start < m_sorted.size();) {
            std::size_t end = start;
            while (end < m_sorted.size() && ends(m_sorted[end]) == ends(m_sorted[start]))
                m_runStart[static_cast<std::size_t>(m_sorted[end++])] = start;
            m_runEnd[start] = end;
            start = end;
        }
    }

    // The next connection of the pair `from`, `to` not matched yet, or -1.
    int matchNext(const Port* from, const Port* to)
    {
        const Ends key = endsOf(from, to);
        const auto first =
            std::lower_bound(m_sorted.begin(), m_sorted.end(), key,
                             [this](int connection, const Ends& wanted) { return ends(connection) < wanted; });
        const auto start = static_cast<std::size_t>(first - m_sorted.begin());
        if (start == m_sorted.size() || ends(*first) != key)
            return -1;
        const std::size_t next = start + m_matched[start];
        if (next == m_runEnd[start])
            return -1;
        ++m_matched[start];
        return m_sorted[next];
    }

    // The lowest-numbered connection of a pair with fewer matches than
    // connections, or -1.
    int firstUnmatched() const
    {
        for (std::size_t connection = 0; connection < m_runStart.size(); ++connection) {
            const std::size_t start = m_runStart[connection];
            if (start + m_matched[start] < m_runEnd[start])
                return static_cast<int>(connection);
        }
        return -1;
    }

private:
    // Ports compared by address, which orders any two of them.
    using Ends = std::pair<std::uintptr_t, std::uintptr_t>;

    static Ends endsOf(const Port* from, const Port* to)
    {
        return {reinterpret_cast<std::uintptr_t>(from), reinterpret_cast<std::uintptr_t>(to)};
    }

    Ends ends(int connection) const
    {
        const NetworkPlan::Connection& entry = m_connections[static_cast<std::size_t>(connection)];
        return endsOf(entry.from, entry.to);
    }

    const std::vector<NetworkPlan::Connection>& m_connections;
    std::vector<int> m_sorted;
    std::vector<std::size_t> m_matched;  ///< at the first position of each pair's run
    std::vector<std::size_t> m_runEnd;   ///< at the first position of each pair's run
    std::vector<std::size_t> m_runStart; ///< by connection number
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
    return nodePointer(entry.node) + (isInnerList(entry.role) ? "/compound/" : "/") + listMemberKey(entry.role) + "/" +
           std::to_string(entry.position);
}

void NetworkPlan::addNode(Node* node, int parent, int position, int depth)
{
    const int entry = static_cast<int>(m_nodes.size());
    m_nodes.push_back({node, parent, position});
    const auto known = m_nodeEntries.emplace(node, entry);
    if (!known.second)
        throw FormatError(nodePointer(entry) + ": the node " + QuotedText::quoted(node->getName()) +
                          " is listed a second time (first at " + nodePointer(known.first->second) + ")");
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
        const PortEntry entry{node, role, i, static_cast<int>(m_portOrder.size())};
        const auto known = m_ports.emplace(port, entry);
        if (!known.second)
            throw FormatError(portPointer(entry) + ": the port " +
                              QuotedText::quoted(port->getName()) + " is listed a second time (first at " +
                              portPointer(port) + ")");
        if (port->getPortIOType() != listDirection(role))
            throw FormatError(portPointer(port) + ": the port " + QuotedText::quoted(port->getName()) + " is " +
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
    std::vector<Connection> numbered;
    std::vector<std::vector<int>> lists;
    const auto connectionError = [this](const Port* port, const Port* peer, const char* what) {
        return FormatError("the connection of " + portPointer(port) + " with " + portPointer(peer) + " " + what);
    };
    const char* const unmatched = "appears more often in the first port's connection list than in the second's";

    // The entries of `port`'s list that lie in the saved network.
    const auto peersInNetwork = [this, &connectionError](Port* port, const auto& visit) {
        PortList& peers = port->connectedTo();
        for (int i = 0; i < peers.size(); ++i) {
            Port* peer = peers[i].get();
            if (m_ports.find(peer) == m_ports.end())
                continue;
            if (peer->getPortIOType() == port->getPortIOType())
                throw connectionError(port, peer,
                                      port->getPortIOType() == kPortOutput
                                          ? "joins two delivering ports (outputs or inner inputs)"
                                          : "joins two receiving ports (inputs or inner outputs)");
            visit(peer);
        }
    };
    const auto keepList = [&lists](std::vector<int>& list) {
        if (list.size() > 1)
            lists.push_back(std::move(list));
    };

    for (Port* port : m_portOrder) {
        if (port->getPortIOType() != kPortOutput)
            continue;
        std::vector<int> list;
        peersInNetwork(port, [&](Port* peer) {
            list.push_back(static_cast<int>(numbered.size()));
            numbered.push_back({port, peer});
        });
        keepList(list);
    }
    PairIndex pairs(numbered);
    for (Port* port : m_portOrder) {
        if (port->getPortIOType() == kPortOutput)
            continue;
        std::vector<int> list;
        peersInNetwork(port, [&](Port* peer) {
            const int connection = pairs.matchNext(peer, port);
            if (connection < 0)
                throw connectionError(port, peer, unmatched);
            list.push_back(connection);
        });
        keepList(list);
    }
    const int left = pairs.firstUnmatched();
    if (left >= 0)
        throw connectionError(numbered[static_cast<std::size_t>(left)].from,
                              numbered[static_cast<std::size_t>(left)].to, unmatched);

    for (const int connection : connectionSequence(static_cast<int>(numbered.size()), lists))
        m_connections.push_back(numbered[static_cast<std::size_t>(connection)]);
}

} // namespace Quorl
