// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include "model/CompoundImpl.h"
#include "model/EditRecorder.h"
#include "model/ForgetParent.h"
#include "model/LooseChildren.h"
#include "model/MetadataTable.h"
#include "model/NameLookup.h"
#include "model/NetworkDetach.h"
#include "model/PortListImpl.h"
#include "model/StructureEdits.h"

#include <utility>
#include <vector>

namespace Quorl {

namespace {

// A port of the owner node and its inner counterpart stand at the same
// position of these two lists.
struct PortPairLists {
    PortList& nodeSide;
    PortList& innerSide;
};

// The lists for the owner's inputs (kPortInput) or outputs (any other side).
PortPairLists pairLists(Compound& compound, Node& owner, PortIOType side)
{
    if (side == kPortInput)
        return {owner.inputs(), compound.innerInputs()};
    return {owner.outputs(), compound.innerOutputs()};
}

// PortList::addPort returns its port even when the owner refused it.
bool wasAppended(const PortList& list, const AddRefWrapper<Port>& port)
{
    return list.size() > 0 && list[list.size() - 1] == port;
}

// Takes a port that its list agreed to out again without asking: no new change
// for the owner to veto. The list's reference goes by hand, as onPortDeleted
// leaves it.
void takeBackUnasked(PortList& list, const AddRefWrapper<Port>& port)
{
    list.onPortDeleted(port.get());
    noteLoosePort(*port);
    port->release();
}

// Whether `port` is the last entry of `list` and `list` has `size` entries.
bool endsWith(const PortList& list, int size, const AddRefWrapper<Port>& port)
{
    return list.size() == size && list[size - 1] == port;
}

} // namespace

Compound::Compound(const AddRefWrapper<Node>& owner) : m_impl(new Impl)
{
    PortListAccess::setOwner(*m_impl->innerInputs, this, OwnerKind::kCompound);
    m_impl->innerInputs->setPortIOType(kPortOutput);
    PortListAccess::setOwner(*m_impl->innerOutputs, this, OwnerKind::kCompound);
    m_impl->innerOutputs->setPortIOType(kPortInput);
    m_impl->nodes->setParentCompound(this);
    m_impl->owner = owner.get();
    if (owner)
        owner->setOwnedCompound(this);
}

Compound::~Compound()
{
    // What a step could bring back, the journal keeps alive: this compound is no such piece.
    const NotRecording quiet;
    // A host may keep handles to inner nodes or inner ports past the compound.
    // No handle to this compound may be made here: its count is already 0.
    forgetParent(*m_impl->innerInputs, this);
    forgetParent(*m_impl->innerOutputs, this);
    releaseLoosePorts(this);
    NodeList& nodes = *m_impl->nodes;
    for (int index = 0; index < nodes.size(); ++index) {
        const AddRefWrapper<Node> node = nodes[index];
        // A node that somebody else holds lives on as a piece of its own.
        if (node->getRefCount() > 2)
            disconnectFromOutside(portsReachingOut(*node));
        node->forgetParentCompound(this);
    }
    for (Node* node : takeLooseNodes(this))
        node->forgetParentCompound(this);
    MetadataTable::release(this);
    delete m_impl;
}

void Compound::forgetOwner(const Node* owner)
{
    if (m_impl->owner == owner) {
        StructureEdits::count();
        m_impl->owner = nullptr;
    }
}

const AddRefWrapper<Compound> Compound::createNew(const AddRefWrapper<Node>& owner, const char* name)
{
    const AddRefWrapper<Compound> compound(new Compound(owner));
    if (name)
        compound->setName(name);
    return compound;
}

NodeList& Compound::nodes()
{
    return *m_impl->nodes;
}

PortList& Compound::innerInputs()
{
    return *m_impl->innerInputs;
}

PortList& Compound::innerOutputs()
{
    return *m_impl->innerOutputs;
}

const Compound& Compound::operator=(const Compound& other)
{
    Namable::operator=(other);
    // Take the new references before the old ones go.
    Impl shared = *other.m_impl;
    StructureEdits::count();
    // The lists this compound gives up are no longer its own.
    if (m_impl->nodes != shared.nodes)
        NameLookup::dropIndex(*m_impl->nodes);
    if (m_impl->innerInputs != shared.innerInputs)
        NameLookup::dropIndex(*m_impl->innerInputs);
    if (m_impl->innerOutputs != shared.innerOutputs)
        NameLookup::dropIndex(*m_impl->innerOutputs);
    if (editRecordingWatched())
        forgetAllRecorders();
    std::swap(shared, *m_impl);
    return *this;
}

Metadata& Compound::metadata()
{
    return MetadataTable::of(*this);
}

const Metadata& Compound::metadata() const
{
    return MetadataTable::peek(this);
}

bool Compound::onNodeAdd(const AddRefWrapper<Node>&)
{
    return true;
}

bool Compound::onNodeRemove(const AddRefWrapper<Node>&)
{
    return true;
}

AddRefWrapper<Node> Compound::createNodeFromPreset(const char*)
{
    return AddRefWrapper<Node>();
}

AddRefWrapper<Compound> Compound::createNewCompound(const char*)
{
    return AddRefWrapper<Compound>();
}

bool Compound::saveAs(const char*)
{
    return false;
}

int Compound::createCompoundPort(PortIOType type, const char* name, const AddRefWrapper<PortDataType>& dataType)
{
    Node* owner = m_impl->owner;
    if (!owner)
        return -1;
    const ChangeScope change(recorderOf(*owner), "Create compound port");
    const PortPairLists lists = pairLists(*this, *owner, type);
    const int nodeCount = lists.nodeSide.size() + 1;
    const int innerCount = lists.innerSide.size() + 1;
    const AddRefWrapper<Port> nodePort = lists.nodeSide.addPort(name, dataType);
    if (!wasAppended(lists.nodeSide, nodePort))
        return -1;
    const AddRefWrapper<Port> innerPort =
        lists.innerSide.size() == innerCount - 1 ? lists.innerSide.addPort(name, dataType) : nullptr;
    // An unpaired owner port would shift every later pair out of step; so would
    // an owner hook that edited the pairs while it was asked. Each list must
    // have grown by exactly its new port.
    if (!innerPort || !endsWith(lists.innerSide, innerCount, innerPort) ||
        !endsWith(lists.nodeSide, nodeCount, nodePort)) {
        if (innerPort && lists.innerSide.findPort(innerPort) >= 0)
            takeBackUnasked(lists.innerSide, innerPort);
        if (lists.nodeSide.findPort(nodePort) >= 0)
            takeBackUnasked(lists.nodeSide, nodePort);
        return -1;
    }
    return innerCount - 1;
}

int Compound::deleteCompoundPort(AddRefWrapper<Port> innerPort)
{
    Node* owner = m_impl->owner;
    if (!owner || !innerPort)
        return -1;
    const ChangeScope change(recorderOf(*owner), "Delete compound port");
    for (PortIOType side : {kPortInput, kPortOutput}) {
        const PortPairLists lists = pairLists(*this, *owner, side);
        const int position = lists.innerSide.findPort(innerPort);
        if (position < 0)
            continue;
        // Neither port leaves the network (with its connections) before both
        // lists have agreed: a refusal puts the entries back, asking nobody, and
        // leaves the network exactly as it was.
        // The counterpart is the one at the same position: two owner ports may share a name.
        const AddRefWrapper<Port> nodePort = lists.nodeSide[position];
        std::vector<std::size_t> innerErasedAt;
        if (!PortListAccess::takeOut(lists.innerSide, innerPort, &innerErasedAt).agreed) {
            PortListAccess::putBack(lists.innerSide, *innerPort, innerErasedAt);
            continue;
        }
        std::vector<std::size_t> nodeErasedAt;
        const bool agreed = !nodePort || PortListAccess::takeOut(lists.nodeSide, nodePort, &nodeErasedAt).agreed;
        // Owner hooks that edited the pairs while they were asked may have
        // moved the two ports apart: then the pair is not taken out.
        if (!agreed ||
            (nodePort && (nodeErasedAt != innerErasedAt || lists.nodeSide.size() != lists.innerSide.size()))) {
            PortListAccess::putBack(lists.nodeSide, *nodePort, nodeErasedAt);
            PortListAccess::putBack(lists.innerSide, *innerPort, innerErasedAt);
            return -1;
        }
        settleRemoved(lists.innerSide, innerPort);
        if (nodePort)
            settleRemoved(lists.nodeSide, nodePort);
        // Connection lists hold plain pointers: peers must not keep listing ports that may now go.
        innerPort->onParentNodeDeleted();
        if (nodePort)
            nodePort->onParentNodeDeleted();
        return position;
    }
    return -1;
}

bool Compound::createLinkedPort(const char*, const char*, const AddRefWrapper<PortDataType>&)
{
    return false;
}

const char* Compound::getSpecializedCompoundTypeName()
{
    return "Compound";
}

AddRefWrapper<Node> Compound::getAsNode() const
{
    return AddRefWrapper<Node>(m_impl->owner);
}

AddRefWrapper<Port> Compound::getReversePort(const AddRefWrapper<Port>& port)
{
    Node* owner = m_impl->owner;
    if (!owner || !port)
        return AddRefWrapper<Port>();
    PortIOType side = port->getPortIOType();
    // Inner inputs report kPortOutput: flip them back to the side they pair with.
    if (port->isCompoundInternalPort())
        side = side == kPortInput ? kPortOutput : kPortInput;
    const PortPairLists lists = pairLists(*this, *owner, side);
    const int nodePosition = lists.nodeSide.findPort(port);
    if (nodePosition >= 0)
        return lists.innerSide[nodePosition];
    const int innerPosition = lists.innerSide.findPort(port);
    if (innerPosition >= 0)
        return lists.nodeSide[innerPosition];
    return AddRefWrapper<Port>();
}

AddRefWrapper<Node> Compound::removeNode(const char* name)
{
    const AddRefWrapper<Node> node = nodes()[name];
    if (!node || !nodes().remove(node))
        return AddRefWrapper<Node>();
    return node;
}

void Compound::recurse_parent_first(void (*fn)(Node*, void*), void* data)
{
    if (m_impl->owner)
        m_impl->owner->recurse_parent_first(fn, data);
}

const char* Compound::getName() const
{
    return m_impl->owner ? m_impl->owner->getName() : "";
}

void Compound::setName(const char* name)
{
    if (m_impl->owner)
        m_impl->owner->setName(name);
}

bool Compound::onPortAddConnection(const AddRefWrapper<Port>&, const AddRefWrapper<Port>&)
{
    return true;
}

bool Compound::onPortRemoveConnection(const AddRefWrapper<Port>&, const AddRefWrapper<Port>&)
{
    return true;
}

bool Compound::onPortSetDataType(const AddRefWrapper<Port>&, const AddRefWrapper<PortDataType>&)
{
    return true;
}

bool Compound::onPortListPortAdded(const PortList&, const AddRefWrapper<Port>&)
{
    return true;
}

bool Compound::onPortListPortRemoved(const PortList&, const AddRefWrapper<Port>&)
{
    return true;
}

bool Compound::onPortListPortMove(const PortList&, int, int)
{
    return true;
}

void Compound::onPortListPortMoved(const PortList&, int, int) {}

const char* Compound::onPortGetDefaultValue(const AddRefWrapper<Port>&)
{
    return nullptr;
}

bool Compound::onPortSetDefaultValue(const AddRefWrapper<Port>&, const char*)
{
    return true;
}

bool Compound::onPortSetName(const AddRefWrapper<Port>&, const char*)
{
    return true;
}

Namable Compound::onGetParentFullPathName()
{
    return m_impl->owner ? m_impl->owner->getFullPathName() : Namable();
}

} // namespace Quorl
