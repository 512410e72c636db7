// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMAT_NETWORKPLAN_H
#define QUORL_FORMAT_NETWORKPLAN_H

#include "format/FlatIndex.h"
#include "format/PortListRole.h"
#include "format/PositionIndex.h"

#include <quorl/AddRefWrapper.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Quorl {

class Compound;
class Node;
class Port;
class PortList;

/// Everything the writer needs to know before it writes a byte: every node
/// and port of the network by position, checked to be writable, and the
/// connections in the order that rebuilds their lists. Building it walks the
/// network once, copying each port's connection list as it goes, and asks
/// nothing; the connections are then planned from those copies.
class NetworkPlan {
public:
    struct NodeEntry {
        int parent;   ///< entry of the compound node whose list holds it; -1 for the root
        int position; ///< position in that list
    };
    struct PortEntry {
        int node;
        int position;
        PortListRole role;
    };
    struct Connection {
        const Port* from; ///< the delivering end: an output or an inner input
        const Port* to;   ///< the receiving end: an input or an inner output
        int fromNumber;   ///< the number of `from` among all ports
        int toNumber;
    };

    /// A connection between a port of the planned nodes and a port outside them.
    struct OutsideConnection {
        int number;    ///< the number of the planned end
        Port* outside; ///< the other end
    };

    /// Walks the network of `root`; throws FormatError for what the format
    /// cannot hold.
    explicit NetworkPlan(const AddRefWrapper<Node>& root);
    /// Walks `tops` (the nodes of a fragment, written at "/nodes/K") and every
    /// node inside them as one network, and lists the connections between
    /// them and the rest of the network too.
    explicit NetworkPlan(const std::vector<AddRefWrapper<Node>>& tops);

    /// The entry of `port`, which the network holds.
    const PortEntry& portEntry(const Port* port) const
    {
        return m_portEntries[static_cast<std::size_t>(m_portNumbers.find(port))];
    }
    const std::vector<Connection>& connections() const { return m_connections; }
    /// For a fragment's plan: its connections with ports outside it, by the
    /// number of the planned end, each in the order of that end's list.
    const std::vector<OutsideConnection>& outsideConnections() const { return m_outside; }

    /// The positions from the root down to node entry `node`.
    std::vector<int> nodePositions(int node) const;
    /// The JSON pointer at which node entry `node` is written.
    std::string nodePointer(int node) const;
    /// The JSON pointer at which `port` is written.
    std::string portPointer(const Port* port) const;
    /// The JSON pointer of the port that `entry` describes.
    std::string portPointer(const PortEntry& entry) const;

private:
    // Nodes and ports are made one after the other from slabs, so objects that
    // stand close in the network mostly stand close in memory. This hash keeps
    // the order of addresses within each mebibyte and spreads the mebibytes:
    // walking the network then walks the tables mostly in order, where a hash
    // of the whole address would miss the cache at every entry.
    struct PointerHash {
        std::uint64_t operator()(const void* pointer) const
        {
            const auto address = reinterpret_cast<std::uintptr_t>(pointer);
            return spreadBits(address >> 20) << 16 | (address >> 4 & 0xFFFF);
        }
    };

    // Plans the nodes of `tops` and everything inside them.
    void planTops(const std::vector<Node*>& tops);
    // Enters `top`, at `position` of the tops, and every node below it, each
    // before the nodes inside it.
    void addNodes(Node& top, int position);
    // Enters one node and its ports; returns its entry.
    int addNode(Node& node, int parent, int position, int depth);
    // Numbers the ports of the list and copies their connection lists.
    void addPorts(int node, PortListRole role, PortList& ports);
    // Indexes the ports by address, once all are numbered.
    void indexPorts();
    void planConnections();
    void planOutsideConnections();
    // The entries of port number `number`'s connection list, as it stood.
    Port* const* peersBegin(std::size_t number) const { return m_peers.data() + m_peerStart[number]; }
    Port* const* peersEnd(std::size_t number) const { return m_peers.data() + m_peerStart[number + 1]; }

    // Nodes in the order they are written, each before the nodes inside it.
    std::vector<const Node*> m_nodeOrder;
    std::vector<NodeEntry> m_nodes;
    PositionIndex<const Node*, PointerHash> m_nodeEntries{m_nodeOrder};
    // Ports by number: in the order they are written.
    std::vector<const Port*> m_portOrder;
    std::vector<PortEntry> m_portEntries;
    PositionIndex<const Port*, PointerHash> m_portNumbers{m_portOrder};
    std::vector<Port*> m_peers;   ///< every port's connection list, one after the other
    std::vector<int> m_peerStart; ///< by number, and one more: where its list starts in m_peers
    std::vector<Connection> m_connections;
    std::vector<OutsideConnection> m_outside;
    bool m_fragment = false; ///< the tops are a fragment's nodes, not a file's root
};

} // namespace Quorl

#endif
