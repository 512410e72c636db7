// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PORTLISTIMPL_H
#define QUORL_PORTLISTIMPL_H

#include <quorl/PortIOType.h>
#include <quorl/PortList.h>

#include "foundation/RecordPool.h"
#include "model/NameIndex.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quorl {

using PortEntries = std::vector<Port*, PoolAllocator<Port*>>;

// The name index of a long owning list, with what it reads of the list.
struct PortListIndex final : NameIndexedList {
    explicit PortListIndex(const PortEntries& listEntries) : entries(listEntries), names(*this) {}

    std::size_t entryCount() const override { return entries.size(); }
    Namable& entryAt(std::size_t position) const override;
    std::size_t positionOf(const Namable& entry) const override;

    const PortEntries& entries;
    NameIndex names;
};

// Shared with Port, which takes many entries out of its own connection list at once.
struct PortList::Impl {
    PortEntries entries;
    PortNotification* parent = nullptr;
    PortIOType ioType = kPortInput;
    // Goes up with every change of `entries`, so that a bulk edit can tell that
    // an owner hook it asked in between has changed the list.
    std::uint32_t revision = 0;
    // Names of a long owning list; connection lists have none.
    std::unique_ptr<PortListIndex> index;

    ~Impl() { dropIndex(); }

    /// The name index, or null.
    NameIndex* names() const { return index ? &index->names : nullptr; }
    void ensureIndex();
    void dropIndex();
};

// The entries of any list, read or edited without taking a handle to any of them.
struct PortListAccess {
    static const PortEntries& entries(const PortList& list) { return list.m_impl->entries; }
    // Only for connection lists, which hold no references and no name index;
    // call changed() after editing.
    static PortEntries& connectionEntries(PortList& list) { return list.m_impl->entries; }
    static void changed(PortList& list) { ++list.m_impl->revision; }

    /// What takeOut did: whether every entry was agreed, and how many went.
    struct Taken {
        bool agreed = true;
        std::size_t erased = 0;
    };
    /// Takes every entry of `port` out of `list`, asking its owner before each
    /// as PortList::remove does, but leaves the port connected: the caller
    /// settles it (settleRemoved) once the whole edit is agreed. If `erasedAt`
    /// is given, the position of each erased entry, when it went, is appended.
    static Taken takeOut(PortList& list, const AddRefWrapper<Port>& port, std::vector<std::size_t>* erasedAt);
    /// Undoes takeOut: puts `port` back at `erasedAt`, asking nobody.
    static void putBack(PortList& list, Port& port, const std::vector<std::size_t>& erasedAt);
};

/// `port`, taken out of `list`, leaves the network with its connections unless
/// `list` lists it again; it keeps naming the list's owner until the owner goes.
void settleRemoved(const PortList& list, const AddRefWrapper<Port>& port);

} // namespace Quorl

#endif
