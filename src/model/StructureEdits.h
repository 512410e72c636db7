// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_STRUCTUREEDITS_H
#define QUORL_STRUCTUREEDITS_H

#include <cstdint>

namespace Quorl {

class Compound;
class Node;
class Port;
class PortNotification;

// Owner hooks may edit the network while they are asked: a host's compound
// that renames, removes or reconnects in its answer. Every change of what
// stands where (list entries, connection entries, parents, owned compounds)
// counts one structural edit, so that an operation that asked a hook checks
// its target again only when the hook did edit something. The library is
// used from one thread at a time, like its other process-wide records.
class StructureEdits {
public:
    /// One more change of what stands where.
    static void count() { ++s_count; }
    static std::uint64_t now() { return s_count; }

private:
    static inline std::uint64_t s_count = 0;
};

/// Taken before an owner is asked; tells afterwards whether the owner edited.
class AskedEdits {
public:
    AskedEdits() : m_before(StructureEdits::now()) {}
    /// True when something in some network may have changed since.
    bool changed() const { return StructureEdits::now() != m_before; }

private:
    std::uint64_t m_before;
};

// Exact checks for after a hook that edited: each reads the lists themselves.

/// True when the parent of `port` is a node or compound that lists it.
bool parentLists(Port& port);
/// True when `port` has no parent, stands in one of its parent's port lists, or
/// has a parent of the host's own kind, whose lists the library cannot see.
bool standsWithParent(Port& port);
/// True when `node` has no parent compound or stands in its node list.
bool standsInCompound(Node& node);
/// The topmost object that `port` still reaches through links that hold (port
/// in its owner's list, node in its compound's list, compound owned by its
/// node): two ports in one network, or in one piece taken out of it, share it.
const void* pieceOf(Port& port);

} // namespace Quorl

#endif
