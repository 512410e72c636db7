// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "model/NetworkDetach.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include "model/CrossingMarks.h"
#include "model/EditRecorder.h"
#include "model/PortAccess.h"

#include <algorithm>
#include <unordered_set>

namespace Quorl {

namespace {

void appendPorts(const PortList& list, std::vector<Port*>& ports)
{
    const PortEntries& entries = PortListAccess::entries(list);
    ports.insert(ports.end(), entries.begin(), entries.end());
}

// Appends the inner ports of `compound` and the ports of everything inside it,
// but for compounds that no connection crosses the edge of: a connection that
// leaves `compound` crosses the edge of every compound from its inside end's up
// to this one, so those are all the walk needs to enter. The nodes to visit are
// kept in a list, so any depth of nesting is walked; a compound met again (a
// network made to hold itself by sharing lists) is skipped.
void appendCrossingOut(Compound& compound, std::vector<Port*>& ports)
{
    std::vector<Compound*> pending{&compound};
    std::unordered_set<const Compound*> visited;
    while (!pending.empty()) {
        Compound* current = pending.back();
        pending.pop_back();
        if (!CrossingMarks::mayBeCrossed(*current) || !visited.insert(current).second)
            continue;
        appendPorts(current->innerInputs(), ports);
        appendPorts(current->innerOutputs(), ports);
        NodeList& nodes = current->nodes();
        for (int position = 0; position < nodes.size(); ++position) {
            const AddRefWrapper<Node> node = nodes[position];
            appendPorts(node->inputs(), ports);
            appendPorts(node->outputs(), ports);
            if (const AddRefWrapper<Compound> inner = node->getAsCompound())
                pending.push_back(inner.get());
        }
    }
}

// Ends the connections of `port` with peers for which `outside` holds.
template <class Outside>
void disconnectPort(Port& port, const Outside& outside)
{
    // A port that was never connected has no list to read.
    PortListAccess::Record* list = PortAccess::connections(port);
    if (!list || list->entries.empty())
        return;
    PortEntries& entries = list->entries;
    EditRecorder* recorder = recorderOf(port);
    std::size_t kept = 0;
    for (Port* peer : entries) {
        if (!outside(peer)) {
            entries[kept++] = peer;
            continue;
        }
        const int inPeer = eraseOneEntry(*peer, &port);
        // The entries kept so far stand before this one once the earlier ones went.
        if (EditRecorder* found = recorder ? recorder : recorderOf(*peer))
            found->connectionChanged(false, port, *peer, static_cast<int>(kept), inPeer);
    }
    if (kept == entries.size())
        return;
    entries.resize(kept);
    PortListAccess::changed(*list);
}

// Up to this many leaving ports are looked through rather than put in a set.
constexpr std::size_t kReadLeavingSize = 16;

} // namespace

std::vector<Port*> portsCrossingOut(Compound& compound)
{
    std::vector<Port*> ports;
    appendCrossingOut(compound, ports);
    return ports;
}

std::vector<Port*> portsReachingOut(Node& node)
{
    std::vector<Port*> ports;
    // One allocation for a plain node's ports, the common case.
    ports.reserve(PortListAccess::entries(node.inputs()).size() + PortListAccess::entries(node.outputs()).size());
    appendPorts(node.inputs(), ports);
    appendPorts(node.outputs(), ports);
    if (const AddRefWrapper<Compound> compound = node.getAsCompound())
        appendCrossingOut(*compound, ports);
    return ports;
}

void disconnectFromOutside(const std::vector<Port*>& leaving)
{
    // A single port, the common case, needs no set.
    if (leaving.size() == 1) {
        const Port* self = leaving.front();
        disconnectPort(*leaving.front(), [self](const Port* peer) { return peer != self; });
        return;
    }
    // The ports of a plain node are few: reading them costs less than a set.
    if (leaving.size() <= kReadLeavingSize) {
        for (Port* port : leaving)
            disconnectPort(*port, [&leaving](const Port* peer) {
                return std::find(leaving.begin(), leaving.end(), peer) == leaving.end();
            });
        return;
    }
    const std::unordered_set<const Port*> inside(leaving.begin(), leaving.end());
    for (Port* port : leaving)
        disconnectPort(*port, [&inside](const Port* peer) { return inside.count(peer) == 0; });
}

int eraseOneEntry(Port& holder, const Port* port)
{
    PortListAccess::Record* list = PortAccess::connections(holder);
    if (!list)
        return -1;
    const PortEntries& entries = list->entries;
    for (std::size_t index = entries.size(); index-- > 0;) {
        if (entries[index] == port) {
            PortListAccess::eraseConnectionEntry(*list, index);
            return static_cast<int>(index);
        }
    }
    return -1;
}

} // namespace Quorl
