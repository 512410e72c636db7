// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NETWORKQUERIES_H
#define QUORL_NETWORKQUERIES_H

#include <quorl/AddRefWrapper.h>
#include <quorl/Export.h>

#include <vector>

namespace Quorl {

/// @addtogroup queries
/// @{

class Node;
class Port;

// Questions about how data flows through a network. They read the network and
// change nothing; no owner hook is asked.
//
// Data flow: a port delivers when its IO type is kPortOutput (a node's output,
// or a compound's inner input) and receives otherwise (a node's input, or a
// compound's inner output). A connection carries data from its delivering end to
// its receiving end; one between two ports of the same role carries none. Inside
// a plain node, data goes from every input to every output. A compound node
// passes it by its pairs instead: from an input to the inner input at the same
// position, and from an inner output to the output at the same position, so it
// runs through the inner nodes, and through nested compounds the same way.
//
// Cost: each walk visits every port at most once and goes over the connection
// list of each port it visits once. At the first port of a node it reaches it
// reads that node's port list on the other side once (a plain node), or the
// position of each port in its list (a compound node or compound). Its time is
// therefore linear in the part of the network it reaches, independent of the rest,
// and its memory is bounded by the ports it reaches; it uses no recursion, so
// deep nesting costs no stack.

/// True when connecting `first` and `second`, in either order, would let data
/// flow in a loop: when the delivering one of the two is reached from the
/// receiving one. Connecting a node's output to one of its own inputs is such a
/// loop; connecting a compound node's output to its own input is one only if
/// data inside the compound gets from that input to that output. False for an
/// empty handle, and for two ports of the same role (the connection would carry
/// no data). Whether the two are already connected does not matter.
QUORL_API bool wouldCreateCycle(const AddRefWrapper<Port>& first, const AddRefWrapper<Port>& second);

/// The nodes that data leaving `node` reaches: those with an input it arrives at
/// (a compound node, then the inner nodes it feeds), nearest first. The order is
/// that of a breadth-first walk from `node`'s outputs in list order, each port's
/// connections in list order and a plain node's outputs in list order; each node
/// appears once, `node` itself only when data from it comes back to one of its
/// inputs. Empty for an empty handle.
QUORL_API std::vector<AddRefWrapper<Node>> downstreamNodes(const AddRefWrapper<Node>& node);

/// The nodes whose data arrives at `node`: those with an output it leaves from
/// (a compound node, then the inner nodes feeding that output), nearest first,
/// the mirror of downstreamNodes: a breadth-first walk against the flow from
/// `node`'s inputs in list order. Each node appears once, `node` itself only when
/// its data comes back to it. Empty for an empty handle.
QUORL_API std::vector<AddRefWrapper<Node>> upstreamNodes(const AddRefWrapper<Node>& node);

/// The node whose id (Node::getId) is `id`: `root` itself or a node inside its
/// compound at any depth. Null for an empty handle, a null or malformed id, and
/// an id that no such node has. When two nodes of the network share the id
/// (checkNetwork reports that), which of them is found is unspecified.
///
/// Cost: the first lookup in a network reads it once, O(nodes), into an index
/// of the whole network (from its topmost node) that lives as long as that node
/// does; it takes about 60 bytes per node, and at most 8 networks are indexed at
/// a time. After that a lookup is O(1) expected plus the depth of the node found,
/// edits or not; only a lookup that finds nothing, after a node joined a
/// compound or changed its id, reads the network again.
QUORL_API AddRefWrapper<Node> findNodeById(const AddRefWrapper<Node>& root, const char* id);

/// @}

} // namespace Quorl

#endif
