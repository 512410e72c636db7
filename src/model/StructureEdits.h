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
    /// How many edits owners made while they were asked, all in all.
    static std::uint64_t byOwners() { return s_byOwners; }

private:
    friend class AskedEdits;

    static inline std::uint64_t s_count = 0;
    static inline std::uint64_t s_byOwners = 0;
};

/// Taken before an owner is asked; pass the owner's answer through answered()
/// right when it returns, then changed() tells whether the owner edited.
class AskedEdits {
public:
    AskedEdits() : m_before(StructureEdits::now()) {}

    /// Notes what the owner edited while it was asked, and returns its answer.
    bool answered(bool agreed)
    {
        m_edited = StructureEdits::now() - m_before;
        StructureEdits::s_byOwners += m_edited;
        return agreed;
    }
    /// True when the owner edited something, in some network, while it was asked.
    bool changed() const { return m_edited != 0; }

private:
    std::uint64_t m_before;
    std::uint64_t m_edited = 0;
};

/// Taken when an operation of several steps begins (a command): tells whether
/// an owner asked since then edited, so that a later step checks again that
/// what it joins still stands in one network.
class OwnerEdits {
public:
    OwnerEdits() : m_before(StructureEdits::byOwners()) {}
    bool changed() const { return StructureEdits::byOwners() != m_before; }

private:
    std::uint64_t m_before;
};

// Exact checks for after a hook that edited: each reads the lists themselves.

/// True when the parent of `port` is a node or compound that lists it.
bool parentLists(Port& port);
/// True when `port` has no parent, stands in one of its parent's port lists, or
/// has a parent of the host's own kind, whose lists the library cannot see.
bool standsWithParent(Port& port);
/// The topmost object that `port` still reaches through links that hold (port
/// in its owner's list, node in its compound's list, compound owned by its
/// node): two ports in one network, or in one piece taken out of it, share it.
const void* pieceOf(Port& port);

} // namespace Quorl

#endif
