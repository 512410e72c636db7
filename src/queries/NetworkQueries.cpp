// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/NetworkQueries.h>

#include <quorl/Node.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include "queries/FlowWalk.h"
#include "queries/PointerSet.h"

#include <utility>

namespace Quorl {

namespace {

// Walks from `start`'s outputs (downstream) or inputs (upstream) and lists, once
// each and in the order reached, the nodes whose own ports the walk passes at an
// input (downstream) or an output (upstream). Inner ports are the compound's,
// not its owner node's.
std::vector<AddRefWrapper<Node>> nodesAlongFlow(const AddRefWrapper<Node>& start, FlowWalk::Direction direction)
{
    std::vector<AddRefWrapper<Node>> found;
    if (!start)
        return found;
    const bool downstream = direction == FlowWalk::Direction::Downstream;
    // Downstream a node is reached at an input; upstream at an output.
    const PortIOType countedType = downstream ? kPortInput : kPortOutput;
    FlowWalk walk(direction);
    PortList& startSide = downstream ? start->outputs() : start->inputs();
    for (int index = 0; index < startSide.size(); ++index)
        walk.reach(startSide[index].get());
    PointerSet listed;
    while (Port* port = walk.step()) {
        if (port->getPortIOType() != countedType || port->isCompoundInternalPort())
            continue;
        AddRefWrapper<Node> node = port->getParentNode();
        if (node && listed.insert(node.get()))
            found.push_back(std::move(node));
    }
    return found;
}

} // namespace

bool wouldCreateCycle(const AddRefWrapper<Port>& first, const AddRefWrapper<Port>& second)
{
    if (!first || !second || first->getPortIOType() == second->getPortIOType())
        return false;
    Port* source = first->getPortIOType() == kPortOutput ? first.get() : second.get();
    Port* sink = source == first.get() ? second.get() : first.get();
    // The new connection would carry data from source to sink; it closes a loop
    // when data from sink already gets back to source.
    FlowWalk walk(FlowWalk::Direction::Downstream);
    walk.reach(sink);
    while (walk.step()) {
        if (walk.hasReached(source))
            return true;
    }
    return false;
}

std::vector<AddRefWrapper<Node>> downstreamNodes(const AddRefWrapper<Node>& node)
{
    return nodesAlongFlow(node, FlowWalk::Direction::Downstream);
}

std::vector<AddRefWrapper<Node>> upstreamNodes(const AddRefWrapper<Node>& node)
{
    return nodesAlongFlow(node, FlowWalk::Direction::Upstream);
}

} // namespace Quorl
