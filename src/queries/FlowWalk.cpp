// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "queries/FlowWalk.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

namespace Quorl {

namespace {

// Node outputs and inner inputs deliver data; node inputs and inner outputs receive it.
bool delivers(const Port& port)
{
    return port.getPortIOType() == kPortOutput;
}

} // namespace

FlowWalk::FlowWalk(Direction direction) : m_direction(direction) {}

void FlowWalk::reach(Port* port)
{
    if (port && m_reached.insert(port))
        m_queue.push_back(port);
}

bool FlowWalk::hasReached(const Port* port) const
{
    return m_reached.contains(port);
}

std::size_t FlowWalk::reachedCount() const
{
    return m_reached.size();
}

Port* FlowWalk::step()
{
    if (m_next == m_queue.size())
        return nullptr;
    Port* port = m_queue[m_next++];
    // Downstream, data leaves a delivering port by its connections and a
    // receiving one through its node; upstream it is the other way round.
    const bool leavesByConnections = delivers(*port) == (m_direction == Direction::Downstream);
    if (leavesByConnections)
        followConnections(*port);
    else
        followThroughNode(*port);
    return port;
}

void FlowWalk::followConnections(Port& port)
{
    // Asking an unconnected port for its list would make one.
    if (!port.isConnected())
        return;
    const bool fromDeliverer = delivers(port);
    PortList& connections = port.connectedTo();
    for (int index = 0; index < connections.size(); ++index) {
        Port* peer = connections[index].get();
        // A connection between two ports of one role carries no data.
        if (peer && delivers(*peer) != fromDeliverer)
            reach(peer);
    }
}

void FlowWalk::followThroughNode(Port& port)
{
    const bool downstream = m_direction == Direction::Downstream;
    if (port.isCompoundInternalPort()) {
        // Inner output to the owner's output (downstream), inner input to the owner's input (upstream).
        const AddRefWrapper<Compound> compound = port.getParentCompound();
        const AddRefWrapper<Node> owner = compound->getAsNode();
        if (owner) {
            if (downstream)
                reachPaired(compound->innerOutputs(), port, owner->outputs());
            else
                reachPaired(compound->innerInputs(), port, owner->inputs());
        }
        return;
    }
    const AddRefWrapper<Node> node = port.getParentNode();
    if (!node)
        return;
    PortList& ownSide = downstream ? node->inputs() : node->outputs();
    PortList& otherSide = downstream ? node->outputs() : node->inputs();
    if (const AddRefWrapper<Compound> compound = node->getAsCompound()) {
        reachPaired(ownSide, port, downstream ? compound->innerInputs() : compound->innerOutputs());
        return;
    }
    // Every port on the other side of a plain node is reached from any port on
    // this side, so the node is crossed once; with one port on this side there
    // is no other way in to remember.
    if (ownSide.size() > 1 && !m_fannedOut.insert(node.get()))
        return;
    for (int index = 0; index < otherSide.size(); ++index)
        reach(otherSide[index].get());
}

void FlowWalk::reachPaired(const PortList& from, Port& port, const PortList& to)
{
    const int position = positionIn(from, port);
    if (position >= 0)
        reach(to[position].get());
}

int FlowWalk::positionIn(const PortList& list, const Port& port)
{
    auto indexed = m_positions.find(&list);
    if (indexed == m_positions.end()) {
        indexed = m_positions.emplace(&list, std::unordered_map<const Port*, int>()).first;
        for (int index = 0; index < list.size(); ++index)
            indexed->second.emplace(list[index].get(), index); // the first entry wins
    }
    const auto found = indexed->second.find(&port);
    return found == indexed->second.end() ? -1 : found->second;
}

} // namespace Quorl
