// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PORTLISTIMPL_H
#define QUORL_PORTLISTIMPL_H

#include <quorl/PortIOType.h>
#include <quorl/PortList.h>

#include "foundation/PointerCounts.h"
#include "foundation/RecordPool.h"
#include "model/NameIndex.h"
#include "model/PortEntries.h"
#include "model/StructureEdits.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Quorl {

/// Where entries left a list, each position as the list was when its entry went.
using ErasedPositions = std::vector<std::size_t>;

// How many entries each port has in a long list that owns nothing, such as
// the connection list of a port with many peers, so that taking a peer out
// stops at its last entry. An edit that does not keep them up to date marks
// them so (forgetCounts), and they are counted afresh when next needed.
struct EntryCounts {
    PointerCounts counts;
    bool current = false;
};

// What a long list keeps so that it need not read all its entries. An owning
// list indexes the names of its ports; a list that owns nothing counts the
// entries of each port.
struct PortListIndex final : NameIndexedList {
    explicit PortListIndex(const PortEntries& listEntries) : entries(listEntries) {}

    std::size_t entryCount() const override { return entries.size(); }
    Namable& entryAt(std::size_t position) const override;
    std::uint32_t keyAt(std::size_t) const override { return 0; }
    bool precedes(const Namable& entry, std::uint32_t, const Namable& other, std::uint32_t) const override;

    const PortEntries& entries;
    // Of an owning list: made as NameIndex.h describes and kept current while
    // the list is one of its owner's own and every entry names the owner.
    std::optional<NameIndex> names;
    // Of an owning list without names: an edit they could not follow made them
    // go; a lookup makes them again once the entries allow it (checked again
    // after each structural edit).
    std::uint64_t triedAt = 0;
    EntryCounts counted; // of a list without parent
};

struct PortList::Impl {
    PortEntries entries;
    PortNotification* parent = nullptr;
    PortIOType ioType = kPortInput;
    // Goes up with every change of `entries`, so that a bulk edit can tell that
    // an owner hook it asked in between has changed the list.
    std::uint32_t revision = 0;
    // Of a long list only; which kind depends on the parent, and goes with it.
    std::unique_ptr<PortListIndex> index;

    ~Impl() { dropIndex(); }

    /// The name index of an owning list, or null.
    NameIndex* names() const { return index && parent && index->names ? &*index->names : nullptr; }
    /// The entry counts of a list without parent while they are up to date, or null.
    EntryCounts* counts() const { return index && !parent && index->counted.current ? &index->counted : nullptr; }
    /// After any edit of `entries`: a new revision, and one more structural edit.
    void touch()
    {
        ++revision;
        StructureEdits::count();
    }
    /// After an edit of `entries` that did not keep the entry counts.
    void forgetCounts()
    {
        if (index)
            index->counted.current = false;
    }
    /// For a lookup: the entry counts of a long list without parent, or the
    /// names of an owning list whose index had to go.
    void ensureIndex();
    /// Makes the index go; `suspend` when the list stays long and its names
    /// are to be made only by a later lookup.
    void dropIndex(bool suspend = false);
    /// An owning list that has become long gets its names, unless they went.
    void indexIfLong();
    /// Whether the names can hear of the renames of `port`: it names the
    /// list's owner and shows its stored name.
    bool indexable(const Port& port) const;
    /// After an entry of `port` was appended: a new revision, the index kept up to date.
    void noteAdded(Port& port);
    /// After an entry of `port` left from `position`: a new revision, the index kept up to date.
    void noteRemoved(Port& port, std::size_t position);
    /// True when the list is known, without reading it, to hold no entry of `port`.
    bool holdsNone(const Port& port) const;
    /// The position of the first entry of `port`, or entries.size().
    std::size_t find(const Port& port) const;
};

// The entries of any list, read or edited without taking a handle to any of them.
struct PortListAccess {
    static const PortEntries& entries(const PortList& list) { return list.m_impl->entries; }
    // Only for connection lists, which hold no references and no name index;
    // call changed() after editing, which also marks the list's entry counts out of date.
    static PortEntries& connectionEntries(PortList& list) { return list.m_impl->entries; }
    static std::uint32_t revision(const PortList& list) { return list.m_impl->revision; }
    static void changed(PortList& list)
    {
        list.m_impl->touch();
        list.m_impl->forgetCounts();
    }
    /// Erases the entry at `position` of a connection list, as an edit that
    /// keeps what the list counts.
    static void eraseConnectionEntry(PortList& list, std::size_t position);

    /// What takeOut did: whether every entry was agreed, and how many went.
    struct Taken {
        bool agreed = true;
        std::size_t erased = 0;
    };
    /// Takes every entry of `port` out of `list`, asking its owner before each
    /// as PortList::remove does, but leaves the port connected: the caller
    /// settles it (settleRemoved) once the whole edit is agreed. If `erasedAt`
    /// is given, the position of each erased entry, when it went, is appended.
    static Taken takeOut(PortList& list, const AddRefWrapper<Port>& port, ErasedPositions* erasedAt);
    /// PortList::remove, noting in `erasedAt` (if given) where each entry stood.
    static bool removeEntries(PortList& list, const AddRefWrapper<Port>& port, ErasedPositions* erasedAt);
    /// Undoes takeOut: puts `port` back at `erasedAt`, asking nobody.
    static void putBack(PortList& list, Port& port, const ErasedPositions& erasedAt);
};

/// `port`, taken out of `list`, leaves the network with its connections unless
/// `list` lists it again; it keeps naming the list's owner until the owner goes.
void settleRemoved(const PortList& list, const AddRefWrapper<Port>& port);

} // namespace Quorl

#endif
