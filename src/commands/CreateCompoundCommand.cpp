// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/CreateCompoundCommand.h>

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include "commands/CompoundTarget.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace Quorl {

namespace {

// A connection between a chosen node's port and a port outside the selection,
// rerouted through the compound port pair made for it.
struct CrossingConnection {
    bool inputSide = false;     // the chosen node's port is one of its inputs
    int compoundPortIndex = -1; // position of the pair, -1 if none could be made
    AddRefWrapper<Port> outsidePort;
    AddRefWrapper<Port> insidePort;
};

// A connection between two chosen nodes, made again by name inside the new compound.
struct InnerConnection {
    std::string sourceNodeName;
    std::string sourcePortName;
    std::string destinationNodeName;
    std::string destinationPortName;
    AddRefWrapper<Port> sourcePort;
    AddRefWrapper<Port> destinationPort; // an input of a chosen node
};

struct Collection {
    std::vector<CrossingConnection> crossing;
    std::vector<InnerConnection> inner;
};

using NodeSet = std::unordered_set<const Node*>;

// The chosen nodes, in name order, that still stand in `parent`. One that has
// left it is not moved: its ports may still list peers that are gone.
std::vector<AddRefWrapper<Node>> nodesToMove(Compound& parent, const std::map<std::string, AddRefWrapper<Node>>& chosen)
{
    NodeSet inParent;
    NodeList& nodes = parent.nodes();
    for (int i = 0; i < nodes.size(); ++i)
        inParent.insert(nodes[i].get());
    std::vector<AddRefWrapper<Node>> moving;
    for (const auto& entry : chosen) {
        if (inParent.count(entry.second.get()))
            moving.push_back(entry.second);
    }
    return moving;
}

// Sorts the connections of one port list of a moving node into crossing and
// inner ones, making a compound port pair for each crossing connection. A peer
// is inside when it is a port of a moving node itself, not merely of one with
// a moving node's name.
void collectPorts(const AddRefWrapper<Node>& node, PortList& ports, bool inputs, const NodeSet& moving,
                  Compound& created, Collection& collection)
{
    for (int i = 0; i < ports.size(); ++i) {
        AddRefWrapper<Port> port = ports[i];
        PortList& connections = port->connectedTo();
        for (int j = 0; j < connections.size(); ++j) {
            AddRefWrapper<Port> peer = connections[j];
            AddRefWrapper<Node> peerNode = peer->getParentNode();
            if (!peerNode || !moving.count(peerNode.get())) {
                const int index =
                    created.createCompoundPort(inputs ? kPortInput : kPortOutput, port->getName(), port->getDataType());
                collection.crossing.push_back({inputs, index, peer, port});
            } else if (inputs) {
                collection.inner.push_back(
                    {peerNode->getName(), peer->getName(), node->getName(), port->getName(), peer, port});
            }
            // An output feeding another moving node is recorded from that node's input.
        }
    }
}

// Moves `node` from the parent into the new compound and tells whether it got
// there. A node the parent keeps is not added, and one the new compound refuses
// goes back to the parent, so that no node ends in two compounds or in none.
bool moveNode(Compound& parent, Compound& created, const AddRefWrapper<Node>& node)
{
    if (!parent.nodes().remove(node))
        return false;
    if (created.nodes().add(node))
        return true;
    parent.nodes().add(node);
    return false;
}

// Connects the outside port to the new compound node's port of the pair, and
// the pair's inner port to the moved node's port; the two share a position.
void reconnectCrossing(Compound& created, const CrossingConnection& connection)
{
    AddRefWrapper<Node> owner = created.getAsNode();
    if (!owner)
        return;
    PortList& nodeSide = connection.inputSide ? owner->inputs() : owner->outputs();
    PortList& innerSide = connection.inputSide ? created.innerInputs() : created.innerOutputs();
    AddRefWrapper<Port> nodePort = nodeSide[connection.compoundPortIndex];
    AddRefWrapper<Port> innerPort = innerSide[connection.compoundPortIndex];
    if (nodePort)
        nodePort->addConnection(connection.outsidePort);
    if (innerPort)
        innerPort->addConnection(connection.insidePort);
}

// Routes a connection between a moved node's port and a port left in the parent
// through a new pair, named and typed after the moved node's port.
void reconnectThroughNewPair(Compound& created, bool inputSide, const AddRefWrapper<Port>& outsidePort,
                             const AddRefWrapper<Port>& insidePort)
{
    const int index = created.createCompoundPort(inputSide ? kPortInput : kPortOutput, insidePort->getName(),
                                                 insidePort->getDataType());
    if (index >= 0)
        reconnectCrossing(created, {inputSide, index, outsidePort, insidePort});
}

// Deletes the pairs made for nodes that then stayed in the parent, highest
// position first so that each stands where it was made until its turn.
void removeUnusedPairs(Compound& created, std::vector<CrossingConnection> unused)
{
    std::sort(unused.begin(), unused.end(), [](const CrossingConnection& a, const CrossingConnection& b) {
        return a.compoundPortIndex > b.compoundPortIndex;
    });
    for (const CrossingConnection& connection : unused) {
        PortList& innerSide = connection.inputSide ? created.innerInputs() : created.innerOutputs();
        created.deleteCompoundPort(innerSide[connection.compoundPortIndex]);
    }
}

bool hasMoved(const NodeSet& moved, const AddRefWrapper<Port>& port)
{
    return moved.count(port->getParentNode().get()) != 0;
}

// Makes a connection between two chosen nodes again: by name inside the new
// compound when both moved, as it was when both stayed, through a new pair otherwise.
void reconnectInner(Compound& created, const InnerConnection& connection, const NodeSet& moved)
{
    const bool sourceMoved = hasMoved(moved, connection.sourcePort);
    const bool destinationMoved = hasMoved(moved, connection.destinationPort);
    if (!sourceMoved && !destinationMoved) {
        connection.destinationPort->addConnection(connection.sourcePort);
        return;
    }
    if (sourceMoved != destinationMoved) {
        if (destinationMoved)
            reconnectThroughNewPair(created, true, connection.sourcePort, connection.destinationPort);
        else
            reconnectThroughNewPair(created, false, connection.destinationPort, connection.sourcePort);
        return;
    }
    AddRefWrapper<Node> source = created.nodes()[connection.sourceNodeName.c_str()];
    AddRefWrapper<Node> destination = created.nodes()[connection.destinationNodeName.c_str()];
    if (!source || !destination)
        return;
    AddRefWrapper<Port> input = destination->inputs()[connection.destinationPortName.c_str()];
    AddRefWrapper<Port> output = source->outputs()[connection.sourcePortName.c_str()];
    if (input && output)
        input->addConnection(output);
}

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
    AddRefWrapper<Compound> created = parent->createNewCompound(m_impl->newCompoundName.c_str());
    if (!created)
        return false;

    const std::vector<AddRefWrapper<Node>> moving = nodesToMove(*parent, m_impl->chosen);
    NodeSet movingSet;
    for (const AddRefWrapper<Node>& node : moving)
        movingSet.insert(node.get());

    Collection collection;
    for (const AddRefWrapper<Node>& node : moving) {
        collectPorts(node, node->inputs(), true, movingSet, *created, collection);
        collectPorts(node, node->outputs(), false, movingSet, *created, collection);
    }

    // With every connection of the moving nodes removed, leaving the parent's
    // node list detaches nothing.
    for (const CrossingConnection& connection : collection.crossing)
        connection.outsidePort->removeConnection(connection.insidePort);
    for (const InnerConnection& connection : collection.inner)
        connection.sourcePort->removeConnection(connection.destinationPort);

    NodeSet moved;
    for (const AddRefWrapper<Node>& node : moving) {
        if (moveNode(*parent, *created, node))
            moved.insert(node.get());
    }

    // A node that could not move keeps its connections as they were.
    std::vector<CrossingConnection> unusedPairs;
    for (const CrossingConnection& connection : collection.crossing) {
        if (hasMoved(moved, connection.insidePort)) {
            if (connection.compoundPortIndex >= 0)
                reconnectCrossing(*created, connection);
            continue;
        }
        connection.insidePort->addConnection(connection.outsidePort);
        if (connection.compoundPortIndex >= 0)
            unusedPairs.push_back(connection);
    }
    removeUnusedPairs(*created, unusedPairs);
    for (const InnerConnection& connection : collection.inner)
        reconnectInner(*created, connection, moved);

    AddRefWrapper<Node> owner = created->getAsNode();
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
