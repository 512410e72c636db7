// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_DEFERREDRELEASE_H
#define QUORL_DEFERREDRELEASE_H

#include <quorl/AddRefWrapper.h>

#include <vector>

namespace Quorl {

class Node;

/// Releases the handles in `nodes` and empties it. A node destroyed here
/// destroys its compound, whose node list releases its own nodes in turn: done
/// from the destructors, that would nest one call per level of the network.
/// Nodes released while a release is running wait in a queue instead, which
/// the outermost call empties, last node first, so any depth of nesting is
/// destroyed in constant stack space.
void releaseNodes(std::vector<AddRefWrapper<Node>>& nodes);

} // namespace Quorl

#endif
