// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/ModifyCompoundPortCommand.h>

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/Metadata.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>
#include <quorl/Runtime.h>

#include "commands/CompoundTarget.h"
#include "commands/ConnectionEntries.h"
#include "model/EditRecorder.h"
#include "model/NameLookup.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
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

// One port of a deleted pair as it was: undo lists this very port again.
struct DeletedPort {
    AddRefWrapper<Port> port;
    AddRefWrapper<PortDataType> dataType;
    std::string defaultValue;
    bool hidden = false;
    Metadata metadata;

    void record(const AddRefWrapper<Port>& deleted)
    {
        port = deleted;
        dataType = deleted->getDataType();
        defaultValue = deleted->getPortDefaultValue();
        hidden = deleted->isPortHidden();
        metadata = std::as_const(*deleted).metadata();
    }

    void restoreOnto(Port& restored) const
    {
        if (restored.getDataType() != dataType)
            restored.setDataType(dataType);
        if (!defaultValue.empty())
            restored.setPortDefaultValue(defaultValue.c_str());
        restored.hidePort(hidden);
        // Read first: a port without metadata is not given an empty map.
        if (std::as_const(restored).metadata() != metadata)
            restored.metadata() = metadata;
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

// The inner port of the compound port `name`: inner inputs first, then inner outputs.
AddRefWrapper<Port> findCompoundPort(Compound& compound, const char* name)
{
    AddRefWrapper<Port> port = compound.innerInputs()[name];
    return port ? port : compound.innerOutputs()[name];
}

using PortSet = std::unordered_set<const Port*>;

// As findCompoundPort, passing over the pairs in `passed`.
AddRefWrapper<Port> findCompoundPort(Compound& compound, const char* name, const PortSet& passed)
{
    AddRefWrapper<Port> port = findCompoundPort(compound, name);
    if (!port || !passed.count(port.get()))
        return port;
    for (PortList* list : {&compound.innerInputs(), &compound.innerOutputs()}) {
        for (int i = 0; i < list->size(); ++i) {
            AddRefWrapper<Port> candidate = (*list)[i];
            if (!passed.count(candidate.get()) && std::strcmp(candidate->getName(), name) == 0)
                return candidate;
        }
    }
    return AddRefWrapper<Port>();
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

// Those of `connections` whose two ends still stand in one network. A hook
// asked meanwhile may have taken an end, or a node above it, out of it.
std::vector<ConnectionEntry> withinOneNetwork(const std::vector<ConnectionEntry>& connections)
{
    std::vector<ConnectionEntry> kept;
    for (const ConnectionEntry& connection : connections) {
        if (isListed(*connection.port) && pieceOf(*connection.port) == pieceOf(*connection.peer))
            kept.push_back(connection);
    }
    return kept;
}

// Deletes the pair of `inner` once both its ports are free of connections,
// since connection lists keep no port alive. Returns the inner port's position
// and the connections it took out in `taken`; or -1, with the connections put
// back where they stood, when a removal or the deletion is refused.
int deleteDisconnectedPair(Compound& compound, const AddRefWrapper<Port>& inner, std::vector<ConnectionEntry>& taken)
{
    const OwnerEdits ownerEdits;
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
        rejoinConnections(takenOut(taken), false, ownerEdits);
        taken.clear();
    }
    return position;
}

// The owner node's port paired with each inner port, found by position. Built
// once for a run of renames, which move no port, so that a batch of them does
// not search the lists once per rename.
class Counterparts {
public:
    explicit Counterparts(Compound& compound) : m_compound(compound) {}

    // The owner's port at the position of `inner`, or null if `inner` is not one
    // of the inner ports. The first question is answered by searching the lists,
    // so that a single rename builds no map.
    AddRefWrapper<Port> of(const AddRefWrapper<Port>& inner)
    {
        if (!m_asked) {
            m_asked = true;
            return m_compound.getReversePort(inner);
        }
        if (!m_indexed)
            index();
        const auto found = m_positions.find(inner.get());
        if (found == m_positions.end() || !m_owner)
            return AddRefWrapper<Port>();
        PortList& side = found->second.input ? m_owner->inputs() : m_owner->outputs();
        return side[found->second.position];
    }

private:
    struct Place {
        bool input;
        int position;
    };

    void index()
    {
        m_indexed = true;
        m_owner = m_compound.getAsNode();
        for (const bool input : {true, false}) {
            PortList& inner = input ? m_compound.innerInputs() : m_compound.innerOutputs();
            for (int i = 0; i < inner.size(); ++i)
                m_positions.emplace(inner[i].get(), Place{input, i}); // the first place of a port listed twice
        }
    }

    Compound& m_compound;
    AddRefWrapper<Node> m_owner;
    bool m_asked = false;
    bool m_indexed = false;
    std::unordered_map<const Port*, Place> m_positions;
};

// Renames the inner port of a pair to `name`, asking the compound, then gives
// the counterpart the name the inner port took, asking the owner node: a
// compound may answer with a name of its own choice, which the pair then
// carries. If the inner port keeps its name, or the counterpart does not take
// the inner port's new one, both ports get their old names back without
// asking, so the pair never carries two names. True when the pair took a new
// name.
bool renamePair(const AddRefWrapper<Port>& inner, const AddRefWrapper<Port>& counterpart, const std::string& name)
{
    const std::string innerBefore = inner->getName();
    const std::string counterpartBefore = counterpart->getName();
    inner->setName(name.c_str());
    const std::string applied = inner->getName();
    if (applied != innerBefore || applied == name) {
        counterpart->setName(applied.c_str());
        if (applied == counterpart->getName())
            return true;
    }
    inner->Namable::setName(innerBefore.c_str());
    counterpart->Namable::setName(counterpartBefore.c_str());
    return false;
}

bool applyRename(Compound& compound, Counterparts& counterparts, PortRename& rename)
{
    rename.inner = nullptr;
    AddRefWrapper<Port> inner = findCompoundPort(compound, rename.oldName.c_str());
    AddRefWrapper<Port> counterpart = inner ? counterparts.of(inner) : AddRefWrapper<Port>();
    if (!counterpart)
        return false;
    rename.inner = inner;
    return renamePair(inner, counterpart, rename.newName);
}

bool applyCreation(Compound& compound, PortCreation& creation)
{
    creation.created = nullptr;
    const int position = compound.createCompoundPort(creation.type, creation.name.c_str(), creation.dataType);
    if (position < 0)
        return false;
    PortList& innerList = creation.type == kPortInput ? compound.innerInputs() : compound.innerOutputs();
    creation.created = innerList[position];
    return true;
}

// Records what undo needs to bring the pair back, then deletes it.
// Deletions see the names the renames gave, but not the pairs this apply
// created (`created`): a deletion was queued for a pair that existed then.
bool applyDeletion(Compound& compound, PortDeletion& deletion, const PortSet& created)
{
    deletion.failed = true;
    AddRefWrapper<Port> inner = findCompoundPort(compound, deletion.name.c_str(), created);
    AddRefWrapper<Port> nodeSide = inner ? compound.getReversePort(inner) : AddRefWrapper<Port>();
    if (!nodeSide)
        return false;
    // Inner inputs face inward, so they report kPortOutput.
    deletion.type = inner->getPortIOType() == kPortOutput ? kPortInput : kPortOutput;
    deletion.inner.record(inner);
    deletion.nodeSide.record(nodeSide);
    deletion.position = deleteDisconnectedPair(compound, inner, deletion.connections);
    deletion.failed = deletion.position < 0;
    return !deletion.failed;
}

// Moves a pair restored at the end of its lists, `from`, back to `to` on both
// sides. Either owner may refuse its move; then both ports stay at the end, so
// the pair keeps one position and later lookups by position find the right port.
bool movePairBack(PortList& innerList, PortList& ownerList, int from, int to)
{
    if (!innerList.movePort(from, to))
        return false;
    if (ownerList.movePort(from, to))
        return true;
    innerList.movePort(to, from);
    return false;
}

// Lists a deleted pair's own two ports again at the end of their lists, the
// owner node's port first, each asking its owner, as a new pair is made. If
// the compound refuses its port, the owner's port leaves again without asking,
// so that no port stands unpaired and out of step. False when either refuses,
// and when a port is listed somewhere already.
bool relistPair(PortList& innerList, PortList& ownerList, const AddRefWrapper<Port>& inner,
                const AddRefWrapper<Port>& nodeSide)
{
    if (isListed(*inner) || isListed(*nodeSide) || !ownerList.add(nodeSide))
        return false;
    if (innerList.add(inner))
        return true;
    // The list's reference goes by hand, as onPortDeleted leaves it. The port
    // names no owner then, so it never points to one destroyed later.
    ownerList.onPortDeleted(nodeSide.get());
    nodeSide->setParent(nullptr);
    nodeSide->release();
    return false;
}

// Puts a deleted pair's own ports back at their old position on both sides, so
// that every record holding them (earlier commands too) stays valid, then every
// connection its two ports had, each entry where it stood at both ends. True
// when all of that was done.
bool undoDeletion(Compound& compound, const PortDeletion& deletion)
{
    const OwnerEdits ownerEdits;
    AddRefWrapper<Node> owner = compound.getAsNode();
    if (!owner)
        return false;
    const bool input = deletion.type == kPortInput;
    PortList& innerList = input ? compound.innerInputs() : compound.innerOutputs();
    PortList& ownerList = input ? owner->inputs() : owner->outputs();
    const AddRefWrapper<Port>& inner = deletion.inner.port;
    const AddRefWrapper<Port>& nodeSide = deletion.nodeSide.port;
    const int end = innerList.size();
    // The two ports of a pair share a position, so both lists must be in step.
    if (ownerList.size() != end || !relistPair(innerList, ownerList, inner, nodeSide))
        return false;
    bool complete = end == deletion.position || movePairBack(innerList, ownerList, end, deletion.position);
    deletion.inner.restoreOnto(*inner);
    deletion.nodeSide.restoreOnto(*nodeSide);

    const std::vector<ConnectionEntry> connections = withinOneNetwork(deletion.connections);
    complete = complete && connections.size() == deletion.connections.size();
    return rejoinConnections(connections, true, ownerEdits) == 0 && complete;
}

// True when the pair the last apply created is gone (also when it is no longer there).
bool undoCreation(Compound& compound, const PortCreation& creation)
{
    if (!creation.created)
        return true;
    const AddRefWrapper<Port>& created = creation.created;
    if (!compound.getReversePort(created))
        return true;
    std::vector<ConnectionEntry> taken;
    return deleteDisconnectedPair(compound, created, taken) >= 0;
}

// True when the renamed pair has its old name again.
bool undoRename(Counterparts& counterparts, PortRename& rename)
{
    if (!rename.inner)
        return true; // the rename failed when applied: there is nothing to take back
    const AddRefWrapper<Port>& inner = rename.inner;
    AddRefWrapper<Port> counterpart = counterparts.of(inner);
    if (!counterpart)
        return false;
    if (renamePair(inner, counterpart, rename.oldName))
        return true;
    // Redo then renames the pair from the name it kept.
    rename.oldName = inner->getName();
    return false;
}

// Applies the queue in its fixed order: renames, then creations, then deletions,
// and returns how many operations could not be carried out.
int applyQueue(Compound* compound, std::vector<PortRename>& renames, std::vector<PortCreation>& creations,
               std::vector<PortDeletion>& deletions)
{
    if (!compound)
        return static_cast<int>(renames.size() + creations.size() + deletions.size());
    int failed = 0;
    Counterparts counterparts(*compound);
    for (PortRename& rename : renames)
        failed += applyRename(*compound, counterparts, rename) ? 0 : 1;
    PortSet created;
    for (PortCreation& creation : creations) {
        failed += applyCreation(*compound, creation) ? 0 : 1;
        created.insert(creation.created.get());
    }
    for (PortDeletion& deletion : deletions)
        failed += applyDeletion(*compound, deletion, created) ? 0 : 1;
    return failed;
}

} // namespace

struct ModifyCompoundPortCommand::Impl {
    std::vector<PortRename> renames;
    std::vector<PortDeletion> deletions;
    std::vector<PortCreation> creations;
    CompoundTarget target;
    int failed = 0; // by the last doit, undo or redo

    void apply() { failed = applyQueue(target.compound.get(), renames, creations, deletions); }

    // The journal that records the target compound, if any.
    EditRecorder* recorder() const { return target.compound ? recorderOf(*target.compound) : nullptr; }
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
    const ChangeScope change(m_impl->recorder(), "Change compound ports");
    m_impl->apply();
    return true;
}

void ModifyCompoundPortCommand::undo(Container*)
{
    m_impl->failed = 0;
    if (!m_impl->target.compound)
        return;
    Compound& compound = *m_impl->target.compound;
    const ChangeScope change(recorderOf(compound), "Undo compound ports");
    int& failed = m_impl->failed;
    // Each kind newest first, so that positions recorded one after another line up again.
    for (auto deletion = m_impl->deletions.rbegin(); deletion != m_impl->deletions.rend(); ++deletion) {
        if (!deletion->failed)
            failed += undoDeletion(compound, *deletion) ? 0 : 1;
    }
    for (auto creation = m_impl->creations.rbegin(); creation != m_impl->creations.rend(); ++creation)
        failed += undoCreation(compound, *creation) ? 0 : 1;
    Counterparts counterparts(compound);
    for (auto rename = m_impl->renames.rbegin(); rename != m_impl->renames.rend(); ++rename)
        failed += undoRename(counterparts, *rename) ? 0 : 1;
}

void ModifyCompoundPortCommand::redo(Container*)
{
    const ChangeScope change(m_impl->recorder(), "Redo compound ports");
    m_impl->apply();
}

int ModifyCompoundPortCommand::getFailedCount() const
{
    return m_impl->failed;
}

} // namespace Quorl
