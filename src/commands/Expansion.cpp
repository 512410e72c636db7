// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "commands/Expansion.h"

#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include "commands/FreeNodeName.h"
#include "model/NameLookup.h"
#include "model/NodeListEdit.h"
#include "model/StructureEdits.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace Quorl {

namespace {

using ListChange = Expansion::ListChange;
using Rename = Expansion::Rename;

// The ports of a compound node's pairs (the node's own ports and its
// compound's inner ports), each with the port across its pair, and what a
// connection to one of them reaches through the pairs.
class PairPorts {
public:
    PairPorts(Node& owner, Compound& compound)
    {
        pairUp(owner.inputs(), compound.innerInputs());
        pairUp(owner.outputs(), compound.innerOutputs());
    }

    bool isPairPort(const Port* port) const { return m_across.count(port) != 0; }

    /// Every pair port, node side first.
    const std::vector<Port*>& ports() const { return m_ports; }

    /// The ports that are not pair ports which a connection to `pairPort`
    /// reaches through its pair, in the order of the lists it goes through, as
    /// often as there are routes. A pair port on the far side (a compound output
    /// feeding the node's own input, say) is gone through in turn, once per route.
    const PortSequence& reach(Port* pairPort)
    {
        auto known = m_reach.find(pairPort);
        if (known == m_reach.end()) {
            std::vector<const Port*> route{pairPort};
            PortSequence reached;
            collect(pairPort, route, reached);
            known = m_reach.emplace(pairPort, std::move(reached)).first;
        }
        return known->second;
    }

private:
    void pairUp(PortList& nodeSide, PortList& innerSide)
    {
        const int paired = std::min(nodeSide.size(), innerSide.size());
        for (PortList* list : {&nodeSide, &innerSide}) {
            for (int i = 0; i < list->size(); ++i) {
                Port* port = (*list)[i].get();
                Port* across = i < paired ? (list == &nodeSide ? innerSide : nodeSide)[i].get() : nullptr;
                m_across.emplace(port, across);
                m_ports.push_back(port);
            }
        }
    }

    // Adds to `reached` what lies across the pair of `route.back()`; `route`
    // holds the pair ports gone through, none of which is entered twice.
    void collect(Port* pairPort, std::vector<const Port*>& route, PortSequence& reached)
    {
        Port* across = m_across.at(pairPort);
        if (!across || std::find(route.begin(), route.end(), across) != route.end())
            return;
        route.push_back(across);
        PortList& peers = across->connectedTo();
        for (int i = 0; i < peers.size(); ++i) {
            const AddRefWrapper<Port> peer = peers[i];
            if (!isPairPort(peer.get())) {
                reached.push_back(peer);
            } else if (std::find(route.begin(), route.end(), peer.get()) == route.end()) {
                route.push_back(peer.get());
                collect(peer.get(), route, reached);
                route.pop_back();
            }
        }
        route.pop_back();
    }

    std::unordered_map<const Port*, Port*> m_across; // null for a port without counterpart
    std::vector<Port*> m_ports;
    std::unordered_map<const Port*, PortSequence> m_reach;
};

// The connection lists of the expansion: every pair port's goes empty, and in
// the list of every other port connected to one, each entry of a pair port is
// replaced by what that connection reaches through the pair. `dropped` counts
// the entries that reach nothing.
std::vector<ListChange> planConnections(PairPorts& pairs, int& dropped)
{
    std::vector<ListChange> changes;
    std::unordered_set<const Port*> planned;
    for (Port* pairPort : pairs.ports()) {
        changes.push_back({AddRefWrapper<Port>(pairPort), peersOf(*pairPort), {}});
        planned.insert(pairPort);
    }
    const std::size_t pairCount = changes.size();
    for (std::size_t i = 0; i < pairCount; ++i) {
        // Copied: `changes` grows below.
        const PortSequence peers = changes[i].before;
        for (const AddRefWrapper<Port>& peer : peers) {
            if (planned.insert(peer.get()).second)
                changes.push_back({peer, peersOf(*peer), {}});
        }
    }
    dropped = 0;
    for (std::size_t i = pairCount; i < changes.size(); ++i) {
        ListChange& change = changes[i];
        for (const AddRefWrapper<Port>& entry : change.before) {
            if (!pairs.isPairPort(entry.get())) {
                change.after.push_back(entry);
                continue;
            }
            const PortSequence& reached = pairs.reach(entry.get());
            if (reached.empty())
                ++dropped;
            change.after.insert(change.after.end(), reached.begin(), reached.end());
        }
    }
    return changes;
}

// How often each port stands in `peers`.
std::unordered_map<const Port*, int> countEntries(const PortSequence& peers)
{
    std::unordered_map<const Port*, int> counts;
    for (const AddRefWrapper<Port>& peer : peers)
        ++counts[peer.get()];
    return counts;
}

// The connections askForConnections changed, for taking them back one by one.
struct ConnectionsAsked {
    struct Removed {
        AddRefWrapper<Port> port;
        AddRefWrapper<Port> pairPort;
        int entries; ///< how often each listed the other
    };
    std::vector<Removed> removed;
    std::vector<std::pair<AddRefWrapper<Port>, AddRefWrapper<Port>>> added;
};

// Takes out the connections to pair ports, asking the owners as
// Port::removeConnection does; false at the first refusal.
bool askToTakeOut(const std::vector<ListChange>& changes, const PairPorts& pairs, ConnectionsAsked& asked)
{
    for (const ListChange& change : changes) {
        if (pairs.isPairPort(change.port.get()))
            continue;
        std::unordered_map<const Port*, int> entries = countEntries(change.before);
        for (const AddRefWrapper<Port>& entry : change.before) {
            // One call takes out every entry between the two ports.
            int& count = entries[entry.get()];
            if (!pairs.isPairPort(entry.get()) || count == 0)
                continue;
            if (!change.port->removeConnection(entry))
                return false;
            asked.removed.push_back({change.port, entry, count});
            count = 0;
        }
    }
    return true;
}

// Makes the direct connections, asking the owners as Port::addConnection
// does; false at the first refusal. The lists are then in some order; the
// caller sets it.
bool askToConnect(const std::vector<ListChange>& changes, ConnectionsAsked& asked)
{
    // Each new connection is in the lists of both its ends; it is made once,
    // from the end planned first. A port connected to itself is left to the
    // lists, as no owner is asked about such a connection in one call.
    std::unordered_map<const Port*, std::size_t> order;
    for (std::size_t i = 0; i < changes.size(); ++i)
        order.emplace(changes[i].port.get(), i);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const ListChange& change = changes[i];
        // The entries that are new: those `after` holds beyond what `before` held.
        std::unordered_map<const Port*, int> old = countEntries(change.before);
        for (const AddRefWrapper<Port>& peer : change.after) {
            const auto other = order.find(peer.get());
            if (other == order.end() || other->second <= i || old[peer.get()]-- > 0)
                continue;
            if (!change.port->addConnection(peer))
                return false;
            asked.added.emplace_back(change.port, peer);
        }
    }
    return true;
}

// Takes `peer` out of `port`'s list once, the last entry of it.
void eraseLastEntry(Port& port, const Port* peer)
{
    PortSequence peers = peersOf(port);
    const auto entry = std::find_if(peers.rbegin(), peers.rend(),
                                    [peer](const AddRefWrapper<Port>& listed) { return listed.get() == peer; });
    if (entry == peers.rend())
        return;
    peers.erase(std::next(entry).base());
    setPeers(port, peers);
}

// Takes back, one connection at a time and asking nobody, what
// askForConnections changed, after an owner edited the network while it was
// asked: the planned lists may no longer describe it, so no list is set
// whole. A connection goes back only between ports that still stand in one
// network, and one made is taken out only where both ends still list it.
void takeBackSafely(const ConnectionsAsked& asked, const OwnerEdits& owners)
{
    for (auto made = asked.added.rbegin(); made != asked.added.rend(); ++made) {
        Port& port = *made->first;
        Port& peer = *made->second;
        if (countEntries(peersOf(port))[&peer] > 0 && countEntries(peersOf(peer))[&port] > 0) {
            eraseLastEntry(port, &peer);
            eraseLastEntry(peer, &port);
        }
    }
    for (const ConnectionsAsked::Removed& removed : asked.removed) {
        for (int i = 0; i < removed.entries; ++i)
            joinConnection({removed.port, removed.pairPort}, false, owners);
    }
}

// New names for the nodes arriving in `parent` whose names another node
// there has, or an earlier arriving node took; `leaving`, which goes, does
// not count. In the nodes' order.
std::vector<Rename> freeNodeNames(Compound& parent, const Node& leaving,
                                  const std::vector<AddRefWrapper<Node>>& arriving)
{
    NodeList& nodes = parent.nodes();
    const auto inParent = [&nodes, &leaving](const std::string& name) {
        const AddRefWrapper<Node> first = nodes[name.c_str()];
        if (first.get() != &leaving)
            return !first.isNull();
        // The node that goes has the name: another one may have it too.
        for (int i = NameLookup::positionOf(nodes, leaving) + 1; i < nodes.size(); ++i) {
            if (name == nodes[i]->getName())
                return true;
        }
        return false;
    };
    // A node keeps a name that is free, the first of namesakes among them;
    // the others take numbers that neither the parent nor these have.
    std::unordered_set<std::string> taken;
    std::vector<std::size_t> renamed;
    for (std::size_t i = 0; i < arriving.size(); ++i) {
        const char* name = arriving[i]->getName();
        if (inParent(name) || !taken.insert(name).second)
            renamed.push_back(i);
    }
    std::vector<Rename> renames;
    for (const std::size_t i : renamed) {
        const AddRefWrapper<Node>& node = arriving[i];
        const std::string name = node->getName();
        const std::string free = firstFreeName(
            name, [&](const std::string& candidate) { return taken.count(candidate) || inParent(candidate); });
        taken.insert(free);
        renames.push_back({node, name, free});
    }
    return renames;
}

void setLists(const std::vector<ListChange>& changes, bool after)
{
    for (const ListChange& change : changes)
        setPeers(*change.port, after ? change.after : change.before);
}

bool listsAre(const std::vector<ListChange>& changes, bool after)
{
    return std::all_of(changes.begin(), changes.end(), [after](const ListChange& change) {
        return peersOf(*change.port) == (after ? change.after : change.before);
    });
}

void renameAll(const std::vector<Rename>& renames, bool after)
{
    for (const Rename& rename : renames)
        rename.node->setName((after ? rename.after : rename.before).c_str());
}

} // namespace

Expansion::Expansion(const AddRefWrapper<Node>& compoundNode, const AddRefWrapper<Compound>& parent,
                     const AddRefWrapper<Compound>& compound)
    : m_compoundNode(compoundNode),
      m_parent(parent),
      m_compound(compound)
{
}

bool Expansion::perform()
{
    if (m_compoundNode->getAsCompound() != m_compound)
        return false;
    m_place = NameLookup::positionOf(m_parent->nodes(), *m_compoundNode);
    if (m_place < 0)
        return false;

    // Plan: the nodes, their names, every connection list that changes.
    NodeList& inner = m_compound->nodes();
    for (int i = 0; i < inner.size(); ++i)
        m_moved.push_back(inner[i]);
    m_renames = freeNodeNames(*m_parent, *m_compoundNode, m_moved);
    PairPorts pairs(*m_compoundNode, *m_compound);
    m_lists = planConnections(pairs, m_dropped);

    // The owners are asked in the order of the change: the connections through
    // the pairs go, the nodes move, and the direct connections are asked for
    // once their ends stand side by side in the parent. At a refusal what was
    // done goes back.
    const OwnerEdits owners;
    ConnectionsAsked asked;
    bool agreed = askToTakeOut(m_lists, pairs, asked) && askToMoveNodes();
    if (agreed && !owners.changed()) {
        moveNodesOut();
        agreed = askToConnect(m_lists, asked);
        if (!agreed || owners.changed())
            moveNodesBack();
    }
    if (agreed && !owners.changed()) {
        setLists(m_lists, true);
        NodeListEdit::take(m_parent->nodes(), m_place + static_cast<int>(m_moved.size()), 1);
        // As NodeList::remove tells a node that leaves the network.
        m_compoundNode->onThisNodeDeleted();
        return true;
    }
    if (owners.changed())
        takeBackSafely(asked, owners);
    else
        setLists(m_lists, false);
    forgetPlan();
    return false;
}

void Expansion::forgetPlan()
{
    m_moved.clear();
    m_renames.clear();
    m_lists.clear();
    m_dropped = 0;
}

// Asks the compound whether each node may leave and, under its new name, the
// parent whether it may join, as the node lists would when moving it, then the
// parent whether the compound node may go. False, with the names and parents
// as they were, at the first refusal.
bool Expansion::askToMoveNodes()
{
    renameAll(m_renames, true);
    bool agreed = true;
    for (std::size_t i = 0; agreed && i < m_moved.size(); ++i) {
        const AddRefWrapper<Node>& node = m_moved[i];
        AskedEdits leaving;
        agreed = leaving.answered(m_compound->onNodeRemove(node));
        if (agreed) {
            // The parent already sees the node as its own when it is asked.
            node->setParentCompound(m_parent.get());
            AskedEdits joining;
            agreed = joining.answered(m_parent->onNodeAdd(node));
            node->setParentCompound(m_compound.get());
        }
    }
    AskedEdits going;
    agreed = agreed && going.answered(m_parent->onNodeRemove(m_compoundNode));
    renameAll(m_renames, false);
    return agreed;
}

bool Expansion::standsExpanded() const
{
    NodeList& nodes = m_parent->nodes();
    if (m_compound->nodes().size() != 0 || m_place + static_cast<int>(m_moved.size()) > nodes.size() ||
        NameLookup::positionOf(nodes, *m_compoundNode) >= 0)
        return false;
    for (std::size_t i = 0; i < m_moved.size(); ++i) {
        if (nodes[m_place + static_cast<int>(i)] != m_moved[i])
            return false;
    }
    return listsAre(m_lists, true);
}

bool Expansion::standsCollapsed() const
{
    NodeList& inner = m_compound->nodes();
    if (m_parent->nodes()[m_place] != m_compoundNode || m_compoundNode->getAsCompound() != m_compound ||
        inner.size() != static_cast<int>(m_moved.size()))
        return false;
    for (std::size_t i = 0; i < m_moved.size(); ++i) {
        if (inner[static_cast<int>(i)] != m_moved[i])
            return false;
    }
    return listsAre(m_lists, false);
}

// The moved nodes go from the compound to its node's place in the parent,
// before the compound node, under their new names.
void Expansion::moveNodesOut()
{
    NodeListEdit::take(m_compound->nodes(), 0, static_cast<int>(m_moved.size()));
    renameAll(m_renames, true);
    NodeListEdit::insert(m_parent->nodes(), m_place, m_moved);
}

void Expansion::moveNodesBack()
{
    NodeListEdit::take(m_parent->nodes(), m_place, static_cast<int>(m_moved.size()));
    renameAll(m_renames, false);
    NodeListEdit::insert(m_compound->nodes(), 0, m_moved);
}

void Expansion::expand()
{
    setLists(m_lists, true);
    moveNodesOut();
    NodeListEdit::take(m_parent->nodes(), m_place + static_cast<int>(m_moved.size()), 1);
}

void Expansion::collapse()
{
    NodeListEdit::insert(m_parent->nodes(), m_place + static_cast<int>(m_moved.size()), {m_compoundNode});
    moveNodesBack();
    setLists(m_lists, false);
}

} // namespace Quorl
