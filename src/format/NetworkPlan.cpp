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

// Walks a network from its root and turns it into tables of nodes, ports and connections, throwing
// FormatError with a JSON pointer to the place for what cannot be written. The constructor first
// runs addNode, which recurses through compounds and registers their ports through addPorts, and
// then planConnections, which needs m_ports filled to tell peers inside the network from those
// outside. Connections are numbered from the delivering ports, paired with the receiving ports'
// lists through PairIndex, and put in order by connectionSequence. The tables hold raw pointers,
// so the network must stay alive and unchanged while the plan is in use.
const char* directionWord(PortIOType type)
{
    return type == kPortInput ? "an input" : "an output";
}

// The connections that end at each receiving port, handed out as the port's
// own list asks for them: the k-th entry of a peer in the list is the k-th
// connection (in number order) from that peer. Made by counting, so it costs
// two passes over the connections and no table of pairs.
class ReceivedConnections {
public:
    ReceivedConnections(const std::vector<NetworkPlan::Connection>& connections, std::size_t portCount)
        : m_connections(connections),
          m_start(portCount + 1, 0),
          m_byPort(connections.size()),
          m_matched(connections.size(), false),
          m_sortedByPeer(portCount, false)
    {
        for (const NetworkPlan::Connection& connection : connections)
            ++m_start[static_cast<std::size_t>(connection.toNumber) + 1];
        for (std::size_t port = 0; port < portCount; ++port)
            m_start[port + 1] += m_start[port];
        std::vector<int> next(m_start.begin(), m_start.end() - 1);
        for (std::size_t connection = 0; connection < connections.size(); ++connection)
            m_byPort[static_cast<std::size_t>(next[static_cast<std::size_t>(connections[connection].toNumber)]++)] =
                static_cast<int>(connection);
    }

    // The first connection from `from` to port number `to` not handed out yet, or -1.
    int matchNext(const Port* from, int to)
    {
        const auto begin = static_cast<std::size_t>(m_start[static_cast<std::size_t>(to)]);
        const auto end = static_cast<std::size_t>(m_start[static_cast<std::size_t>(to) + 1]);
        if (end - begin <= kShortList) {
            for (std::size_t at = begin; at < end; ++at) {
                if (take(m_byPort[at], from))
                    return m_byPort[at];
            }
            return -1;
        }
        // A port that many peers feed has its connections sorted by peer once,
        // so that each entry of its list finds its own without reading them all.
        const auto first = m_byPort.begin() + static_cast<std::ptrdiff_t>(begin);
        const auto last = m_byPort.begin() + static_cast<std::ptrdiff_t>(end);
        const auto byPeer = [this](int connection) {
            return std::pair(reinterpret_cast<std::uintptr_t>(m_connections[static_cast<std::size_t>(connection)].from),
                             connection);
        };
        if (!m_sortedByPeer[static_cast<std::size_t>(to)]) {
            std::sort(first, last, [&](int one, int other) { return byPeer(one) < byPeer(other); });
            m_sortedByPeer[static_cast<std::size_t>(to)] = true;
        }
        const auto peer = reinterpret_cast<std::uintptr_t>(from);
        for (auto at = std::lower_bound(
                 first, last, peer,
                 [&](int connection, std::uintptr_t wanted) { return byPeer(connection).first < wanted; });
             at != last && byPeer(*at).first == peer; ++at) {
            if (take(*at, from))
                return *at;
        }
        return -1;
    }

    // The lowest-numbered connection that no receiving list matched, or -1.
    int firstUnmatched() const
    {
        const auto left = std::find(m_matched.begin(), m_matched.end(), false);
        return left == m_matched.end() ? -1 : static_cast<int>(left - m_matched.begin());
    }

private:
    // Lists up to this long are read entry by entry.
    static constexpr std::size_t kShortList = 16;

    // Hands out `connection` if it comes from `from` and is not handed out yet.
    bool take(int connection, const Port* from)
    {
        const auto index = static_cast<std::size_t>(connection);
        if (m_matched[index] || m_connections[index].from != from)
            return false;
        m_matched[index] = true;
        return true;
    }

    const std::vector<NetworkPlan::Connection>& m_connections;
    std::vector<int> m_start;  ///< by port number: where its connections start in m_byPort
    std::vector<int> m_byPort; ///< connection numbers, by receiving port, in number order
    std::vector<bool> m_matched;
    std::vector<bool> m_sortedByPeer; ///< by port number
};

} // namespace

NetworkPlan::NetworkPlan(const AddRefWrapper<Node>& root)
{
    planTops({root.get()});
    planConnections();
}

NetworkPlan::NetworkPlan(const std::vector<AddRefWrapper<Node>>& tops) : m_fragment(true)
{
    std::vector<Node*> nodes;
    nodes.reserve(tops.size());
    for (const AddRefWrapper<Node>& top : tops)
        nodes.push_back(top.get());
    planTops(nodes);
    planConnections();
    planOutsideConnections();
}

void NetworkPlan::planTops(const std::vector<Node*>& tops)
{
    m_peerStart.push_back(0);
    for (std::size_t position = 0; position < tops.size(); ++position)
        addNodes(*tops[position], static_cast<int>(position));
    indexPorts();
}

// Climbs the parent links, so positions come out innermost first and are reversed at the end. A
// node at position 2 of a compound at position 0 of the root collects 2, 0 and returns 0, 2; the
// root returns an empty list.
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
    int top = node;
    while (m_nodes[static_cast<std::size_t>(top)].parent >= 0)
        top = m_nodes[static_cast<std::size_t>(top)].parent;
    std::string pointer =
        m_fragment ? "/nodes/" + std::to_string(m_nodes[static_cast<std::size_t>(top)].position) : "/root";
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

void NetworkPlan::addNodes(Node& top, int position)
{
    // The compound nodes whose lists are being walked, with the position of
    // the next node to take from each: an explicit stack, so that any depth of
    // nesting is walked in the same order as a recursion would walk it.
    struct Open {
        int entry;
        int depth;
        Compound* compound;
        int next;
    };
    std::vector<Open> open;
    const auto add = [&](Node& node, int parent, int at, int depth) {
        const int entry = addNode(node, parent, at, depth);
        if (node.isCompound())
            open.push_back({entry, depth, node.getAsCompound().get(), 0});
    };
    add(top, -1, position, 0);
    while (!open.empty()) {
        const Open innermost = open.back();
        NodeList& inner = innermost.compound->nodes();
        if (innermost.next == inner.size()) {
            open.pop_back();
            continue;
        }
        ++open.back().next;
        add(*inner[innermost.next], innermost.entry, innermost.next, innermost.depth + 1);
    }
}

int NetworkPlan::addNode(Node& node, int parent, int position, int depth)
{
    const int entry = static_cast<int>(m_nodes.size());
    m_nodeOrder.push_back(&node);
    m_nodes.push_back({parent, position});
    const auto [first, isNew] = m_nodeEntries.insert(entry);
    if (!isNew)
        throw FormatError(nodePointer(entry) + ": the node " + QuotedText::quoted(node.getName()) +
                          " is listed a second time (first at " + nodePointer(first) + ")");
    if (depth > FileFormat::kMaxNodeDepth)
        throw FormatError(nodePointer(entry) + ": nodes nest more than " + std::to_string(FileFormat::kMaxNodeDepth) +
                          " levels below the root node");

    // The ports are numbered as the file lists them: each node's own, then its
    // compound's, then those of the nodes inside.
    addPorts(entry, PortListRole::Inputs, node.inputs());
    addPorts(entry, PortListRole::Outputs, node.outputs());
    if (node.isCompound()) {
        const AddRefWrapper<Compound> compound = node.getAsCompound();
        addPorts(entry, PortListRole::InnerInputs, compound->innerInputs());
        addPorts(entry, PortListRole::InnerOutputs, compound->innerOutputs());
    }
    return entry;
}

void NetworkPlan::addPorts(int node, PortListRole role, PortList& ports)
{
    for (int i = 0; i < ports.size(); ++i) {
        Port* port = ports[i].get();
        m_portOrder.push_back(port);
        m_portEntries.push_back({node, i, role});
        if (port->getPortIOType() != listDirection(role))
            throw FormatError(portPointer(m_portEntries.back()) + ": the port " + QuotedText::quoted(port->getName()) +
                              " is " + directionWord(port->getPortIOType()) + " port in a list of " +
                              (listDirection(role) == kPortInput ? "receiving" : "delivering") + " ports");
        // Asking for the list of a port that has none would make one.
        if (port->isConnected()) {
            PortList& peers = port->connectedTo();
            for (int k = 0; k < peers.size(); ++k)
                m_peers.push_back(peers[k].get());
        }
        m_peerStart.push_back(static_cast<int>(m_peers.size()));
    }
}

void NetworkPlan::indexPorts()
{
    // Made at its size, now that it is known.
    m_portNumbers.reserve(m_portOrder.size());
    for (std::size_t number = 0; number < m_portOrder.size(); ++number) {
        const auto [first, isNew] = m_portNumbers.insert(static_cast<int>(number));
        if (!isNew)
            throw FormatError(portPointer(m_portEntries[number]) + ": the port " +
                              QuotedText::quoted(m_portOrder[number]->getName()) +
                              " is listed a second time (first at " +
                              portPointer(m_portEntries[static_cast<std::size_t>(first)]) + ")");
    }
}

void NetworkPlan::planConnections()
{
    // Each connection stands in the lists of both its ends. They are numbered
    // in the order of the delivering ends' lists, then matched, entry for
    // entry, with the receiving ends' lists. Every port of the network has
    // the direction of its list, so a peer's entry tells its direction.
    std::vector<Connection> numbered;
    const auto connectionError = [this](const Port* port, const Port* peer, const char* what) {
        return FormatError("the connection of " + portPointer(port) + " with " + portPointer(peer) + " " + what);
    };
    const char* const unmatched = "appears more often in the first port's connection list than in the second's";
    const auto delivers = [this](int number) {
        return listDirection(m_portEntries[static_cast<std::size_t>(number)].role) == kPortOutput;
    };

    // A delivering port's connections get consecutive numbers. Lists of more
    // than one entry are kept as runs of `entries`, for ordering.
    std::vector<int> entries;
    std::vector<std::pair<std::size_t, std::size_t>> lists; ///< begin and end in `entries`
    for (std::size_t number = 0; number < m_portOrder.size(); ++number) {
        if (!delivers(static_cast<int>(number)))
            continue;
        const Port* port = m_portOrder[number];
        const std::size_t first = numbered.size();
        for (Port* const* peer = peersBegin(number); peer != peersEnd(number); ++peer) {
            const int peerNumber = m_portNumbers.find(*peer);
            if (peerNumber < 0)
                continue;
            if (delivers(peerNumber))
                throw connectionError(port, *peer, "joins two delivering ports (outputs or inner inputs)");
            numbered.push_back(
                {port, m_portOrder[static_cast<std::size_t>(peerNumber)], static_cast<int>(number), peerNumber});
        }
        if (numbered.size() - first > 1) {
            lists.emplace_back(entries.size(), entries.size() + numbered.size() - first);
            for (std::size_t connection = first; connection < numbered.size(); ++connection)
                entries.push_back(static_cast<int>(connection));
        }
    }
    ReceivedConnections received(numbered, m_portOrder.size());
    bool inOrder = true;
    for (std::size_t number = 0; number < m_portOrder.size(); ++number) {
        if (delivers(static_cast<int>(number)))
            continue;
        const std::size_t begin = entries.size();
        for (Port* const* peer = peersBegin(number); peer != peersEnd(number); ++peer) {
            const int connection = received.matchNext(*peer, static_cast<int>(number));
            if (connection < 0) {
                // Not a connection the delivering ends list: a port outside the
                // saved network, or a fault of the network.
                const int peerNumber = m_portNumbers.find(*peer);
                if (peerNumber < 0)
                    continue;
                if (!delivers(peerNumber))
                    throw connectionError(m_portOrder[number], *peer,
                                          "joins two receiving ports (inputs or inner outputs)");
                throw connectionError(m_portOrder[number], *peer, unmatched);
            }
            inOrder = inOrder && (entries.size() == begin || connection > entries.back());
            entries.push_back(connection);
        }
        if (entries.size() - begin > 1)
            lists.emplace_back(begin, entries.size());
        else
            entries.resize(begin);
    }
    const int left = received.firstUnmatched();
    if (left >= 0)
        throw connectionError(numbered[static_cast<std::size_t>(left)].from,
                              numbered[static_cast<std::size_t>(left)].to, unmatched);

    // When every receiving list is in the order of the numbers, that order
    // meets all lists, and it is the one connectionSequence would give.
    if (inOrder) {
        m_connections = std::move(numbered);
        return;
    }
    std::vector<std::vector<int>> orders;
    for (const auto& [begin, end] : lists)
        orders.emplace_back(entries.begin() + static_cast<std::ptrdiff_t>(begin),
                            entries.begin() + static_cast<std::ptrdiff_t>(end));
    for (const int connection : connectionSequence(static_cast<int>(numbered.size()), orders))
        m_connections.push_back(numbered[static_cast<std::size_t>(connection)]);
}

void NetworkPlan::planOutsideConnections()
{
    for (std::size_t number = 0; number < m_portOrder.size(); ++number) {
        const Port* port = m_portOrder[number];
        for (Port* const* peer = peersBegin(number); peer != peersEnd(number); ++peer) {
            if (m_portNumbers.find(*peer) >= 0 || !(*peer)->getParentNode())
                continue;
            // As inside the fragment, a file holds no connection of two ports of one direction.
            if ((*peer)->getPortIOType() == port->getPortIOType())
                throw FormatError(portPointer(port) + ": a connection across the edge joins two " +
                                  (port->getPortIOType() == kPortOutput ? "delivering ports (outputs or inner inputs)"
                                                                        : "receiving ports (inputs or inner outputs)"));
            m_outside.push_back({static_cast<int>(number), *peer});
        }
    }
}

} // namespace Quorl
