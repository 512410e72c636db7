// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/ModifyCompoundPortCommand.h>

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>
#include <quorl/Runtime.h>

#include "commands/CompoundTarget.h"
#include "commands/PeerSnapshot.h"

#include <string>
#include <vector>

namespace Quorl {

namespace {

// A port that was connected to a deleted compound port, named within the
// compound that holds it: a port of one of its nodes, or one of its own inner
// ports. Names keep the record free of handles to ports it does not own.
struct SavedConnection {
    std::string peerNodeName;
    std::string peerPortName;
    bool peerIsInnerPort = false;
};

struct PortRename {
    std::string oldName;
    std::string newName;
    std::string appliedName; // read back from the port: its owner may refuse the new name
    bool failed = false;
};

struct PortCreation {
    std::string name;
    std::string createdName; // empty unless the last apply created the pair
    PortIOType type = kPortInput;
    AddRefWrapper<PortDataType> dataType;
};

struct PortDeletion {
    std::string name;
    PortIOType type = kPortInput; // of the pair: kPortInput for a compound input
    int position = -1;            // of the inner port
    AddRefWrapper<PortDataType> dataType;
    bool failed = false;
    std::vector<SavedConnection> connections;        // of the inner port, inside the compound
    std::vector<SavedConnection> outsideConnections; // of the node-side port, around the owner node
};

// The inner port of the compound port `name`: inner inputs first, then inner outputs.
AddRefWrapper<Port> findCompoundPort(Compound& compound, const char* name)
{
    AddRefWrapper<Port> port = compound.innerInputs()[name];
    return port ? port : compound.innerOutputs()[name];
}

std::vector<SavedConnection> saveConnections(Port& port)
{
    std::vector<SavedConnection> saved;
    PortList& connections = port.connectedTo();
    for (int i = 0; i < connections.size(); ++i) {
        AddRefWrapper<Port> peer = connections[i];
        AddRefWrapper<Node> peerNode = peer->getParentNode();
        if (peerNode)
            saved.push_back({peerNode->getName(), peer->getName(), peer->isCompoundInternalPort()});
    }
    return saved;
}

// Finds a saved peer in `scope`; `receives` picks inputs (inner outputs) or outputs (inner inputs).
AddRefWrapper<Port> findSavedPeer(Compound& scope, const SavedConnection& saved, bool receives)
{
    if (saved.peerIsInnerPort)
        return (receives ? scope.innerOutputs() : scope.innerInputs())[saved.peerPortName.c_str()];
    AddRefWrapper<Node> node = scope.nodes()[saved.peerNodeName.c_str()];
    if (!node)
        return AddRefWrapper<Port>();
    return (receives ? node->inputs() : node->outputs())[saved.peerPortName.c_str()];
}

// Connects `port` to the saved peers that still exist, the last saved first.
void restoreConnections(const AddRefWrapper<Port>& port, const std::vector<SavedConnection>& saved, Compound& scope,
                        bool peersReceive)
{
    for (auto entry = saved.rbegin(); entry != saved.rend(); ++entry) {
        AddRefWrapper<Port> peer = findSavedPeer(scope, *entry, peersReceive);
        if (peer)
            port->addConnection(peer);
    }
}

// Deletes the pair of `inner` once both its ports are free of connections,
// since connection lists keep no port alive. Returns the inner port's position,
// or -1 with the removed connections made again when a removal or the
// deletion is refused.
int deleteDisconnectedPair(Compound& compound, const AddRefWrapper<Port>& inner)
{
    AddRefWrapper<Port> nodeSide = compound.getReversePort(inner);
    const std::vector<AddRefWrapper<Port>> innerPeers = connectedPeers(*inner);
    const std::vector<AddRefWrapper<Port>> nodeSidePeers =
        nodeSide ? connectedPeers(*nodeSide) : std::vector<AddRefWrapper<Port>>();
    inner->removeAllConnections();
    if (nodeSide)
        nodeSide->removeAllConnections();

    const bool free = !inner->isConnected() && !(nodeSide && nodeSide->isConnected());
    const int position = free ? compound.deleteCompoundPort(inner) : -1;
    if (position < 0) {
        reconnectMissing(inner, innerPeers);
        if (nodeSide)
            reconnectMissing(nodeSide, nodeSidePeers);
    }
    return position;
}

void applyRename(Compound& compound, PortRename& rename)
{
    rename.failed = true;
    AddRefWrapper<Port> inner = findCompoundPort(compound, rename.oldName.c_str());
    AddRefWrapper<Port> counterpart = inner ? compound.getReversePort(inner) : AddRefWrapper<Port>();
    if (!counterpart)
        return;
    inner->setName(rename.newName.c_str());
    rename.appliedName = inner->getName();
    counterpart->setName(rename.appliedName.c_str());
    rename.failed = false;
}

void applyCreation(Compound& compound, PortCreation& creation)
{
    // Cleared first: undo must not delete a namesake the command did not create.
    creation.createdName.clear();
    const int position = compound.createCompoundPort(creation.type, creation.name.c_str(), creation.dataType);
    if (position < 0)
        return;
    PortList& innerList = creation.type == kPortInput ? compound.innerInputs() : compound.innerOutputs();
    AddRefWrapper<Port> inner = innerList[position];
    if (inner)
        creation.createdName = inner->getName();
}

// Records what undo needs to bring the pair back, then deletes it.
void applyDeletion(Compound& compound, PortDeletion& deletion)
{
    deletion.failed = true;
    AddRefWrapper<Port> inner = findCompoundPort(compound, deletion.name.c_str());
    if (!inner)
        return;
    // Inner inputs face inward, so they report kPortOutput.
    deletion.type = inner->getPortIOType() == kPortOutput ? kPortInput : kPortOutput;
    deletion.dataType = inner->getDataType();
    deletion.connections = saveConnections(*inner);
    AddRefWrapper<Port> nodeSide = compound.getReversePort(inner);
    deletion.outsideConnections = nodeSide ? saveConnections(*nodeSide) : std::vector<SavedConnection>();
    deletion.position = deleteDisconnectedPair(compound, inner);
    deletion.failed = deletion.position < 0;
}

// Moves a pair restored at the end of its lists, `from`, back to `to` on both
// sides. Either owner may refuse its move; then both ports stay at the end, so
// the pair keeps one position and later lookups by position find the right port.
void movePairBack(PortList& innerList, PortList& ownerList, int from, int to)
{
    if (!innerList.movePort(from, to))
        return;
    if (!ownerList.movePort(from, to))
        innerList.movePort(to, from);
}

// Brings a deleted pair back at its old position on both sides, then its connections.
void undoDeletion(Compound& compound, const PortDeletion& deletion)
{
    const int created = compound.createCompoundPort(deletion.type, deletion.name.c_str(), deletion.dataType);
    if (created < 0)
        return;
    const bool input = deletion.type == kPortInput;
    PortList& innerList = input ? compound.innerInputs() : compound.innerOutputs();
    AddRefWrapper<Port> inner = innerList[created];
    if (!inner)
        return;
    // Taken while both ports still stand at the end, where pairing by position finds it.
    AddRefWrapper<Port> nodeSide = compound.getReversePort(inner);
    AddRefWrapper<Node> owner = compound.getAsNode();
    if (nodeSide && owner)
        movePairBack(innerList, input ? owner->inputs() : owner->outputs(), created, deletion.position);

    restoreConnections(inner, deletion.connections, compound, input);
    AddRefWrapper<Compound> around = owner ? owner->getParentCompound() : AddRefWrapper<Compound>();
    if (nodeSide && around)
        restoreConnections(nodeSide, deletion.outsideConnections, *around, !input);
}

void undoCreation(Compound& compound, const PortCreation& creation)
{
    if (creation.createdName.empty())
        return;
    AddRefWrapper<Port> inner = findCompoundPort(compound, creation.createdName.c_str());
    if (inner)
        deleteDisconnectedPair(compound, inner);
}

void undoRename(Compound& compound, PortRename& rename)
{
    AddRefWrapper<Port> inner = findCompoundPort(compound, rename.appliedName.c_str());
    AddRefWrapper<Port> counterpart = inner ? compound.getReversePort(inner) : AddRefWrapper<Port>();
    if (!counterpart)
        return;
    inner->setName(rename.oldName.c_str());
    // The counterpart follows the name the inner port really has, so the pair keeps one name.
    counterpart->setName(inner->getName());
    if (rename.oldName != inner->getName())
        rename.oldName = inner->getName();
}

// Applies the queue in its fixed order: renames, then creations, then deletions.
void applyQueue(Compound* compound, std::vector<PortRename>& renames, std::vector<PortCreation>& creations,
                std::vector<PortDeletion>& deletions)
{
    if (!compound)
        return;
    for (PortRename& rename : renames)
        applyRename(*compound, rename);
    for (PortCreation& creation : creations)
        applyCreation(*compound, creation);
    for (PortDeletion& deletion : deletions)
        applyDeletion(*compound, deletion);
}

} // namespace

struct ModifyCompoundPortCommand::Impl {
    std::vector<PortRename> renames;
    std::vector<PortDeletion> deletions;
    std::vector<PortCreation> creations;
    CompoundTarget target;

    void apply() { applyQueue(target.compound.get(), renames, creations, deletions); }
};

ModifyCompoundPortCommand::ModifyCompoundPortCommand() : m_impl(new Impl) {}

ModifyCompoundPortCommand::~ModifyCompoundPortCommand()
{
    delete m_impl;
}

bool ModifyCompoundPortCommand::setParentCompound(Container* container, const char* parentPath)
{
    return m_impl->target.choose(container, parentPath);
}

bool ModifyCompoundPortCommand::createPort(PortIOType type, const char* name, const char* dataTypeName)
{
    if (!m_impl->target.compound || !name || !dataTypeName)
        return false;
    Runtime* runtime = m_impl->target.container->getRuntime();
    if (!runtime)
        return false;
    AddRefWrapper<PortDataType> dataType = runtime->getPortDataType(dataTypeName);
    if (!dataType)
        return false;
    PortCreation creation;
    creation.name = name;
    creation.type = type;
    creation.dataType = dataType;
    m_impl->creations.push_back(creation);
    return true;
}

bool ModifyCompoundPortCommand::deletePort(const char* name)
{
    if (!m_impl->target.compound || !findCompoundPort(*m_impl->target.compound, name))
        return false;
    PortDeletion deletion;
    deletion.name = name;
    m_impl->deletions.push_back(deletion);
    return true;
}

bool ModifyCompoundPortCommand::renamePort(const char* oldName, const char* newName)
{
    if (!m_impl->target.compound || !newName || !findCompoundPort(*m_impl->target.compound, oldName))
        return false;
    PortRename rename;
    rename.oldName = oldName;
    rename.newName = newName;
    m_impl->renames.push_back(rename);
    return true;
}

bool ModifyCompoundPortCommand::doit()
{
    m_impl->apply();
    return true;
}

void ModifyCompoundPortCommand::undo(Container*)
{
    if (!m_impl->target.compound)
        return;
    Compound& compound = *m_impl->target.compound;
    // Each kind newest first, so that positions recorded one after another line up again.
    for (auto deletion = m_impl->deletions.rbegin(); deletion != m_impl->deletions.rend(); ++deletion) {
        if (!deletion->failed)
            undoDeletion(compound, *deletion);
    }
    for (auto creation = m_impl->creations.rbegin(); creation != m_impl->creations.rend(); ++creation)
        undoCreation(compound, *creation);
    for (auto rename = m_impl->renames.rbegin(); rename != m_impl->renames.rend(); ++rename) {
        if (!rename->failed)
            undoRename(compound, *rename);
    }
}

void ModifyCompoundPortCommand::redo(Container*)
{
    m_impl->apply();
}

} // namespace Quorl
