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
#include "commands/ConnectionEntries.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Quorl {

namespace {

struct PortRename {
    std::string oldName;
    std::string newName;
    AddRefWrapper<Port> inner; // the inner port the last apply renamed, null if it failed
};

struct PortCreation {
    std::string name;
    PortIOType type = kPortInput;
    AddRefWrapper<PortDataType> dataType;
    AddRefWrapper<Port> created; // the inner port the last apply created, null if it did not
};

// One port of a deleted pair as it was: a new port takes its place on undo.
struct DeletedPort {
    AddRefWrapper<Port> port;
    AddRefWrapper<PortDataType> dataType;
    std::string defaultValue;
    bool hidden = false;

    void record(const AddRefWrapper<Port>& deleted)
    {
        port = deleted;
        dataType = deleted->getDataType();
        defaultValue = deleted->getPortDefaultValue();
        hidden = deleted->isPortHidden();
    }

    void restoreOnto(Port& replacement) const
    {
        if (replacement.getDataType() != dataType)
            replacement.setDataType(dataType);
        if (!defaultValue.empty())
            replacement.setPortDefaultValue(defaultValue.c_str());
        replacement.hidePort(hidden);
    }
};

struct PortDeletion {
    std::string name;
    bool failed = false;
    PortIOType type = kPortInput; // of the pair: kPortInput for a compound input
    int position = -1;            // of the inner port
    DeletedPort inner;
    DeletedPort nodeSide;
    // Of both ports, with the positions of both ends, taken before the deletion.
    std::vector<ConnectionEntry> connections;
};

// The ports a pair deleted by the last apply was replaced with on undo, so that
// a connection between two deleted pairs finds the new port of the other one.
using Replacements = std::unordered_map<const Port*, AddRefWrapper<Port>>;

// The inner port of the compound port `name`: inner inputs first, then inner outputs.
AddRefWrapper<Port> findCompoundPort(Compound& compound, const char* name)
{
    AddRefWrapper<Port> port = compound.innerInputs()[name];
    return port ? port : compound.innerOutputs()[name];
}

// True while `port` stands in a list of the owner it names: a port that left
// its node or compound is not connected again.
bool isListed(Port& port)
{
    const AddRefWrapper<Port> handle(&port);
    PortNotification* parent = port.getParent();
    if (auto* node = dynamic_cast<Node*>(parent))
        return node->inputs().findPort(handle) >= 0 || node->outputs().findPort(handle) >= 0;
    if (auto* compound = dynamic_cast<Compound*>(parent))
        return compound->innerInputs().findPort(handle) >= 0 || compound->innerOutputs().findPort(handle) >= 0;
    return false;
}

// Deletes the pair of `inner` once both its ports are free of connections,
// since connection lists keep no port alive. Returns the inner port's position
// and the connections it took out in `taken`; or -1, with the connections put
// back where they stood, when a removal or the deletion is refused.
int deleteDisconnectedPair(Compound& compound, const AddRefWrapper<Port>& inner, std::vector<ConnectionEntry>& taken)
{
    AddRefWrapper<Port> nodeSide = compound.getReversePort(inner);
    taken = connectionsOf(inner);
    if (nodeSide) {
        // A connection between the two ports of the pair is already taken from the inner side.
        for (const ConnectionEntry& connection : connectionsOf(nodeSide)) {
            if (connection.peer != inner)
                taken.push_back(connection);
        }
    }
    inner->removeAllConnections();
    if (nodeSide)
        nodeSide->removeAllConnections();

    const bool free = !inner->isConnected() && !(nodeSide && nodeSide->isConnected());
    const int position = free ? compound.deleteCompoundPort(inner) : -1;
    if (position < 0) {
        rejoinConnections(takenOut(taken), false);
        taken.clear();
    }
    return position;
}

void applyRename(Compound& compound, PortRename& rename)
{
    rename.inner = nullptr;
    AddRefWrapper<Port> inner = findCompoundPort(compound, rename.oldName.c_str());
    AddRefWrapper<Port> counterpart = inner ? compound.getReversePort(inner) : AddRefWrapper<Port>();
    if (!counterpart)
        return;
    inner->setName(rename.newName.c_str());
    // The owner may refuse the new name; the counterpart follows what the inner port has.
    counterpart->setName(inner->getName());
    rename.inner = inner;
}

void applyCreation(Compound& compound, PortCreation& creation)
{
    creation.created = nullptr;
    const int position = compound.createCompoundPort(creation.type, creation.name.c_str(), creation.dataType);
    if (position < 0)
        return;
    PortList& innerList = creation.type == kPortInput ? compound.innerInputs() : compound.innerOutputs();
    creation.created = innerList[position];
}

// Records what undo needs to bring the pair back, then deletes it.
void applyDeletion(Compound& compound, PortDeletion& deletion)
{
    deletion.failed = true;
    AddRefWrapper<Port> inner = findCompoundPort(compound, deletion.name.c_str());
    AddRefWrapper<Port> nodeSide = inner ? compound.getReversePort(inner) : AddRefWrapper<Port>();
    if (!nodeSide)
        return;
    // Inner inputs face inward, so they report kPortOutput.
    deletion.type = inner->getPortIOType() == kPortOutput ? kPortInput : kPortOutput;
    deletion.inner.record(inner);
    deletion.nodeSide.record(nodeSide);
    deletion.position = deleteDisconnectedPair(compound, inner, deletion.connections);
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

AddRefWrapper<Port> replacementFor(const Replacements& replacements, const AddRefWrapper<Port>& port)
{
    const auto found = replacements.find(port.get());
    return found == replacements.end() ? port : found->second;
}

// Brings a deleted pair back at its old position on both sides, then every
// connection its two ports had, each entry where it stood at both ends.
void undoDeletion(Compound& compound, const PortDeletion& deletion, Replacements& replacements)
{
    const int created = compound.createCompoundPort(deletion.type, deletion.name.c_str(), deletion.inner.dataType);
    if (created < 0)
        return;
    const bool input = deletion.type == kPortInput;
    PortList& innerList = input ? compound.innerInputs() : compound.innerOutputs();
    AddRefWrapper<Port> inner = innerList[created];
    // Taken while both ports still stand at the end, where pairing by position finds it.
    AddRefWrapper<Port> nodeSide = compound.getReversePort(inner);
    AddRefWrapper<Node> owner = compound.getAsNode();
    if (!inner || !nodeSide || !owner)
        return;
    movePairBack(innerList, input ? owner->inputs() : owner->outputs(), created, deletion.position);
    deletion.inner.restoreOnto(*inner);
    deletion.nodeSide.restoreOnto(*nodeSide);
    replacements[deletion.inner.port.get()] = inner;
    replacements[deletion.nodeSide.port.get()] = nodeSide;

    std::vector<ConnectionEntry> connections;
    for (ConnectionEntry connection : deletion.connections) {
        connection.port = replacementFor(replacements, connection.port);
        connection.peer = replacementFor(replacements, connection.peer);
        if (isListed(*connection.peer))
            connections.push_back(connection);
    }
    rejoinConnections(connections, true);
}

void undoCreation(Compound& compound, const PortCreation& creation)
{
    if (!creation.created || !compound.getReversePort(creation.created))
        return;
    std::vector<ConnectionEntry> taken;
    deleteDisconnectedPair(compound, creation.created, taken);
}

void undoRename(Compound& compound, PortRename& rename)
{
    AddRefWrapper<Port> counterpart = rename.inner ? compound.getReversePort(rename.inner) : AddRefWrapper<Port>();
    if (!counterpart)
        return;
    rename.inner->setName(rename.oldName.c_str());
    // The counterpart follows the name the inner port really has, so the pair keeps one name.
    counterpart->setName(rename.inner->getName());
    if (rename.oldName != rename.inner->getName())
        rename.oldName = rename.inner->getName();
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
    Replacements replacements;
    for (auto deletion = m_impl->deletions.rbegin(); deletion != m_impl->deletions.rend(); ++deletion) {
        if (!deletion->failed)
            undoDeletion(compound, *deletion, replacements);
    }
    for (auto creation = m_impl->creations.rbegin(); creation != m_impl->creations.rend(); ++creation)
        undoCreation(compound, *creation);
    for (auto rename = m_impl->renames.rbegin(); rename != m_impl->renames.rend(); ++rename)
        undoRename(compound, *rename);
}

void ModifyCompoundPortCommand::redo(Container*)
{
    m_impl->apply();
}

} // namespace Quorl
