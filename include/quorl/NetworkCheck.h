// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NETWORKCHECK_H
#define QUORL_NETWORKCHECK_H

#include <quorl/Export.h>
#include <quorl/StatusStr.h>

namespace Quorl {

/// @addtogroup model
/// @{

class Node;

/// Checks that the network below `root` is consistent, for hosts debugging
/// their own owner hooks and for tests. It walks the whole tree (the root, the
/// nodes of every compound at every depth, and every port list) and reports
/// the first broken rule as an error naming the paths involved:
///
/// - every node stands once in the tree; a node listed twice, or a compound
///   that holds one of its ancestors, is reported;
/// - no two nodes have the same id (Node::getId);
/// - a node's parent compound is the compound whose node list holds it, and a
///   node list's parent compound is the compound it belongs to;
/// - a compound's owner node is the node that holds it;
/// - every port of a node's inputs and outputs names that node as parent, and
///   every inner port of a compound names that compound; no port stands in the
///   lists of two owners;
/// - a compound and its owner node pair up: as many inner inputs as inputs and
///   inner outputs as outputs, with equal names and data types at each position;
/// - every entry of a connection list is a port of this network (so no entry
///   is a destroyed port, or a port of another network or of none);
/// - connections are symmetric: a port lists a peer exactly as often as the
///   peer lists it;
/// - the metadata of every node, port and compound belongs to it, and holds
///   only keys and values that Metadata::set takes, in key order;
/// - the name index of a long node list or port list gives for each name the
///   entry that reading the list front to back finds first.
///
/// Peers are looked up among the ports found in the walk before any of them is
/// read, so a dangling entry is reported rather than followed. The cost is
/// linear in the number of nodes, ports and connections, and the walk keeps its
/// own stack, so any depth of nesting is checked. Changes nothing.
/// @return success, or an error whose text describes the first broken rule.
QUORL_API StatusStr checkNetwork(Node& root);

/// @}

} // namespace Quorl

#endif
