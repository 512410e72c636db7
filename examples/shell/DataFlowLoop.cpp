// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "DataFlowLoop.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace QuorlShell {

namespace {

using Quorl::AddRefWrapper;
using Quorl::Port;

// The ports data goes to next from `port`: the peers of a sending port; from
// a receiving port, the outputs of its plain node, or the other half of the
// compound port pair it belongs to.
std::vector<AddRefWrapper<Port>> nextAlongFlow(const AddRefWrapper<Port>& port)
{
    std::vector<AddRefWrapper<Port>> next;
    if (port->getPortIOType() == Quorl::kPortOutput) {
        Quorl::PortList& peers = port->connectedTo();
        for (int i = 0; i < peers.size(); ++i)
            next.push_back(peers[i]);
        return next;
    }
    if (port->isCompoundInternalPort()) {
        // An inner output hands on to its owner node's output.
        AddRefWrapper<Quorl::Compound> compound = port->getParentCompound();
        int position = compound->innerOutputs().findPort(port);
        next.push_back(compound->getAsNode()->outputs()[position]);
        return next;
    }
    AddRefWrapper<Quorl::Node> node = port->getParentNode();
    if (!node)
        return next;
    if (node->isCompound()) {
        int position = node->inputs().findPort(port);
        next.push_back(node->getAsCompound()->innerInputs()[position]);
        return next;
    }
    for (int i = 0; i < node->outputs().size(); ++i)
        next.push_back(node->outputs()[i]);
    return next;
}

} // namespace

std::vector<AddRefWrapper<Port>> findDataFlowLoop(const AddRefWrapper<Port>& source, const AddRefWrapper<Port>& sink)
{
    // A breadth-first walk from the sink that remembers how it reached each
    // port, so that the way back from the source is the shortest loop.
    std::unordered_map<const Port*, AddRefWrapper<Port>> reachedFrom{{sink.get(), AddRefWrapper<Port>()}};
    std::deque<AddRefWrapper<Port>> waiting{sink};
    while (!waiting.empty()) {
        AddRefWrapper<Port> port = waiting.front();
        waiting.pop_front();
        if (port == source) {
            std::vector<AddRefWrapper<Port>> loop;
            for (AddRefWrapper<Port> step = source; step; step = reachedFrom[step.get()])
                loop.push_back(step);
            std::reverse(loop.begin(), loop.end());
            return loop;
        }
        for (const AddRefWrapper<Port>& next : nextAlongFlow(port)) {
            if (next && reachedFrom.emplace(next.get(), port).second)
                waiting.push_back(next);
        }
    }
    return {};
}

} // namespace QuorlShell
