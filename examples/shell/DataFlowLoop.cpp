// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "DataFlowLoop.h"

#include "EveryNode.h"
#include "PathLookup.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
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

// Every port of a plain or compound node, the nodes inside a compound
// included. A loop always passes a node's own ports, so these are where a
// search for loops starts.
void collectNodePorts(const AddRefWrapper<Quorl::Node>& top, std::vector<AddRefWrapper<Port>>& ports)
{
    forEveryNode(*top, [&ports](Quorl::Node& node, int) {
        for (int i = 0; i < node.inputs().size(); ++i)
            ports.push_back(node.inputs()[i]);
        for (int i = 0; i < node.outputs().size(); ++i)
            ports.push_back(node.outputs()[i]);
    });
}

} // namespace

std::vector<AddRefWrapper<Port>> findAnyDataFlowLoop(const AddRefWrapper<Quorl::Node>& root)
{
    // A depth-first walk along the flow; meeting a port that is still on the
    // walk's path closes a loop, which is that part of the path.
    struct Step {
        AddRefWrapper<Port> port;
        std::vector<AddRefWrapper<Port>> next;
        std::size_t taken = 0;
    };
    enum class Seen { kOnPath, kDone };
    std::unordered_map<const Port*, Seen> seen;
    std::vector<AddRefWrapper<Port>> starts;
    collectNodePorts(root, starts);
    for (const AddRefWrapper<Port>& start : starts) {
        if (!seen.emplace(start.get(), Seen::kOnPath).second)
            continue;
        std::vector<Step> path{{start, nextAlongFlow(start)}};
        while (!path.empty()) {
            Step& step = path.back();
            if (step.taken == step.next.size()) {
                seen[step.port.get()] = Seen::kDone;
                path.pop_back();
                continue;
            }
            AddRefWrapper<Port> next = step.next[step.taken++];
            if (!next)
                continue;
            auto [place, isNew] = seen.emplace(next.get(), Seen::kOnPath);
            if (isNew) {
                path.push_back({next, nextAlongFlow(next)});
            } else if (place->second == Seen::kOnPath) {
                auto first = std::find_if(path.begin(), path.end(), [&](const Step& s) { return s.port == next; });
                std::vector<AddRefWrapper<Port>> loop;
                for (auto it = first; it != path.end(); ++it)
                    loop.push_back(it->port);
                return loop;
            }
        }
    }
    return {};
}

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

std::string describeLoop(const std::vector<AddRefWrapper<Port>>& loop)
{
    std::vector<std::string> paths;
    for (const AddRefWrapper<Port>& port : loop) {
        std::string path = pathOf(*port);
        if (paths.empty() || path != paths.back())
            paths.push_back(path);
    }
    // The loop closes at its first port, whose pair half may end the list.
    while (paths.size() > 1 && paths.back() == paths.front())
        paths.pop_back();
    std::string text;
    for (const std::string& path : paths)
        text += path + " -> ";
    return paths.empty() ? text : text + paths.front();
}

} // namespace QuorlShell
