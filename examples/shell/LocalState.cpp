// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "LocalState.h"

#include "EditorNotices.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace QuorlShell {

namespace {

using Quorl::AddRefWrapper;
using Quorl::Node;
using Quorl::Port;

// A connection with its delivering end first, whichever end it was read from.
using Link = std::pair<AddRefWrapper<Port>, AddRefWrapper<Port>>;
using LinkKey = std::pair<const Port*, const Port*>;

// Records where nodes sit and what their ports connect to, and takes the network from one such
// record to another. Connections are kept as port addresses, resolved to live ports when needed
// and turned delivering end first, so a link recorded from both ends counts once. apply() works in
// a fixed order: connections go, nodes leave, nodes arrive, connections come back, and the lists
// are sorted last. It expects the network to be in the state `from`, and when it returns false the
// steps already made stay made.
Link linkOf(const AddRefWrapper<Port>& one, const AddRefWrapper<Port>& other)
{
    return one->getPortIOType() == Quorl::kPortOutput ? Link{one, other} : Link{other, one};
}

LinkKey linkKeyOf(const Link& link)
{
    return {link.first.get(), link.second.get()};
}

// A node's own ports connect it to its surroundings, while inner ports belong to the compound
// inside it and keep their connections when the node moves.
bool isOwnPort(const PortAddress& port)
{
    return port.side == PortAddress::kInputs || port.side == PortAddress::kOutputs;
}

// Puts `node` at `position` of `compound`'s list. A node list can only
// append, so a node that goes back between others is appended and the list
// is then set to the right order: a list assigned from another takes its
// entries as they are and asks nothing.
bool insertNode(const AddRefWrapper<Quorl::Compound>& compound, const AddRefWrapper<Node>& node, int position)
{
    Quorl::NodeList& nodes = compound->nodes();
    if (!nodes.add(node))
        return false;
    int last = nodes.size() - 1;
    // The node was just appended at index `last`, so a position there or beyond needs no
    // reordering.
    if (position >= last)
        return true;
    AddRefWrapper<Quorl::NodeList> ordered = Quorl::NodeList::createNew();
    ordered->setParentCompound(compound.get());
    // Stopping before `last` leaves out the appended entry. For [a, b, c] with x at position 1,
    // the list is [a, b, c, x], last is 3, and the loop builds [a, x, b, c].
    for (int i = 0; i < last; ++i) {
        if (i == position)
            ordered->add(node);
        ordered->add(nodes[i]);
    }
    nodes = *ordered;
    return true;
}

} // namespace

// The key holds a raw node pointer; the entry stored along with it holds a reference that keeps
// the node alive.
LocalState::AddressKey LocalState::keyOf(const PortAddress& port)
{
    return {port.node.get(), port.side, port.position};
}

void LocalState::placeNode(const AddRefWrapper<Node>& node, const AddRefWrapper<Quorl::Compound>& compound,
                           int position)
{
    m_placements.push_back({node, compound, position});
}

void LocalState::recordPlacement(const AddRefWrapper<Node>& node)
{
    AddRefWrapper<Quorl::Compound> compound = node->getParentCompound();
    Quorl::NodeList* nodes = compound ? &compound->nodes() : nullptr;
    int position = nodes ? nodes->size() - 1 : -1;
    // Searches from the end and stops at -1 when the node is not found. An empty compound with
    // position -1 stands for a node that is in no network.
    while (position >= 0 && (*nodes)[position] != node)
        --position;
    placeNode(node, position >= 0 ? compound : AddRefWrapper<Quorl::Compound>(), position);
}

void LocalState::addConnections(const AddRefWrapper<Port>& port)
{
    PortAddress address = addressOf(port);
    // The first record of a port wins and later ones are ignored, so a port has to be recorded
    // before the state it should show is changed.
    if (!m_recorded.insert(keyOf(address)).second)
        return;
    Connections entry{address, {}};
    Quorl::PortList& peers = port->connectedTo();
    // The order of the peers is part of the record, as reorder() restores it.
    for (int i = 0; i < peers.size(); ++i)
        entry.peers.push_back(addressOf(peers[i]));
    m_connections.push_back(std::move(entry));
}

void LocalState::recordConnections(const AddRefWrapper<Port>& port, bool withPeers)
{
    addConnections(port);
    if (!withPeers)
        return;
    // Goes one step only: the peers' own lists are recorded, but not those of the peers' peers.
    // They are needed because making a connection again changes the order at both ends.
    Quorl::PortList& peers = port->connectedTo();
    for (int i = 0; i < peers.size(); ++i)
        addConnections(peers[i]);
}

void LocalState::recordConnectionsOf(Node& node, bool withPeers)
{
    for (PortAddress::Side side :
         {PortAddress::kInputs, PortAddress::kOutputs, PortAddress::kInnerInputs, PortAddress::kInnerOutputs}) {
        Quorl::PortList* list = portListOf(node, side);
        // A side for which the node has no list is simply passed over.
        for (int i = 0; list && i < list->size(); ++i)
            recordConnections((*list)[i], withPeers);
    }
}

void LocalState::recordUnconnected(Node& node)
{
    for (PortAddress::Side side :
         {PortAddress::kInputs, PortAddress::kOutputs, PortAddress::kInnerInputs, PortAddress::kInnerOutputs}) {
        Quorl::PortList* list = portListOf(node, side);
        for (int i = 0; list && i < list->size(); ++i) {
            PortAddress address{AddRefWrapper<Node>(&node), side, i};
            // Stores an empty peer list whatever the port is connected to now, which makes this a
            // state where the port must have no connections. A port recorded earlier keeps its
            // entry.
            if (m_recorded.insert(keyOf(address)).second)
                m_connections.push_back({address, {}});
        }
    }
}

LocalState LocalState::withoutNode(const AddRefWrapper<Node>& node) const
{
    LocalState result = *this;
    for (Placement& placement : result.m_placements) {
        if (placement.node == node)
            placement = {node, {}, -1};
    }
    // Connections of the node's own ports are cut from both ends, from its entries and from its
    // peers' lists, so the record stays consistent. Its inner connections remain.
    auto ownPortOfNode = [&](const PortAddress& port) { return port.node == node && isOwnPort(port); };
    for (Connections& entry : result.m_connections) {
        if (ownPortOfNode(entry.port))
            entry.peers.clear();
        else
            entry.peers.erase(std::remove_if(entry.peers.begin(), entry.peers.end(), ownPortOfNode), entry.peers.end());
    }
    return result;
}

bool LocalState::apply(const LocalState& from, bool announce) const
{
    // The nodes that change place: every connection of their own ports goes
    // before they move (the node list would drop them unannounced) and comes
    // back, where this state has it, after.
    std::unordered_map<const Node*, const Placement*> placedNow;
    for (const Placement& now : from.m_placements)
        placedNow[now.node.get()] = &now;
    std::set<const Node*> moving;
    for (const Placement& target : m_placements) {
        // A node counts as moving only if both states place it and the compound or position
        // differs.
        auto now = placedNow.find(target.node.get());
        if (now != placedNow.end() &&
            (now->second->compound != target.compound || now->second->position != target.position))
            moving.insert(target.node.get());
    }
    auto moves = [&](const PortAddress& port) { return isOwnPort(port) && moving.count(port.node.get()); };

    std::set<LinkKey> wanted;
    // Resolved before anything changes; the links hold references to their ports through the whole
    // step.
    std::vector<Link> wantedLinks = connections();
    for (const Link& link : wantedLinks)
        wanted.insert(linkKeyOf(link));

    std::set<LinkKey> kept;
    std::set<LinkKey> seen;
    for (const Connections& entry : from.m_connections) {
        AddRefWrapper<Port> port = entry.port.resolve();
        for (const PortAddress& peer : entry.peers) {
            AddRefWrapper<Port> other = peer.resolve();
            // Unlike connections(), which skips such ports, this fails: an address in `from` that
            // leads nowhere means the network is not in that state.
            if (!port || !other)
                return false;
            Link link = linkOf(port, other);
            if (!seen.insert(linkKeyOf(link)).second)
                continue;
            // A wanted link still goes if it touches an own port of a moving node. A node that
            // shifts from position 2 to 0 has its links removed here and added again below, with
            // both announced.
            if (wanted.count(linkKeyOf(link)) && !moves(entry.port) && !moves(peer)) {
                kept.insert(linkKeyOf(link));
                continue;
            }
            if (!link.first->removeConnection(link.second))
                return false;
            if (announce)
                announceConnection(Quorl::kConnectionRemoved, link.first, link.second);
        }
    }

    for (const Placement& now : from.m_placements) {
        // Without a compound the node was in no network, so it only has to arrive. All moving
        // nodes leave before the first one is inserted, so the target positions are counted
        // without them.
        if (!moving.count(now.node.get()) || !now.compound)
            continue;
        if (!now.compound->nodes().remove(now.node))
            return false;
        if (announce)
            announceNode(Quorl::kNodeRemoved, now.compound, now.node);
    }
    std::vector<const Placement*> arrivals;
    for (const Placement& target : m_placements) {
        if (moving.count(target.node.get()) && target.compound)
            arrivals.push_back(&target);
    }
    // In rising positions, so that each node goes back between the right neighbours.
    std::stable_sort(arrivals.begin(), arrivals.end(),
                     [](const Placement* a, const Placement* b) { return a->position < b->position; });
    for (const Placement* target : arrivals) {
        if (!insertNode(target->compound, target->node, target->position))
            return false;
        if (announce)
            announceNode(Quorl::kNodeAdded, target->compound, target->node);
    }

    for (const Link& link : wantedLinks) {
        if (kept.count(linkKeyOf(link)))
            continue;
        if (!link.first->addConnection(link.second))
            return false;
        if (announce)
            announceConnection(Quorl::kConnectionAdded, link.first, link.second);
    }
    // Connections made again do not necessarily land at their recorded places, so the order can
    // only be set once all of them exist.
    return reorder();
}

std::vector<LocalState::Connection> LocalState::connections() const
{
    std::vector<Link> links;
    std::set<LinkKey> seen;
    for (const Connections& entry : m_connections) {
        AddRefWrapper<Port> port = entry.port.resolve();
        for (const PortAddress& peer : entry.peers) {
            AddRefWrapper<Port> other = peer.resolve();
            // A port that is not where it was recorded has no connection to give.
            if (!port || !other)
                continue;
            Link link = linkOf(port, other);
            // A link usually turns up twice, once from each end, and the first sighting decides
            // its place in the result.
            if (seen.insert(linkKeyOf(link)).second)
                links.push_back(link);
        }
    }
    return links;
}

void announceConnectionChanges(const std::vector<LocalState::Connection>& was,
                               const std::vector<LocalState::Connection>& now, const std::function<void()>& between)
{
    auto announceMissing = [](Quorl::ECnxChangeType type, const std::vector<Link>& these,
                              const std::vector<Link>& others) {
        // Links are compared by their two port objects, and the ones missing from the other side
        // are announced in the order of their own list.
        std::set<LinkKey> present;
        for (const Link& link : others)
            present.insert(linkKeyOf(link));
        for (const Link& link : these) {
            if (!present.count(linkKeyOf(link)))
                announceConnection(type, link.first, link.second);
        }
    };
    announceMissing(Quorl::kConnectionRemoved, was, now);
    // Runs after the removals and before the additions, even when no connection changed.
    if (between)
        between();
    announceMissing(Quorl::kConnectionAdded, now, was);
}

bool LocalState::reorder() const
{
    for (const Connections& entry : m_connections) {
        AddRefWrapper<Port> port = entry.port.resolve();
        if (!port)
            return false;
        Quorl::PortList& list = port->connectedTo();
        // With equal lengths, finding each recorded peer in turn proves that the list holds
        // exactly those peers.
        if (list.size() != static_cast<int>(entry.peers.size()))
            return false;
        for (int i = 0; i < list.size(); ++i) {
            AddRefWrapper<Port> wanted = entry.peers[static_cast<std::size_t>(i)].resolve();
            int found = i;
            // Entries before i are already final, so the search starts at i. For [b, c, a] and the
            // wanted order [a, b, c], a is found at 2 and moved to 0, after which b and c are
            // found in place. movePort is called even then, so it must accept a move to the same
            // position.
            while (found < list.size() && list[found] != wanted)
                ++found;
            if (found == list.size() || !list.movePort(found, i))
                return false;
        }
    }
    return true;
}

} // namespace QuorlShell
