// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "journal/JournalNotices.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

namespace Quorl {

namespace {

// The compound a connection lies in: the one its receiving end faces.
AddRefWrapper<Compound> compoundFacing(const Port& sink)
{
    // An inner port names the compound it faces as its parent. For a port of an ordinary node the
    // connection lies one level up, in the compound that holds the node.
    if (sink.isCompoundInternalPort())
        return sink.getParentCompound();
    const AddRefWrapper<Node> node = sink.getParentNode();
    return node ? node->getParentCompound() : AddRefWrapper<Compound>();
}

// The node that tells of a change in `compound`, or null.
AddRefWrapper<Node> teller(const AddRefWrapper<Compound>& compound)
{
    return compound ? compound->getAsNode() : AddRefWrapper<Node>();
}

} // namespace

// The ends may come in either order, since the input end is picked out here; b is taken when a is
// no input.
void tellConnection(ECnxChangeType type, Port& a, Port& b)
{
    // The receiving end reports kPortInput: a node's input or a compound's inner output.
    Port& sink = a.getPortIOType() == kPortInput ? a : b;
    const AddRefWrapper<Node> owner = teller(compoundFacing(sink));
    if (!owner)
        return;
    // One inner port at either end is enough to select the compound notice.
    if (a.isCompoundInternalPort() || b.isCompoundInternalPort())
        owner->notifyCompoundConnectionChange(type, AddRefWrapper<Port>(&a), AddRefWrapper<Port>(&b));
    else
        owner->notifyConnectionChange(type, AddRefWrapper<Port>(&a), AddRefWrapper<Port>(&b));
}

void tellNodeListed(ENodeChangeType type, NodeList& list, Node& node)
{
    // The list is asked for the compound and not the node, because after a replayed removal the
    // node may already name another parent or none.
    const AddRefWrapper<Compound> compound = list.getParentCompound();
    if (const AddRefWrapper<Node> owner = teller(compound))
        owner->notifyNodeChange(type, compound, AddRefWrapper<Node>(&node));
}

void tellNode(ENodeChangeType type, Node& node)
{
    const AddRefWrapper<Compound> compound = node.getParentCompound();
    const AddRefWrapper<Node> owner = teller(compound);
    // A root node has no owner above it, so it tells of itself and the compound passed along is
    // null.
    Node& told = owner ? *owner : node;
    told.notifyNodeChange(type, compound, AddRefWrapper<Node>(&node));
}

void tellPortListed(bool joined, PortList& list, Port& port)
{
    PortNotification* parent = list.getParent();
    // The type of the list's parent decides: a compound's owner hears that a compound port came or
    // went, while a node just reports itself as changed. A parent that is neither leaves the
    // change untold.
    if (Compound* compound = dynamic_cast<Compound*>(parent)) {
        if (const AddRefWrapper<Node> owner = compound->getAsNode())
            owner->notifyCompoundPortChange(joined ? kCompoundPortAdded : kCompoundPortRemoved,
                                            AddRefWrapper<Port>(&port));
        return;
    }
    if (Node* node = dynamic_cast<Node*>(parent))
        tellNode(kNodeChanged, *node);
}

void tellPortMoved(PortList& list)
{
    PortNotification* parent = list.getParent();
    Compound* compound = dynamic_cast<Compound*>(parent);
    // Either kind of parent is reduced to its node; the result is null when the parent is neither
    // or the compound has no node.
    const AddRefWrapper<Node> node =
        compound ? compound->getAsNode() : AddRefWrapper<Node>(dynamic_cast<Node*>(parent));
    if (node)
        tellNode(kNodeChanged, *node);
}

void tellPortChanged(Port& port, bool renamed)
{
    // Only a rename of an inner port has a notice of its own. Its other changes, such as a new
    // data type, go on to the plain kNodeChanged below.
    if (renamed && port.isCompoundInternalPort()) {
        if (const AddRefWrapper<Node> owner = port.getParentNode())
            owner->notifyCompoundPortChange(kCompoundPortRenamed, AddRefWrapper<Port>(&port));
        return;
    }
    if (const AddRefWrapper<Node> node = port.getParentNode())
        tellNode(kNodeChanged, *node);
}

} // namespace Quorl
