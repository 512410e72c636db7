// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NETWORKMERGE_H
#define QUORL_NETWORKMERGE_H

#include <quorl/AddRefWrapper.h>
#include <quorl/FormatExport.h>
#include <quorl/NetworkConflict.h>
#include <quorl/StatusStr.h>

#include <string>

namespace Quorl {

/// @addtogroup diff
/// @{

class NetworkFactory;
class Node;

/// A three-way merge of networks by node id (Node::getId): the changes from
/// a common base to ours and from the base to theirs (as NetworkDiff finds
/// them) are both applied to the base, in a new network.
///
/// Changes to different things merge: one side renames a node while the
/// other connects its ports, one moves a node while the other edits its
/// metadata, both add nodes. Nodes both sides add after one node stand in
/// the order of their ids, so a merge without conflicts gives the same
/// network whichever side is ours. A conflict is listed, and the merged
/// network holds ours' side of it, as `git merge-file --ours` does:
///
/// - both sides change one thing differently (a name, type name, parent
///   compound, position, port attribute, metadata value, connection count);
/// - one side removes a node (with what is inside it) or a port that the
///   other changed, connected or put a node into: ours' removal stands, a
///   removal by theirs is left out and ours' version kept;
/// - two nodes of one compound would have one name, which neither side had:
///   theirs' renames, moves and additions among them are left out;
/// - moves would put a compound node inside itself: theirs' move is left out;
/// - a connection of theirs would let data flow in a loop, under kRefuseLoops,
///   or the network's owners refuse a connection: it is left out.
///
/// Ports pair up between the versions as NetworkDiff pairs them; ports both
/// sides add to one list under one name count as one port. The merged network
/// always passes checkNetwork. The cost is linear in the size of the three
/// networks (expected, as it uses hash tables).
class QUORL_FORMAT_API NetworkMerge {
public:
    /// Options of merge(), combined with `|`.
    enum EFlags {
        /// Leave out theirs' new connections that would let data flow in a loop.
        kRefuseLoops = 1
    };

    /// An empty result: no network, no conflicts.
    NetworkMerge();
    /// A copy of `other`.
    NetworkMerge(const NetworkMerge& other);
    /// Makes this a copy of `other`.
    NetworkMerge& operator=(const NetworkMerge& other);
    ~NetworkMerge();

    /// Merges `ours` and `theirs`, both descended from `base`, into a new
    /// network made by `factory` (its nodes, compounds and data types; the
    /// owners of the new objects are asked about every port and node, as
    /// NetworkReader asks them) and, on success, stores it and the conflicts
    /// in `*result`. Conflicts are no failure. Fails, leaving `*result` as it
    /// was, for a null root or `result`, a network in which two nodes share an
    /// id, and a node or port the new owners refuse; nothing of the three
    /// networks is changed.
    static StatusStr merge(const AddRefWrapper<Node>& base, const AddRefWrapper<Node>& ours,
                           const AddRefWrapper<Node>& theirs, NetworkFactory& factory, int flags, NetworkMerge* result);

    /// The root node of the merged network; null before a merge.
    AddRefWrapper<Node> getRoot() const;
    /// True when the merge had no conflict.
    bool isClean() const;
    /// The number of conflicts.
    int getConflictCount() const;
    /// The conflict at `index` (0 to getConflictCount() - 1).
    const NetworkConflict& getConflict(int index) const;
    /// Every conflict's NetworkConflict::describe(), one a line, each ending in a newline.
    std::string describeConflicts() const;

private:
    struct Impl;
    Impl* m_impl;
};

/// @}

} // namespace Quorl

#endif
