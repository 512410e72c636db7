// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NETWORKDIFF_H
#define QUORL_NETWORKDIFF_H

#include <quorl/AddRefWrapper.h>
#include <quorl/FormatExport.h>
#include <quorl/NetworkChange.h>
#include <quorl/StatusStr.h>

#include <string>

namespace Quorl {

/// @addtogroup diff
/// @{

class Node;

/// The differences between two versions of a network, found by node id
/// (Node::getId), so that a node renamed or moved into another compound is
/// still the same node:
///
/// - nodes added, removed, renamed, moved to another compound or position
///   among their siblings, with another node type name, or made a compound
///   node or a plain one;
/// - ports added, removed, renamed, moved, retyped, or with another default
///   value or hidden flag;
/// - metadata of nodes, compounds and ports set, changed or removed;
/// - connections added or removed, with their multiplicity.
///
/// The root nodes are compared with each other whatever their ids. Ports have
/// no ids: in each list they are paired by name (the k-th port of a name with
/// the k-th of that name in the other version), and the ports left over that
/// stand at the same position count as renamed. Moves are the fewest that
/// explain the new order: of the nodes that stay in one compound, those
/// outside a longest run that keeps its order, and likewise for ports. The
/// nodes and connections of an added or removed node are listed with it, its
/// ports are not. The order in which a port's connections were made is not
/// compared.
///
/// Order of the changes: removed nodes (old version, depth first), then the
/// nodes of the new version depth first, each one's own changes, then removed
/// and added connections. The cost is linear in the size of both networks, plus
/// n log n in the nodes of one compound and the ports of one list for the moves.
class QUORL_FORMAT_API NetworkDiff {
public:
    /// No changes.
    NetworkDiff();
    /// A copy of `other`.
    NetworkDiff(const NetworkDiff& other);
    /// Makes this a copy of `other`.
    NetworkDiff& operator=(const NetworkDiff& other);
    ~NetworkDiff();

    /// Compares the network of `oldRoot` with that of `newRoot` and, on success,
    /// stores the changes in `*diff`. Fails for a null root or `diff`, and for a
    /// network in which two nodes share an id, naming them; `*diff` is then left
    /// as it was.
    static StatusStr compare(const AddRefWrapper<Node>& oldRoot, const AddRefWrapper<Node>& newRoot, NetworkDiff* diff);

    /// True when the two networks are the same.
    bool isEmpty() const;
    /// The number of changes.
    int size() const;
    /// The change at `index` (0 to size() - 1).
    const NetworkChange& operator[](int index) const;

    /// Every change's NetworkChange::describe(), one a line, each ending in a newline.
    std::string describe() const;
    /// The changes as a JSON document: `{"changes": [CHANGE, ...]}`, one change a line.
    std::string toJson() const;

private:
    struct Impl;
    Impl* m_impl;
};

/// @}

} // namespace Quorl

#endif
