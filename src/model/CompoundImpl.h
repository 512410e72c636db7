// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_COMPOUNDIMPL_H
#define QUORL_COMPOUNDIMPL_H

#include <quorl/Compound.h>
#include <quorl/NodeList.h>
#include <quorl/PortList.h>

namespace Quorl {

// A compound's record, shared with the node code that marks it named and the
// node list that reads the mark.
struct Compound::Impl {
    AddRefWrapper<PortList> innerInputs = PortList::createNew();
    AddRefWrapper<PortList> innerOutputs = PortList::createNew();
    AddRefWrapper<NodeList> nodes = NodeList::createNew();
    Node* owner = nullptr;
    // Set once any node names this compound as its parent, and never cleared.
    // Until then nothing stands inside the compound, so its owner stands above
    // no other compound, which a node list checks before it adds the owner.
    bool named = false;
    // Set by every connection that crosses the compound's edge, and never
    // cleared (model/CrossingMarks.h).
    bool crossed = false;
};

} // namespace Quorl

#endif
