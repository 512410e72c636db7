// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "commands/ConnectionEntries.h"

#include "foundation/PointerCounts.h"
#include "model/EditRecorder.h"
#include "model/ModelRestore.h"

#include <quorl/PortList.h>

#include <algorithm>
#include <unordered_map>

namespace Quorl {

namespace {

// The positions at which `peer` lists `port`, front to back; `count` is how
// many there are. A single one is found by the list's own search.
std::vector<int> positionsOf(Port& peer, const AddRefWrapper<Port>& port, int count)
{
    PortList& list = peer.connectedTo();
    if (count == 1)
        return {list.findPort(port)};
    std::vector<int> positions;
    for (int i = 0; i < list.size(); ++i) {
        if (list[i] == port)
            positions.push_back(i);
    }
    return positions;
}

// Moves the entry `entry`, appended to `list` a moment ago, to `position`; a
// position past the end of the list (some entries stayed out) means the end.
// Entries put back in their order are already in place; others are found from
// the end, where the appended ones stand.
void placeEntry(PortList& list, Port* entry, int position)
{
    const int size = list.size();
    if (position < 0 || size == 0)
        return;
    const int target = std::min(position, size - 1);
    if (list[target].get() == entry)
        return;
    for (int from = size - 1; from > target; --from) {
        if (list[from].get() == entry) {
            list.movePort(from, target);
            return;
        }
    }
}

// Takes every entry of `peer` out of `holder`'s connection list, asking nobody.
void eraseEntries(Port& holder, Port& peer)
{
    PortList& list = holder.connectedTo();
    if (EditRecorder* recorder = recorderOf(holder, peer)) {
        int erased = 0;
        for (int i = 0; i < list.size(); ++i) {
            if (list[i].get() == &peer)
                recorder->connectionChanged(false, holder, peer, i - erased++, -1);
        }
    }
    list.onPortDeleted(&peer);
}

} // namespace

std::vector<ConnectionEntry> connectionsOf(const AddRefWrapper<Port>& port)
{
    // The k-th entry for a peer in this list pairs with the k-th entry for this
    // port in the peer's list.
    struct PeerSide {
        std::vector<int> positions;
        std::size_t used = 0;
    };
    std::unordered_map<Port*, PeerSide> peers;
    PortList& list = port->connectedTo();
    PointerCounts counts;
    counts.reserve(static_cast<std::size_t>(list.size()));
    for (int i = 0; i < list.size(); ++i)
        counts.add(list[i].get());
    std::vector<ConnectionEntry> connections;
    std::size_t openSelfLoop = 0;
    bool selfLoopOpen = false;
    for (int i = 0; i < list.size(); ++i) {
        const AddRefWrapper<Port> peer = list[i];
        if (peer == port) {
            // A connection with itself is two entries of this one list.
            if (selfLoopOpen) {
                connections[openSelfLoop].peerPosition = i;
            } else {
                openSelfLoop = connections.size();
                connections.push_back({port, peer, i, -1});
            }
            selfLoopOpen = !selfLoopOpen;
            continue;
        }
        auto side = peers.find(peer.get());
        if (side == peers.end())
            side = peers
                       .emplace(peer.get(),
                                PeerSide{positionsOf(*peer, port, static_cast<int>(counts.count(peer.get()))), 0})
                       .first;
        // A peer that does not list this port (a one-sided entry) is left out.
        if (side->second.used < side->second.positions.size() && side->second.positions[side->second.used] >= 0)
            connections.push_back({port, peer, i, side->second.positions[side->second.used++]});
    }
    if (selfLoopOpen)
        connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(openSelfLoop));
    return connections;
}

PortSequence peersOf(Port& port)
{
    PortList& list = port.connectedTo();
    PortSequence peers;
    peers.reserve(static_cast<std::size_t>(list.size()));
    for (int i = 0; i < list.size(); ++i)
        peers.push_back(list[i]);
    return peers;
}

void setPeers(Port& port, const PortSequence& peers)
{
    PortList& list = port.connectedTo();
    // Only the entries from the first that differs on change.
    int kept = 0;
    while (kept < list.size() && static_cast<std::size_t>(kept) < peers.size() &&
           list[kept] == peers[static_cast<std::size_t>(kept)])
        ++kept;
    if (kept == list.size() && static_cast<std::size_t>(kept) == peers.size())
        return;
    // A list without parent holds plain pointers and asks nobody; the journal
    // hears of each entry that goes and comes, at this end only.
    EditRecorder* recorder = recorderOf(port);
    for (int i = list.size(); i-- > kept;) {
        if (recorder)
            recorder->connectionChanged(false, port, *list[i], i, -1);
        ModelRestore::eraseConnection(port, static_cast<std::size_t>(i));
    }
    for (std::size_t i = static_cast<std::size_t>(kept); i < peers.size(); ++i) {
        ModelRestore::insertConnection(port, *peers[i], i);
        if (recorder)
            recorder->connectionChanged(true, port, *peers[i], static_cast<int>(i), -1);
    }
}

void detachConnections(const std::vector<ConnectionEntry>& connections)
{
    for (const ConnectionEntry& connection : connections) {
        eraseEntries(*connection.port, *connection.peer);
        eraseEntries(*connection.peer, *connection.port);
    }
}

bool joinConnection(const ConnectionEntry& connection, bool askOwner, const OwnerEdits& since)
{
    // A connection across pieces would outlive the piece that goes.
    if (since.changed() && pieceOf(*connection.port) != pieceOf(*connection.peer))
        return false;
    if (askOwner)
        return connection.port->addConnection(connection.peer);
    Port& port = *connection.port;
    Port& peer = *connection.peer;
    const std::size_t inPort = ModelRestore::connectionCount(port);
    ModelRestore::insertConnection(port, peer, inPort);
    const std::size_t inPeer = ModelRestore::connectionCount(peer);
    ModelRestore::insertConnection(peer, port, inPeer);
    if (EditRecorder* recorder = recorderOf(port, peer))
        recorder->connectionChanged(true, port, peer, static_cast<int>(inPort), static_cast<int>(inPeer));
    return true;
}

void EntryPlacement::request(const AddRefWrapper<Port>& holder, Port* entry, int position)
{
    m_requests.push_back({holder, entry, position});
}

void EntryPlacement::requestBoth(const ConnectionEntry& connection)
{
    request(connection.port, connection.peer.get(), connection.portPosition);
    request(connection.peer, connection.port.get(), connection.peerPosition);
}

void EntryPlacement::apply()
{
    std::stable_sort(m_requests.begin(), m_requests.end(), [](const Request& a, const Request& b) {
        return a.holder.get() != b.holder.get() ? a.holder.get() < b.holder.get() : a.position < b.position;
    });
    for (const Request& request : m_requests)
        placeEntry(request.holder->connectedTo(), request.entry, request.position);
    m_requests.clear();
}

int rejoinConnections(const std::vector<ConnectionEntry>& connections, bool askOwner, const OwnerEdits& since)
{
    int refused = 0;
    EntryPlacement placement;
    for (const ConnectionEntry& connection : connections) {
        if (joinConnection(connection, askOwner, since))
            placement.requestBoth(connection);
        else
            ++refused;
    }
    placement.apply();
    return refused;
}

std::vector<ConnectionEntry> takenOut(const std::vector<ConnectionEntry>& connections)
{
    // Each port's list is read once, however many connections it has.
    std::unordered_map<const Port*, PointerCounts> listed;
    std::vector<ConnectionEntry> out;
    for (const ConnectionEntry& connection : connections) {
        auto counts = listed.find(connection.port.get());
        if (counts == listed.end()) {
            counts = listed.emplace(connection.port.get(), PointerCounts()).first;
            PortList& list = connection.port->connectedTo();
            counts->second.reserve(static_cast<std::size_t>(list.size()));
            for (int i = 0; i < list.size(); ++i)
                counts->second.add(list[i].get());
        }
        if (counts->second.count(connection.peer.get()) == 0)
            out.push_back(connection);
    }
    return out;
}

} // namespace Quorl
