// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "model/StructureEdits.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include "model/NameLookup.h"

namespace Quorl {

namespace {

bool holds(PortList& first, PortList& second, Port& port)
{
    const AddRefWrapper<Port> handle(&port);
    return first.findPort(handle) >= 0 || second.findPort(handle) >= 0;
}

// The owner node of `compound` while it still owns it, else null.
Node* ownerOf(Compound& compound)
{
    Node* owner = compound.getAsNode().get();
    // The link must hold both ways: a compound may still name a node that by now owns another
    // compound or none.
    return owner && owner->getAsCompound().get() == &compound ? owner : nullptr;
}

} // namespace

bool parentLists(Port& port)
{
    PortNotification* parent = port.getParent();
    if (auto* node = dynamic_cast<Node*>(parent))
        return holds(node->inputs(), node->outputs(), port);
    if (auto* compound = dynamic_cast<Compound*>(parent))
        return holds(compound->innerInputs(), compound->innerOutputs(), port);
    return false;
}

bool standsWithParent(Port& port)
{
    PortNotification* parent = port.getParent();
    if (!parent || parentLists(port))
        return true;
    // parentLists also returns false for a parent that is neither node nor compound, so the two
    // casts tell that case from a port its parent doesn't list.
    return !dynamic_cast<Node*>(parent) && !dynamic_cast<Compound*>(parent);
}

const void* pieceOf(Port& port)
{
    PortNotification* parent = port.getParent();
    // Such a port is a piece of its own, sharing its result with no other port.
    if (!parent || !standsWithParent(port))
        return &port;
    Node* node = dynamic_cast<Node*>(parent);
    if (!node) {
        auto* compound = dynamic_cast<Compound*>(parent);
        // Nodes and compounds are returned through their own pointer types, so one object gives
        // one address to compare.
        if (!compound)
            return parent;
        node = ownerOf(*compound);
        if (!node)
            return compound;
    }
    // Climbs one level a turn: for node A in the compound of top node B, the first turn moves to B
    // and the second returns it.
    for (;;) {
        const AddRefWrapper<Compound> compound = node->getParentCompound();
        if (!compound || NameLookup::positionOf(compound->nodes(), *node) < 0)
            return node;
        Node* owner = ownerOf(*compound);
        if (!owner)
            return compound.get();
        node = owner;
    }
}

} // namespace Quorl
