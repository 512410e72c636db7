// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "session/SessionHost.h"

#include <quorl/NodeList.h>
#include <quorl/PortDataType.h>

namespace QuorlFuzz {

using Quorl::Compound;
using Quorl::Node;
using Quorl::PortList;

SessionNode::SessionNode(Quorl::Container* container, const RefusalSwitch& refusals)
    : Node(container),
      RefusingHooks(refusals)
{
}

bool SessionNode::onPortAddConnection(const AddRefWrapper<Port>&, const AddRefWrapper<Port>&)
{
    return !refuses(kRefuseAddConnection);
}

bool SessionNode::onPortRemoveConnection(const AddRefWrapper<Port>&, const AddRefWrapper<Port>&)
{
    return !refuses(kRefuseRemoveConnection);
}

bool SessionNode::onPortSetDataType(const AddRefWrapper<Port>&, const AddRefWrapper<Quorl::PortDataType>&)
{
    return !refuses(kRefuseDataType);
}

bool SessionNode::onPortListPortAdded(const PortList&, const AddRefWrapper<Port>&)
{
    return !refuses(kRefusePortAdded);
}

bool SessionNode::onPortListPortRemoved(const PortList&, const AddRefWrapper<Port>&)
{
    return !refuses(kRefusePortRemoved);
}

bool SessionNode::onPortListPortMove(const PortList&, int, int)
{
    return !refuses(kRefusePortMove);
}

bool SessionNode::onPortSetDefaultValue(const AddRefWrapper<Port>&, const char*)
{
    return !refuses(kRefuseDefaultValue);
}

bool SessionNode::onPortSetName(const AddRefWrapper<Port>&, const char*)
{
    return !refuses(kRefusePortName);
}

SessionCompound::SessionCompound(const AddRefWrapper<Node>& owner, const RefusalSwitch& refusals)
    : Compound(owner),
      RefusingHooks(refusals)
{
}

AddRefWrapper<Compound> SessionCompound::createNewCompound(const char* name)
{
    const AddRefWrapper<Node> self = getAsNode();
    if (!self)
        return AddRefWrapper<Compound>();
    const AddRefWrapper<Node> owner(new SessionNode(self->getContainer(), m_refusals));
    owner->setName(name);
    const AddRefWrapper<Compound> compound(new SessionCompound(owner, m_refusals));
    if (!nodes().add(owner))
        return AddRefWrapper<Compound>();
    return compound;
}

bool SessionCompound::onNodeAdd(const AddRefWrapper<Node>&)
{
    return !refuses(kRefuseNodeAdd);
}

bool SessionCompound::onNodeRemove(const AddRefWrapper<Node>&)
{
    return !refuses(kRefuseNodeRemove);
}

bool SessionCompound::onPortAddConnection(const AddRefWrapper<Port>&, const AddRefWrapper<Port>&)
{
    return !refuses(kRefuseAddConnection);
}

bool SessionCompound::onPortRemoveConnection(const AddRefWrapper<Port>&, const AddRefWrapper<Port>&)
{
    return !refuses(kRefuseRemoveConnection);
}

bool SessionCompound::onPortListPortAdded(const PortList&, const AddRefWrapper<Port>&)
{
    return !refuses(kRefusePortAdded);
}

bool SessionCompound::onPortListPortRemoved(const PortList&, const AddRefWrapper<Port>&)
{
    return !refuses(kRefusePortRemoved);
}

bool SessionCompound::onPortListPortMove(const PortList&, int, int)
{
    return !refuses(kRefusePortMove);
}

bool SessionCompound::onPortSetName(const AddRefWrapper<Port>&, const char*)
{
    return !refuses(kRefusePortName);
}

SessionDocument::SessionDocument()
{
    runtime.createPortDataType("float");
    runtime.createPortDataType("int");
    root = makeNode("Root", true);
}

SessionDocument::~SessionDocument() = default;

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
    ++calls;
    if (!delivering || !*delivering || !other)
        return;
    if (reaction == kRegisterOther)
        (*delivering)->registerEditor(other);
    else if (reaction == kUnregisterOther)
        (*delivering)->unregisterEditor(other);
}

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
