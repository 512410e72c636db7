// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "DocumentNode.h"

#include "EditRules.h"

namespace QuorlShell {

DocumentNode::DocumentNode(Quorl::Container* container) : Quorl::Node(container) {}

Quorl::AddRefWrapper<Quorl::Node> DocumentNode::createNew(Quorl::Container* container, const char* name)
{
    // Constructor and destructor are private, so a node of this class lives on the heap, held by
    // counted references from here on.
    Quorl::AddRefWrapper<Quorl::Node> node(new DocumentNode(container));
    node->setName(name);
    return node;
}

bool DocumentNode::onPortAddConnection(const Quorl::AddRefWrapper<Quorl::Port>& port,
                                       const Quorl::AddRefWrapper<Quorl::Port>& other)
{
    // An empty reason means the connection is allowed; both ports are dereferenced, so neither may
    // be null.
    return connectionRefusal(*port, *other).empty();
}

} // namespace QuorlShell
