// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_QUERIES_FLOWWALK_H
#define QUORL_QUERIES_FLOWWALK_H

#include "queries/PointerSet.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace Quorl {

class Node;
class Port;
class PortList;

/// A breadth-first walk over ports along the flow of data (downstream) or
/// against it (upstream). It holds plain pointers: the network must not change
/// while the walk runs.
class FlowWalk {
public:
    enum class Direction { Downstream, Upstream };

    explicit FlowWalk(Direction direction);

    /// Queues `port` to be visited unless it was reached before (null is ignored).
    void reach(Port* port);
    /// True once `port` has been reached.
    bool hasReached(const Port* port) const;
    /// Takes the next queued port and queues the ports data goes to from it (or
    /// comes from, upstream); null when the walk is over.
    Port* step();
    /// How many ports were reached so far.
    std::size_t reachedCount() const;

private:
    void followConnections(Port& port);
    void followThroughNode(Port& port);
    /// Queues the port of `to` at the position `port` has in `from`, if any.
    void reachPaired(const PortList& from, Port& port, const PortList& to);
    /// Position of the first entry `port` in `list`, or -1; each list is indexed once.
    int positionIn(const PortList& list, const Port& port);

    Direction m_direction;
    std::vector<Port*> m_queue; ///< every port reached, in order; those from m_next on are still to visit
    std::size_t m_next = 0;
    PointerSet m_reached;
    PointerSet m_fannedOut; ///< plain nodes whose other side is queued
    std::unordered_map<const PortList*, std::unordered_map<const Port*, int>> m_positions;
};

} // namespace Quorl

#endif
