#include "NetworkSnapshot.h"

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/HostEditor.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

namespace QuorlShell {

namespace {

using Quorl::AddRefWrapper;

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

NetworkSnapshot::NetworkSnapshot(Quorl::Container& document)
{
    AddRefWrapper<Quorl::Node> root = document.getRootNode();
    AddRefWrapper<Quorl::Compound> rootCompound = root->getAsCompound();
    // The root node stands in no compound; its own compound stands in for one,
    // so that a renamed root is announced like any other node.
    m_nodes.push_back({root, rootCompound, root->getName(), true});
    capture(rootCompound);
}

NetworkSnapshot::~NetworkSnapshot() = default;

void NetworkSnapshot::capture(const AddRefWrapper<Quorl::Compound>& compound)
{
    for (Quorl::PortList* list : {&compound->innerInputs(), &compound->innerOutputs()}) {
        for (int i = 0; i < list->size(); ++i)
            m_compoundPorts.push_back({(*list)[i], compound, (*list)[i]->getName()});
    }
    // Every connection has one receiving end: an inner output or a node's input.
    for (int i = 0; i < compound->innerOutputs().size(); ++i)
        captureSources(compound->innerOutputs()[i], compound);
    Quorl::NodeList& nodes = compound->nodes();
    for (int i = 0; i < nodes.size(); ++i) {
        AddRefWrapper<Quorl::Node> node = nodes[i];
        m_nodes.push_back({node, compound, node->getName(), node->isCompound()});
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
    for (int i = 0; i < sources.size(); ++i)
        m_connections.push_back({sources[i], sink, compound});
}

void NetworkSnapshot::registerEditor(Quorl::HostEditor& editor) const
{
    for (const NodeEntry& entry : m_nodes)
        entry.node->registerEditor(&editor);
}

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
    for (const NodeEntry& old : before.m_nodes) {
        const NodeEntry* now = findNode(old.node.get());
        if (!now || now->compound != old.compound)
            old.compound->getAsNode()->notifyNodeChange(Quorl::kNodeRemoved, old.compound, old.node);
    }
    for (const NodeEntry& now : m_nodes) {
        const NodeEntry* old = before.findNode(now.node.get());
        AddRefWrapper<Quorl::Node> owner = now.compound->getAsNode();
        if (!old || old->compound != now.compound)
            owner->notifyNodeChange(Quorl::kNodeAdded, now.compound, now.node);
        else if (old->name != now.name)
            owner->notifyNodeChange(Quorl::kNodeRenamed, now.compound, now.node);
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

const NetworkSnapshot::NodeEntry* NetworkSnapshot::findNode(const Quorl::Node* node) const
{
    for (const NodeEntry& entry : m_nodes) {
        if (entry.node == node)
            return &entry;
    }
    return nullptr;
}

const NetworkSnapshot::CompoundPortEntry* NetworkSnapshot::findCompoundPort(const Quorl::Port* port) const
{
    for (const CompoundPortEntry& entry : m_compoundPorts) {
        if (entry.innerPort == port)
            return &entry;
    }
    return nullptr;
}

bool NetworkSnapshot::hasConnection(const Connection& connection) const
{
    for (const Connection& entry : m_connections) {
        if (entry.source == connection.source && entry.sink == connection.sink && entry.compound == connection.compound)
            return true;
    }
    return false;
}

} // namespace QuorlShell
