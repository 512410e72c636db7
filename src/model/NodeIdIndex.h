// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NODEIDINDEX_H
#define QUORL_NODEIDINDEX_H

#include "model/NodeId.h"

namespace Quorl {

class Node;

// Finding a node by id. An index of a whole network (from its topmost node
// down) is made at the first lookup in it and kept while that node lives; a
// node that is destroyed leaves every index at once, so an index never holds a
// dangling pointer. A node found is checked against the network as it stands
// (its chain of compounds up to the root the caller gave), so nodes that moved
// inside the network are still found at index speed. Only a miss after a node
// joined a network or took another id since the index was made reads the
// network again.

/// The node with `id` at or below `root`, or null. When two nodes of one
/// network share an id, either may be found.
Node* findIndexedNode(Node& root, const NodeId& id);
/// A node joined a compound, or a compound joined a node.
void noteIdIndexStale();
/// `node`, which had the id `previous`, has another one now.
void noteIdChanged(const Node& node, const NodeId& previous);
/// `node` is being destroyed.
void forgetIndexedNode(const Node& node);

} // namespace Quorl

#endif
