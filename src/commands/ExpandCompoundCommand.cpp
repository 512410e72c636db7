// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/ExpandCompoundCommand.h>

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include "commands/ConnectionEntries.h"
#include "commands/FreeNodeName.h"
#include "model/NameLookup.h"
#include "model/NodeListEdit.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Quorl {

namespace {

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

// A connection list the expansion changes, as it was and as it becomes.
struct ListChange {
    AddRefWrapper<Port> port;
    PortSequence before;
    PortSequence after;
};

struct Rename {
    AddRefWrapper<Node> node;
    std::string before;
    std::string after;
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

// Takes out the connections to pair ports and makes the direct ones, asking
// the owners as Port::removeConnection and Port::addConnection do; false at
// the first refusal. The lists are then in some order; the caller sets it.
bool askForConnections(const std::vector<ListChange>& changes, const PairPorts& pairs)
{
    for (const ListChange& change : changes) {
        if (pairs.isPairPort(change.port.get()))
            continue;
        std::unordered_set<const Port*> done;
        for (const AddRefWrapper<Port>& entry : change.before) {
            // One call takes out every entry between the two ports.
            if (pairs.isPairPort(entry.get()) && done.insert(entry.get()).second &&
                !change.port->removeConnection(entry))
                return false;
        }
    }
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
        }
    }
    return true;
}

// New names for the nodes arriving in `parent` whose names another node
// there has, or an earlier arriving node took; `leaving`, which goes, does
// not count. In the nodes' order.
std::vector<Rename> freeNodeNames(Compound& parent, const Node& leaving, const std::vector<AddRefWrapper<Node>>& arriving)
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
        const std::string free =
            firstFreeName(name, [&](const std::string& candidate) { return taken.count(candidate) || inParent(candidate); });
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

struct ExpandCompoundCommand::Impl {
    enum class State { kUnset, kConfigured, kDone, kUndone };

    State state = State::kUnset;
    AddRefWrapper<Node> compoundNode;
    AddRefWrapper<Compound> parent;
    AddRefWrapper<Compound> compound;

    // What the expansion does, for undo and redo.
    int place = -1; ///< of the compound node in the parent's list
    std::vector<AddRefWrapper<Node>> moved;
    std::vector<Rename> renames;
    std::vector<ListChange> lists;
    int dropped = 0;

    void plan(PairPorts& pairs);
    void forgetPlan();
    bool askToMoveNodes();
    bool standsExpanded() const;
    bool standsCollapsed() const;
    void expand();
    void collapse();
};

void ExpandCompoundCommand::Impl::plan(PairPorts& pairs)
{
    NodeList& inner = compound->nodes();
    for (int i = 0; i < inner.size(); ++i)
        moved.push_back(inner[i]);
    renames = freeNodeNames(*parent, *compoundNode, moved);
    lists = planConnections(pairs, dropped);
}

void ExpandCompoundCommand::Impl::forgetPlan()
{
    moved.clear();
    renames.clear();
    lists.clear();
    dropped = 0;
}

// Asks the compound whether each node may leave and, under its new name, the
// parent whether it may join, as the node lists would when moving it, then the
// parent whether the compound node may go. False, with the names and parents
// as they were, at the first refusal.
bool ExpandCompoundCommand::Impl::askToMoveNodes()
{
    renameAll(renames, true);
    bool agreed = true;
    for (std::size_t i = 0; agreed && i < moved.size(); ++i) {
        const AddRefWrapper<Node>& node = moved[i];
        agreed = compound->onNodeRemove(node);
        if (agreed) {
            // The parent already sees the node as its own when it is asked.
            node->setParentCompound(parent.get());
            agreed = parent->onNodeAdd(node);
            node->setParentCompound(compound.get());
        }
    }
    agreed = agreed && parent->onNodeRemove(compoundNode);
    renameAll(renames, false);
    return agreed;
}

// The network as the expansion leaves it, with nothing undone since.
bool ExpandCompoundCommand::Impl::standsExpanded() const
{
    NodeList& nodes = parent->nodes();
    if (compound->nodes().size() != 0 || place + static_cast<int>(moved.size()) > nodes.size() ||
        NameLookup::positionOf(nodes, *compoundNode) >= 0)
        return false;
    for (std::size_t i = 0; i < moved.size(); ++i) {
        if (nodes[place + static_cast<int>(i)] != moved[i])
            return false;
    }
    return std::all_of(renames.begin(), renames.end(),
                       [](const Rename& rename) { return rename.after == rename.node->getName(); }) &&
           listsAre(lists, true);
}

// The network as it was before the expansion, with nothing changed since.
bool ExpandCompoundCommand::Impl::standsCollapsed() const
{
    NodeList& inner = compound->nodes();
    if (parent->nodes()[place] != compoundNode || compoundNode->getAsCompound() != compound ||
        inner.size() != static_cast<int>(moved.size()))
        return false;
    for (std::size_t i = 0; i < moved.size(); ++i) {
        if (inner[static_cast<int>(i)] != moved[i])
            return false;
    }
    return std::all_of(renames.begin(), renames.end(),
                       [](const Rename& rename) { return rename.before == rename.node->getName(); }) &&
           listsAre(lists, false);
}

// From the network before the expansion to the one after it, asking nobody.
void ExpandCompoundCommand::Impl::expand()
{
    setLists(lists, true);
    NodeListEdit::take(compound->nodes(), 0, static_cast<int>(moved.size()));
    renameAll(renames, true);
    NodeListEdit::take(parent->nodes(), place, 1);
    NodeListEdit::insert(parent->nodes(), place, moved);
}

// From the network after the expansion back to the one before it, asking nobody.
void ExpandCompoundCommand::Impl::collapse()
{
    NodeListEdit::take(parent->nodes(), place, static_cast<int>(moved.size()));
    renameAll(renames, false);
    NodeListEdit::insert(compound->nodes(), 0, moved);
    NodeListEdit::insert(parent->nodes(), place, {compoundNode});
    setLists(lists, false);
}

ExpandCompoundCommand::ExpandCompoundCommand() : m_impl(new Impl) {}

ExpandCompoundCommand::~ExpandCompoundCommand()
{
    delete m_impl;
}

bool ExpandCompoundCommand::setCompoundNode(Container* container, const char* nodePath)
{
    *m_impl = Impl();
    if (!container || !nodePath)
        return false;
    const AddRefWrapper<Node> node = container->findNodeFromPath(nodePath);
    const AddRefWrapper<Compound> compound = node ? node->getAsCompound() : AddRefWrapper<Compound>();
    const AddRefWrapper<Compound> parent = node ? node->getParentCompound() : AddRefWrapper<Compound>();
    if (!compound || !parent)
        return false;
    m_impl->state = Impl::State::kConfigured;
    m_impl->compoundNode = node;
    m_impl->compound = compound;
    m_impl->parent = parent;
    return true;
}

bool ExpandCompoundCommand::doit()
{
    Impl& impl = *m_impl;
    if (impl.state != Impl::State::kConfigured || impl.compoundNode->getAsCompound() != impl.compound)
        return false;
    impl.place = NameLookup::positionOf(impl.parent->nodes(), *impl.compoundNode);
    if (impl.place < 0)
        return false;
    PairPorts pairs(*impl.compoundNode, *impl.compound);
    impl.plan(pairs);

    // The owners are asked about the connections by changing them, and about
    // the nodes before anything moves; at a refusal the lists go back.
    if (!askForConnections(impl.lists, pairs) || !impl.askToMoveNodes()) {
        setLists(impl.lists, false);
        impl.forgetPlan();
        return false;
    }
    impl.expand();
    // As NodeList::remove tells a node that leaves the network.
    impl.compoundNode->onThisNodeDeleted();
    impl.state = Impl::State::kDone;
    return true;
}

bool ExpandCompoundCommand::undo(Container* container)
{
    Impl& impl = *m_impl;
    if (!container || impl.state != Impl::State::kDone || !impl.standsExpanded())
        return false;
    impl.collapse();
    impl.state = Impl::State::kUndone;
    return true;
}

bool ExpandCompoundCommand::redo(Container* container)
{
    Impl& impl = *m_impl;
    if (!container || impl.state != Impl::State::kUndone || !impl.standsCollapsed())
        return false;
    impl.expand();
    impl.state = Impl::State::kDone;
    return true;
}

std::vector<std::pair<std::string, std::string>> ExpandCompoundCommand::getRenames() const
{
    std::vector<std::pair<std::string, std::string>> renames;
    for (const Rename& rename : m_impl->renames)
        renames.emplace_back(rename.before, rename.after);
    return renames;
}

int ExpandCompoundCommand::getDroppedConnectionCount() const
{
    return m_impl->dropped;
}

} // namespace Quorl
