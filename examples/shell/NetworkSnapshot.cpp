// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "NetworkSnapshot.h"

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/HostEditor.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include <utility>

namespace QuorlShell {

namespace {

using Quorl::AddRefWrapper;

// Sends one connection change through the owner node of `compound`, using the notification that
// fits its ends. With an inner port at either end, as from a compound's inner input to a node's
// input, it is a compound connection change; from one node's output to another node's input it is
// a plain one.
void notifyConnection(Quorl::ECnxChangeType type, const AddRefWrapper<Quorl::Port>& source,
                      const AddRefWrapper<Quorl::Port>& sink, const AddRefWrapper<Quorl::Compound>& compound)
{
    AddRefWrapper<Quorl::Node> owner = compound->getAsNode();
    if (source->isCompoundInternalPort() || sink->isCompoundInternalPort())
        owner->notifyCompoundConnectionChange(type, source, sink);
    else
        owner->notifyConnectionChange(type, source, sink);
}

} // namespace

// The root must be a compound node: its compound is walked without a null check and its entry is
// marked as a compound outright. Only the constructor fills the lists and indexes.
NetworkSnapshot::NetworkSnapshot(Quorl::Container& document)
{
    AddRefWrapper<Quorl::Node> root = document.getRootNode();
    AddRefWrapper<Quorl::Compound> rootCompound = root->getAsCompound();
    // The root node stands in no compound; its own compound stands in for one,
    // so that a renamed root is announced like any other node.
    addNode({root, rootCompound, root->getName(), true});
    capture(rootCompound);
}

NetworkSnapshot::~NetworkSnapshot() = default;

// Walks depth first, so a compound node's entry comes before the entries of the nodes inside it.
void NetworkSnapshot::capture(const AddRefWrapper<Quorl::Compound>& compound)
{
    for (Quorl::PortList* list : {&compound->innerInputs(), &compound->innerOutputs()}) {
        for (int i = 0; i < list->size(); ++i) {
            m_compoundPortIndex[(*list)[i].get()] = m_compoundPorts.size();
            m_compoundPorts.push_back({(*list)[i], compound, (*list)[i]->getName()});
        }
    }
    // Every connection has one receiving end: an inner output or a node's input.
    for (int i = 0; i < compound->innerOutputs().size(); ++i)
        captureSources(compound->innerOutputs()[i], compound);
    Quorl::NodeList& nodes = compound->nodes();
    for (int i = 0; i < nodes.size(); ++i) {
        AddRefWrapper<Quorl::Node> node = nodes[i];
        // The name is copied, because both snapshots hold the same live node and asking it later
        // would give the new name twice, hiding a rename.
        addNode({node, compound, node->getName(), node->isCompound()});
        // Only inputs are scanned; scanning outputs too would record each connection from both
        // ends.
        for (int j = 0; j < node->inputs().size(); ++j)
            captureSources(node->inputs()[j], compound);
        if (node->isCompound())
            capture(node->getAsCompound());
    }
}

void NetworkSnapshot::captureSources(const AddRefWrapper<Quorl::Port>& sink,
                                     const AddRefWrapper<Quorl::Compound>& compound)
{
    Quorl::PortList& sources = sink->connectedTo();
    for (int i = 0; i < sources.size(); ++i) {
        m_connections.push_back({sources[i], sink, compound});
        m_connectionKeys.insert(keyOf(m_connections.back()));
    }
}

void NetworkSnapshot::addNode(NodeEntry entry)
{
    // The index is taken before the push, so it is the position the entry is about to get: 0 for
    // the root, 1 for the next node.
    m_nodeIndex[entry.node.get()] = m_nodes.size();
    m_nodes.push_back(std::move(entry));
}

void NetworkSnapshot::registerEditor(Quorl::HostEditor& editor) const
{
    for (const NodeEntry& entry : m_nodes)
        entry.node->registerEditor(&editor);
}

// Removed connections are announced before the ports and nodes they hang on, and added ones after
// them, so that an editor hears of a connection only while it knows both ends.
void NetworkSnapshot::notifyChangesSince(const NetworkSnapshot& before) const
{
    for (const Connection& connection : before.m_connections) {
        if (!hasConnection(connection))
            notifyConnection(Quorl::kConnectionRemoved, connection.source, connection.sink, connection.compound);
    }
    for (const CompoundPortEntry& port : before.m_compoundPorts) {
        if (!findCompoundPort(port.innerPort.get()))
            port.compound->getAsNode()->notifyCompoundPortChange(Quorl::kCompoundPortRemoved, port.innerPort);
    }
    // `before` still holds the old compound, so its node can announce the removal even when that
    // compound has itself left the network.
    for (const NodeEntry& old : before.m_nodes) {
        const NodeEntry* now = findNode(old.node.get());
        if (!now || now->compound != old.compound)
            old.compound->getAsNode()->notifyNodeChange(Quorl::kNodeRemoved, old.compound, old.node);
    }
    for (const NodeEntry& now : m_nodes) {
        const NodeEntry* old = before.findNode(now.node.get());
        AddRefWrapper<Quorl::Node> owner = now.compound->getAsNode();
        // A node that moved and was renamed is announced as removed and added, without a separate
        // rename.
        if (!old || old->compound != now.compound)
            owner->notifyNodeChange(Quorl::kNodeAdded, now.compound, now.node);
        else if (old->name != now.name)
            owner->notifyNodeChange(Quorl::kNodeRenamed, now.compound, now.node);
        // Checked apart from the chain above, so a node both renamed and made a compound gets two
        // notices; a new node gets only the added one.
        if (old && old->isCompound != now.isCompound)
            owner->notifyNodeChange(Quorl::kNodeChanged, now.compound, now.node);
    }
    for (const CompoundPortEntry& now : m_compoundPorts) {
        const CompoundPortEntry* old = before.findCompoundPort(now.innerPort.get());
        AddRefWrapper<Quorl::Node> owner = now.compound->getAsNode();
        if (!old)
            owner->notifyCompoundPortChange(Quorl::kCompoundPortAdded, now.innerPort);
        else if (old->name != now.name)
            owner->notifyCompoundPortChange(Quorl::kCompoundPortRenamed, now.innerPort);
    }
    for (const Connection& connection : m_connections) {
        if (!before.hasConnection(connection))
            notifyConnection(Quorl::kConnectionAdded, connection.source, connection.sink, connection.compound);
    }
}

// Null when the node is not in this snapshot. The pointer stays valid while the snapshot lives, as
// its lists no longer grow.
const NetworkSnapshot::NodeEntry* NetworkSnapshot::findNode(const Quorl::Node* node) const
{
    auto found = m_nodeIndex.find(node);
    return found == m_nodeIndex.end() ? nullptr : &m_nodes[found->second];
}

const NetworkSnapshot::CompoundPortEntry* NetworkSnapshot::findCompoundPort(const Quorl::Port* port) const
{
    auto found = m_compoundPortIndex.find(port);
    return found == m_compoundPortIndex.end() ? nullptr : &m_compoundPorts[found->second];
}

bool NetworkSnapshot::hasConnection(const Connection& connection) const
{
    return m_connectionKeys.count(keyOf(connection)) != 0;
}

// The compound is part of the key: if both end nodes move from A to B with their connection kept,
// it counts as removed in A and added in B.
NetworkSnapshot::ConnectionKey NetworkSnapshot::keyOf(const Connection& connection)
{
    return {connection.source.get(), connection.sink.get(), connection.compound.get()};
}

} // namespace QuorlShell
