// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "session/SessionHost.h"

#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>

#include <string>

namespace QuorlFuzz {

using Quorl::Compound;
using Quorl::Node;
using Quorl::PortList;

namespace {

// A port of a node without compound: renaming or removing it keeps every pair whole.
bool isPlainPort(const AddRefWrapper<Port>& port)
{
    // A port without a parent node does not count as plain; the test also guards the call on
    // `node` behind it.
    const AddRefWrapper<Node> node = port->getParentNode();
    return node && !port->isCompoundInternalPort() && !node->isCompound();
}

// Takes `node` out of its compound, holding it as a host that keeps it would.
void takeOut(RefusalSwitch& session, const AddRefWrapper<Node>& node)
{
    // A null node and a node that is in no compound end alike, with nothing done.
    const AddRefWrapper<Compound> parent = node ? node->getParentCompound() : AddRefWrapper<Compound>();
    if (!parent)
        return;
    // Held before it leaves the list, because the node may be the very one whose hook is running
    // now. Its object must outlast the removal, as answer() still reads the mask afterwards.
    session.removed.push_back(node);
    parent->nodes().remove(node);
}

// Removes `port` from its owner; a compound pair goes as a whole.
void removePort(const AddRefWrapper<Port>& port)
{
    // A port with a parent compound is an inner one, and deleteCompoundPort() takes it as it is.
    if (const AddRefWrapper<Compound> compound = port->getParentCompound()) {
        compound->deleteCompoundPort(port);
        return;
    }
    const AddRefWrapper<Node> node = port->getParentNode();
    if (!node)
        return;
    // An outer port of a compound node is first exchanged for its counterpart, so that both ways
    // into a pair end in the same call.
    if (const AddRefWrapper<Compound> compound = node->getAsCompound()) {
        compound->deleteCompoundPort(compound->getReversePort(port));
        return;
    }
    (port->getPortIOType() == Quorl::kPortInput ? node->inputs() : node->outputs()).remove(port);
}

// Any of the pointers may be null, depending on the hook; an edit that lacks its object does
// nothing. The results of the calls are dropped, so an edit that the library turns down passes
// unnoticed here.
void runEdit(RefusalSwitch& session, HookEdit edit, std::uint32_t hook, Node* own, const AddRefWrapper<Port>& port,
             const AddRefWrapper<Port>& other, const AddRefWrapper<Node>& node)
{
    switch (edit) {
    case kEditRename:
        // A compound pair is renamed only as the command renames it, the inner port first.
        if (port && (hook == kRefusePortName || isPlainPort(port)))
            port->setName((std::string(port->getName()) + "_").c_str());
        else if (node)
            node->setName((std::string(node->getName()) + "_").c_str());
        return;
    case kEditRemoveOwnNode:
        return takeOut(session, AddRefWrapper<Node>(own));
    case kEditRemovePeerNode:
        // Connection hooks bring `other`, node hooks bring `node`. A port hook with neither leaves
        // takeOut() a null node, which it ignores.
        return takeOut(session, other ? other->getParentNode() : node);
    case kEditConnect:
        if (port && other)
            port->addConnection(other);
        return;
    case kEditDisconnect:
        if (port)
            port->removeAllConnections();
        return;
    case kEditAddPort:
        // A compound node must get a pair, so its port is made through the compound; a plain node
        // gets a single input. Without an own node nothing is added.
        if (const AddRefWrapper<Compound> compound = own ? own->getAsCompound() : AddRefWrapper<Compound>())
            compound->createCompoundPort(Quorl::kPortInput, "e", AddRefWrapper<Quorl::PortDataType>());
        else if (own)
            own->inputs().addPort("e", AddRefWrapper<Quorl::PortDataType>());
        return;
    case kEditRemovePort:
        if (port)
            removePort(port);
        return;
    default:
        return;
    }
}

} // namespace

bool RefusingHooks::answer(std::uint32_t hook, Node* own, const AddRefWrapper<Port>& port,
                           const AddRefWrapper<Port>& other, const AddRefWrapper<Node>& node)
{
    RefusalSwitch& session = m_refusals;
    // The edit calls back into hooks, of this owner or another, and `editing` in the shared switch
    // keeps those from editing in turn. With editOn = kRefusePortName and a renaming edit, the
    // first hook renames the port; the hook which that rename meets finds `editing` set and only
    // answers.
    if (edit != kEditNothing && (editOn & hook) != 0 && !session.editing && !session.editsSuspended) {
        session.editing = true;
        // Counted before the edit runs, so an edit that changes nothing counts as well.
        ++session.edits;
        runEdit(session, edit, hook, own, port, other, node);
        session.editing = false;
    }
    // The answer does not depend on the edit: an owner may edit and then refuse. While refusals
    // are suspended this is true for each hook.
    return !refuses(hook);
}

// The masks start at zero, so a new node allows everything and edits nothing until they are set.
SessionNode::SessionNode(Quorl::Container* container, RefusalSwitch& refusals)
    : Node(container),
      RefusingHooks(refusals)
{
}

bool SessionNode::onPortAddConnection(const AddRefWrapper<Port>& port, const AddRefWrapper<Port>& other)
{
    return answer(kRefuseAddConnection, this, port, other);
}

bool SessionNode::onPortRemoveConnection(const AddRefWrapper<Port>& port, const AddRefWrapper<Port>& other)
{
    return answer(kRefuseRemoveConnection, this, port, other);
}

// SessionCompound has no counterpart of this hook, nor of the one for default values, so those two
// bits have no effect in a compound's mask.
bool SessionNode::onPortSetDataType(const AddRefWrapper<Port>& port, const AddRefWrapper<Quorl::PortDataType>&)
{
    return answer(kRefuseDataType, this, port);
}

bool SessionNode::onPortListPortAdded(const PortList&, const AddRefWrapper<Port>& port)
{
    return answer(kRefusePortAdded, this, port);
}

bool SessionNode::onPortListPortRemoved(const PortList&, const AddRefWrapper<Port>& port)
{
    return answer(kRefusePortRemoved, this, port);
}

// The hook gets positions instead of a port, so the port is looked up at `from`, which counts on
// the move not having been made yet.
bool SessionNode::onPortListPortMove(const PortList& list, int from, int)
{
    return answer(kRefusePortMove, this, list[from]);
}

bool SessionNode::onPortSetDefaultValue(const AddRefWrapper<Port>& port, const char*)
{
    return answer(kRefuseDefaultValue, this, port);
}

bool SessionNode::onPortSetName(const AddRefWrapper<Port>& port, const char*)
{
    return answer(kRefusePortName, this, port);
}

// A compound has a mask of its own beside that of its node, so the two can answer the same kind of
// question differently; only the switch is shared.
SessionCompound::SessionCompound(const AddRefWrapper<Node>& owner, RefusalSwitch& refusals)
    : Compound(owner),
      RefusingHooks(refusals)
{
}

AddRefWrapper<Compound> SessionCompound::createNewCompound(const char* name)
{
    // The new node needs a container, which is taken from this compound's node; without one there
    // is nothing to build on.
    const AddRefWrapper<Node> self = getAsNode();
    if (!self)
        return AddRefWrapper<Compound>();
    const AddRefWrapper<Node> owner(new SessionNode(self->getContainer(), m_refusals));
    owner->setName(name);
    const AddRefWrapper<Compound> compound(new SessionCompound(owner, m_refusals));
    // Added only when it has its name and its compound, so that the hooks asked about it meet a
    // whole node. If the list does not take it, null is returned and the references held here are
    // dropped.
    if (!nodes().add(owner))
        return AddRefWrapper<Compound>();
    return compound;
}

bool SessionCompound::onNodeAdd(const AddRefWrapper<Node>& node)
{
    // There is no port to pass, so edits that need one do nothing, while renaming and removing the
    // peer act on `node`. The wrapper from getAsNode() lives until answer() returns, which keeps
    // the raw pointer valid.
    return answer(kRefuseNodeAdd, getAsNode().get(), nullptr, nullptr, node);
}

bool SessionCompound::onNodeRemove(const AddRefWrapper<Node>& node)
{
    return answer(kRefuseNodeRemove, getAsNode().get(), nullptr, nullptr, node);
}

bool SessionCompound::onPortAddConnection(const AddRefWrapper<Port>& port, const AddRefWrapper<Port>& other)
{
    return answer(kRefuseAddConnection, getAsNode().get(), port, other);
}

bool SessionCompound::onPortRemoveConnection(const AddRefWrapper<Port>& port, const AddRefWrapper<Port>& other)
{
    return answer(kRefuseRemoveConnection, getAsNode().get(), port, other);
}

bool SessionCompound::onPortListPortAdded(const PortList&, const AddRefWrapper<Port>& port)
{
    return answer(kRefusePortAdded, getAsNode().get(), port);
}

bool SessionCompound::onPortListPortRemoved(const PortList&, const AddRefWrapper<Port>& port)
{
    return answer(kRefusePortRemoved, getAsNode().get(), port);
}

// As in SessionNode, the port is found by its old position and the new one is not passed on.
bool SessionCompound::onPortListPortMove(const PortList& list, int from, int)
{
    return answer(kRefusePortMove, getAsNode().get(), list[from]);
}

bool SessionCompound::onPortSetName(const AddRefWrapper<Port>& port, const char*)
{
    return answer(kRefusePortName, getAsNode().get(), port);
}

SessionDocument::SessionDocument()
{
    // The root is made last, when the runtime knows its types. It is also the last member
    // declared, so it is released before the runtime and the switch.
    runtime.createPortDataType("float");
    runtime.createPortDataType("int");
    root = makeNode("Root", true);
}

SessionDocument::~SessionDocument() = default;

// The node is put in no list; the caller must add it where it belongs.
AddRefWrapper<Node> SessionDocument::makeNode(const char* name, bool compound)
{
    const AddRefWrapper<Node> node(new SessionNode(this, refusals));
    node->setName(name);
    if (compound) {
        // The node holds its compound from here on.
        const AddRefWrapper<Compound> inside(new SessionCompound(node, refusals));
    }
    return node;
}

void SessionEditor::react()
{
    // Counted first, so that calls without a reaction show too.
    ++calls;
    // `delivering` points to a variable that names the current notifier, so both levels are
    // tested: the variable may be unset, or no delivery may be under way.
    if (!delivering || !*delivering || !other)
        return;
    if (reaction == kRegisterOther)
        (*delivering)->registerEditor(other);
    else if (reaction == kUnregisterOther)
        (*delivering)->unregisterEditor(other);
}

// The arguments are ignored here and in the handlers below: each kind of notification leads to the
// same reaction.
void SessionEditor::quorl_onConnectionChange(Quorl::ECnxChangeType, const AddRefWrapper<Port>&,
                                             const AddRefWrapper<Port>&)
{
    react();
}

void SessionEditor::quorl_onCompoundConnectionChange(Quorl::ECnxChangeType, const AddRefWrapper<Port>&,
                                                     const AddRefWrapper<Port>&)
{
    react();
}

void SessionEditor::quorl_onCompoundPortChange(Quorl::ECompoundPortChangeType, const AddRefWrapper<Port>&)
{
    react();
}

void SessionEditor::quorl_onNodeChange(Quorl::ENodeChangeType, const AddRefWrapper<Quorl::Compound>&,
                                       const AddRefWrapper<Quorl::Node>&)
{
    react();
}

void SessionEditor::quorl_onMetadataChange(Quorl::EMetadataChangeType, const Quorl::Metadata&, const char*)
{
    react();
}

} // namespace QuorlFuzz
