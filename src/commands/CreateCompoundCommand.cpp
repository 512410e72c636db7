// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/CreateCompoundCommand.h>

#include <quorl/Compound.h>
#include <quorl/Metadata.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include "commands/CompoundTarget.h"
#include "commands/ConnectionEntries.h"
#include "model/CrossingMarks.h"
#include "model/EditRecorder.h"
#include "model/NameLookup.h"
#include "model/NetworkDetach.h"
#include "model/StructureEdits.h"

#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Quorl {

namespace {

using NodeSet = std::unordered_set<const Node*>;

// True when `node` stands in the node list of `parent`. A node taken out of a
// list still names the compound, so the list itself is asked.
bool isListed(Compound& parent, const AddRefWrapper<Node>& node)
{
    return node->getParentCompound() == &parent && NameLookup::positionOf(parent.nodes(), *node) >= 0;
}

// True when the node that holds `port` (for an inner port, the compound's owner
// node), or a node it stands inside below `parent`, is one of `nodes`: such a
// port goes wherever they go.
bool movesWith(const Port& port, const NodeSet& nodes, Compound& parent)
{
    AddRefWrapper<Node> node = port.getParentNode();
    const AddRefWrapper<Node> parentOwner = parent.getAsNode();
    while (node && node != parentOwner) {
        if (nodes.count(node.get()))
            return true;
        AddRefWrapper<Compound> compound = node->getParentCompound();
        if (!compound || compound.get() == &parent)
            return false;
        node = compound->getAsNode();
    }
    return false;
}

// True when `port` is one of its node's inputs.
bool isNodeInput(const AddRefWrapper<Port>& port)
{
    AddRefWrapper<Node> node = port->getParentNode();
    return node && !port->isCompoundInternalPort() && node->inputs().findPort(port) >= 0;
}

// A connection across the new compound's edge and the pair made to carry it:
// `connection.port` is the end inside the new compound, `connection.peer` the
// end outside. Afterwards the outside end lists the pair's node-side port, and
// the inside end its inner port, each where it listed the other before.
struct Crossing {
    ConnectionEntry connection;
    bool inputSide = false;
    AddRefWrapper<Port> pairInner; // null until the pair is made
};

// Moves `node` from the parent into the new compound and tells whether it got
// there. A node the parent keeps is not added, and one the new compound refuses
// goes back to the parent, so that no node ends in two compounds or in none.
bool moveNode(Compound& parent, Compound& created, const AddRefWrapper<Node>& node)
{
    if (!parent.nodes().remove(node))
        return false;
    if (created.nodes().add(node))
        return true;
    if (parent.nodes().add(node))
        return false;
    // The parent refused to take back a node it had just let go. A node list
    // asks nobody when it takes over another list's entries, so the entries are
    // put together in a list of the library's own compound, which allows
    // everything, and handed back.
    const AddRefWrapper<Node> scratchOwner = Node::createNew(nullptr, nullptr);
    const AddRefWrapper<Compound> scratch = Compound::createNew(scratchOwner, nullptr);
    scratch->nodes() = parent.nodes();
    scratch->nodes().add(node);
    parent.nodes() = scratch->nodes();
    node->setParentCompound(&parent);
    return false;
}

// Gives the new compound node the mean of the moved nodes' positions, so that
// an editor shows it where they stood; nothing when none of them has one.
void placeAmongMovedNodes(Node& owner, const Compound& created, const std::vector<AddRefWrapper<Node>>& chosen)
{
    double x = 0.0;
    double y = 0.0;
    int placed = 0;
    for (const AddRefWrapper<Node>& node : chosen) {
        const MetadataValue* position = std::as_const(*node).metadata().get(Metadata::kUiPosition);
        if (node->getParentCompound().get() != &created || !position || position->asNumbers().size() != 2)
            continue;
        x += position->asNumbers()[0];
        y += position->asNumbers()[1];
        ++placed;
    }
    if (placed > 0)
        owner.metadata().set(Metadata::kUiPosition, MetadataValue::numbers({x / placed, y / placed}));
}

// One collapse: each chosen node is moved with its connections in a step of
// its own, planned before anything changes, and a node any part of whose step
// is refused stays where it is with its connections as they were.
class Collapse {
public:
    Collapse(Compound& parent, Compound& created, NodeSet moving)
        : m_parent(parent),
          m_created(created),
          m_moving(std::move(moving))
    {
    }

    // Moves `node` into the new compound and reroutes its crossing connections.
    // What an owner may refuse is asked while the node still stands in the
    // parent, so that a refusal puts back what was done and the node stays;
    // only the routes inside the new compound are asked for after the move.
    void move(const AddRefWrapper<Node>& node)
    {
        std::vector<ConnectionEntry> within;
        std::vector<Crossing> crossing;
        for (const NodeConnection& entry : connectionsOfNode(node)) {
            if (movesWith(*entry.connection.peer, m_moving, m_parent))
                within.push_back(entry.connection);
            else
                crossing.push_back({entry.connection, entry.inputSide, nullptr});
        }
        if (!makePairs(crossing) || !takeOut(crossing) || !joinOuterRoutes(crossing)) {
            dropPairs(crossing);
            m_stayed.push_back(node);
            return;
        }
        // Leaving a node list ends every connection between the node, or a port
        // deep inside it, and the rest of the network; those connections go out
        // without asking before and come back after, where they stood.
        const std::vector<ConnectionEntry> held = connectionsAcrossTheMove(node);
        detachConnections(held);
        const bool moved = moveNode(m_parent, m_created, node);
        rejoinConnections(held, false, m_ownerEdits);
        if (!moved) {
            unroute(crossing, crossing.size());
            dropPairs(crossing);
            m_stayed.push_back(node);
            return;
        }
        m_moved.insert(node.get());
        joinInnerRoutes(crossing);
    }

    // A connection between a node that stayed and a chosen node that moved now
    // crosses the new compound's edge: it gets a pair of its own at the end.
    void rerouteSplitConnections()
    {
        for (const AddRefWrapper<Node>& node : m_stayed) {
            std::vector<Crossing> crossing;
            for (PortList* ports : {&node->inputs(), &node->outputs()}) {
                for (int i = 0; i < ports->size(); ++i) {
                    for (const ConnectionEntry& connection : connectionsOf((*ports)[i])) {
                        const AddRefWrapper<Port>& inside = connection.peer;
                        if (inside->isCompoundInternalPort() || !m_moved.count(inside->getParentNode().get()))
                            continue;
                        ConnectionEntry flipped{inside, connection.port, connection.peerPosition,
                                                connection.portPosition};
                        crossing.push_back({flipped, isNodeInput(inside), nullptr});
                    }
                }
            }
            // If that is refused, the connection stays as it is, straight across the edge.
            if (!makePairs(crossing) || !takeOut(crossing) || !joinOuterRoutes(crossing))
                dropPairs(crossing);
            else
                joinInnerRoutes(crossing);
        }
    }

private:
    struct NodeConnection {
        ConnectionEntry connection; // `port` is one of the node's
        bool inputSide;
    };

    // Every connection of the node's ports, inputs first. A connection between
    // two ports of the node is taken once, from the first of them.
    static std::vector<NodeConnection> connectionsOfNode(const AddRefWrapper<Node>& node)
    {
        std::vector<NodeConnection> connections;
        std::unordered_set<const Port*> seen;
        for (PortList* ports : {&node->inputs(), &node->outputs()}) {
            const bool inputSide = ports == &node->inputs();
            for (int i = 0; i < ports->size(); ++i) {
                const AddRefWrapper<Port> port = (*ports)[i];
                seen.insert(port.get());
                for (const ConnectionEntry& connection : connectionsOf(port)) {
                    if (connection.peer == port || !seen.count(connection.peer.get()))
                        connections.push_back({connection, inputSide});
                }
            }
        }
        return connections;
    }

    // The connections that moving `node` would end: those of its ports, and
    // those between a port deep inside it and a port outside it, which stay as
    // they are (they were across compound levels before). Only the compounds
    // inside that such a connection crosses the edge of are read.
    static std::vector<ConnectionEntry> connectionsAcrossTheMove(const AddRefWrapper<Node>& node)
    {
        std::vector<ConnectionEntry> connections;
        for (const NodeConnection& entry : connectionsOfNode(node))
            connections.push_back(entry.connection);
        const AddRefWrapper<Compound> compound = node->getAsCompound();
        const std::vector<Port*> deep = compound ? portsCrossingOut(*compound) : std::vector<Port*>();
        if (deep.empty())
            return connections;
        std::unordered_set<const Port*> inside(deep.begin(), deep.end());
        for (PortList* ports : {&node->inputs(), &node->outputs()}) {
            for (int i = 0; i < ports->size(); ++i)
                inside.insert((*ports)[i].get());
        }
        for (Port* port : deep) {
            for (const ConnectionEntry& connection : connectionsOf(AddRefWrapper<Port>(port))) {
                if (!inside.count(connection.peer.get()))
                    connections.push_back(connection);
            }
        }
        return connections;
    }

    // A pair for each crossing connection, named and typed after its inside end.
    bool makePairs(std::vector<Crossing>& crossing)
    {
        for (Crossing& entry : crossing) {
            const Port& inside = *entry.connection.port;
            const PortIOType type = entry.inputSide ? kPortInput : kPortOutput;
            const int position = m_created.createCompoundPort(type, inside.getName(), inside.getDataType());
            if (position < 0)
                return false;
            entry.pairInner = (entry.inputSide ? m_created.innerInputs() : m_created.innerOutputs())[position];
        }
        return true;
    }

    // Takes the crossing connections out, asking the owners; if one refuses,
    // those already out are put back where they stood and the step ends.
    bool takeOut(const std::vector<Crossing>& crossing)
    {
        std::set<std::pair<const Port*, const Port*>> done;
        for (const Crossing& entry : crossing) {
            const ConnectionEntry& connection = entry.connection;
            // A connection made twice goes out with its first entry.
            if (!done.insert({connection.port.get(), connection.peer.get()}).second)
                continue;
            if (connection.port->removeConnection(connection.peer))
                continue;
            std::vector<ConnectionEntry> all;
            for (const Crossing& other : crossing)
                all.push_back(other.connection);
            rejoinConnections(takenOut(all), false, m_ownerEdits);
            return false;
        }
        return true;
    }

    void dropPairs(const std::vector<Crossing>& crossing)
    {
        for (const Crossing& entry : crossing) {
            if (entry.pairInner)
                m_created.deleteCompoundPort(entry.pairInner);
        }
    }

    // The ports of a crossing connection's pair: the node-side one outside,
    // the inner one inside, each standing where the other end stood.
    ConnectionEntry outerRoute(const Crossing& entry)
    {
        return {m_created.getReversePort(entry.pairInner), entry.connection.peer, 0, entry.connection.peerPosition};
    }
    static ConnectionEntry innerRoute(const Crossing& entry)
    {
        return {entry.pairInner, entry.connection.port, 0, entry.connection.portPosition};
    }

    // Connects the outside end of each crossing connection to its pair's
    // node-side port, asking the owners; both stand in the parent. If one
    // refuses, the routes made so far go and the crossing connections come back
    // where they stood.
    bool joinOuterRoutes(const std::vector<Crossing>& crossing)
    {
        EntryPlacement placement;
        for (std::size_t made = 0; made < crossing.size(); ++made) {
            const ConnectionEntry outer = outerRoute(crossing[made]);
            if (outer.port && joinConnection(outer, true, m_ownerEdits)) {
                placement.request(outer.peer, outer.port.get(), outer.peerPosition);
                continue;
            }
            unroute(crossing, made);
            return false;
        }
        placement.apply();
        return true;
    }

    // Connects the inside end of each crossing connection to its pair's inner
    // port, asking the new compound; both stand inside it. A connection whose
    // inner route is refused is made again as it was, straight across the edge
    // (a connection across compound levels), and its pair is deleted.
    void joinInnerRoutes(const std::vector<Crossing>& crossing)
    {
        EntryPlacement placement;
        std::vector<Crossing> refused;
        for (const Crossing& entry : crossing) {
            const ConnectionEntry inner = innerRoute(entry);
            if (joinConnection(inner, true, m_ownerEdits))
                placement.request(inner.peer, inner.port.get(), inner.peerPosition);
            else
                refused.push_back(entry);
        }
        placement.apply();
        unroute(refused, refused.size());
        dropPairs(refused);
    }

    // Takes out the routes of the first `routed` crossing connections and puts
    // every crossing connection back where it stood, asking nobody.
    void unroute(const std::vector<Crossing>& crossing, std::size_t routed)
    {
        std::vector<ConnectionEntry> direct;
        for (std::size_t i = 0; i < crossing.size(); ++i) {
            if (i < routed)
                detachConnections({outerRoute(crossing[i]), innerRoute(crossing[i])});
            direct.push_back(crossing[i].connection);
        }
        rejoinConnections(direct, false, m_ownerEdits);
    }

    Compound& m_parent;
    Compound& m_created;
    const NodeSet m_moving;
    NodeSet m_moved;
    // Owner hooks asked during the collapse may take pieces out of the network.
    const OwnerEdits m_ownerEdits;
    std::vector<AddRefWrapper<Node>> m_stayed;
};

} // namespace

struct CreateCompoundCommand::Impl {
    CompoundTarget parent;
    std::map<std::string, AddRefWrapper<Node>> chosen; // byte-wise name order
    std::string newCompoundName = "Compound";
    std::string createdCompoundPath;
};

CreateCompoundCommand::CreateCompoundCommand() : m_impl(new Impl) {}

CreateCompoundCommand::~CreateCompoundCommand()
{
    delete m_impl;
}

bool CreateCompoundCommand::setParentCompound(Container* container, const char* parentPath)
{
    return m_impl->parent.choose(container, parentPath);
}

void CreateCompoundCommand::setNewCompoundName(const char* name)
{
    if (name)
        m_impl->newCompoundName = name;
}

bool CreateCompoundCommand::addNodeToMove(const char* nodeName)
{
    if (!m_impl->parent.container || !m_impl->parent.compound)
        return false;
    AddRefWrapper<Node> node = m_impl->parent.compound->nodes()[nodeName];
    if (!node)
        return false;
    m_impl->chosen[nodeName] = node;
    return true;
}

bool CreateCompoundCommand::doit()
{
    if (!m_impl->parent.container || !m_impl->parent.compound)
        return false;
    AddRefWrapper<Compound> parent = m_impl->parent.compound;
    // The whole collapse is one change for a journal.
    const ChangeScope change(recorderOf(*parent), "Collapse");
    AddRefWrapper<Compound> created = parent->createNewCompound(m_impl->newCompoundName.c_str());
    if (!created)
        return false;

    // The chosen nodes that still stand in the parent, once each. One that has
    // left it is not moved: its ports may still list peers that are gone.
    std::vector<AddRefWrapper<Node>> moving;
    NodeSet movingSet;
    for (const auto& entry : m_impl->chosen) {
        if (isListed(*parent, entry.second) && movingSet.insert(entry.second.get()).second)
            moving.push_back(entry.second);
    }

    Collapse collapse(*parent, *created, std::move(movingSet));
    for (const AddRefWrapper<Node>& node : moving)
        collapse.move(node);
    collapse.rerouteSplitConnections();
    // Connections between the moved nodes crossed the new compound's edge
    // while some had moved and others not; what crosses it now is known.
    CrossingMarks::clearIfUncrossed(*created);

    AddRefWrapper<Node> owner = created->getAsNode();
    if (owner)
        placeAmongMovedNodes(*owner, *created, moving);
    m_impl->createdCompoundPath = owner ? owner->getFullPathName().getName() : "";
    // The collapse cannot be taken back, so the command lets go of the document.
    m_impl->parent.container = nullptr;
    m_impl->parent.compound = nullptr;
    return true;
}

const char* CreateCompoundCommand::getCreatedCompoundPath() const
{
    return m_impl->createdCompoundPath.c_str();
}

bool CreateCompoundCommand::undo(Container* container)
{
    if (!container || !m_impl->parent.container || !m_impl->parent.compound)
        return false;
    const std::string parentPath = m_impl->parent.path;
    m_impl->parent.choose(container, parentPath.c_str());
    return m_impl->parent.container && m_impl->parent.compound;
}

bool CreateCompoundCommand::redo(Container*)
{
    return m_impl->parent.container && m_impl->parent.compound;
}

} // namespace Quorl
