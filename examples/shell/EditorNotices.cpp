// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "EditorNotices.h"

#include "EveryNode.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>

namespace QuorlShell {

namespace {

// The compound a connection lies in: the one its receiving end faces.
Quorl::AddRefWrapper<Quorl::Compound> compoundOf(const Quorl::Port& sink)
{
    // An inner port faces into its own compound, while a node's ordinary port faces the compound
    // that holds the node.
    if (sink.isCompoundInternalPort())
        return sink.getParentCompound();
    Quorl::AddRefWrapper<Quorl::Node> node = sink.getParentNode();
    // A sink without a parent node yields a null compound, and announceConnection then tells
    // nobody.
    return node ? node->getParentCompound() : Quorl::AddRefWrapper<Quorl::Compound>();
}

} // namespace

void announceConnection(Quorl::ECnxChangeType type, const Quorl::AddRefWrapper<Quorl::Port>& source,
                        const Quorl::AddRefWrapper<Quorl::Port>& sink)
{
    Quorl::AddRefWrapper<Quorl::Compound> compound = compoundOf(*sink);
    if (!compound)
        return;
    Quorl::AddRefWrapper<Quorl::Node> owner = compound->getAsNode();
    // Both ends are tested because a link from a compound's inner input to a node inside it has an
    // ordinary port as its sink.
    if (source->isCompoundInternalPort() || sink->isCompoundInternalPort())
        owner->notifyCompoundConnectionChange(type, source, sink);
    else
        owner->notifyConnectionChange(type, source, sink);
}

void announceNode(Quorl::ENodeChangeType type, const Quorl::AddRefWrapper<Quorl::Compound>& compound,
                  const Quorl::AddRefWrapper<Quorl::Node>& node)
{
    // The caller passes the compound, so a node that has already left it can still be announced
    // there.
    compound->getAsNode()->notifyNodeChange(type, compound, node);
}

void announceCompoundPort(Quorl::ECompoundPortChangeType type, const Quorl::AddRefWrapper<Quorl::Compound>& compound,
                          const Quorl::AddRefWrapper<Quorl::Port>& innerPort)
{
    compound->getAsNode()->notifyCompoundPortChange(type, innerPort);
}

void registerWithEveryNode(Quorl::Node& node, Quorl::HostEditor& editor)
{
    // This reaches just the nodes present now; a network loaded later needs its own call, as
    // loadDocument makes.
    forEveryNode(node, [&editor](Quorl::Node& each, int) { each.registerEditor(&editor); });
}

} // namespace QuorlShell
