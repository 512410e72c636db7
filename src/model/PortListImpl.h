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

/// What kind of owner a port's parent is. A port notes it when its parent is
/// set, so that a connection need not look at the parent's class.
enum class OwnerKind : std::uint8_t {
    kNone,     ///< no parent
    kNode,     ///< a node (its inputs and outputs)
    kCompound, ///< a compound (its inner ports)
    kOther,    ///< a host's own kind of owner
};

/// The kind of `owner`, found from its class: two casts. Nodes and compounds
/// that give their own lists a parent know their kind and pass it instead.
OwnerKind ownerKindOf(PortNotification* owner);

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
    // Goes up with every change of `entries` (modulo 2^29), so that a bulk edit
    // can tell that an owner hook it asked in between has changed the list.
    std::uint32_t revision : 29;
    // The kind of `parent`, which the list's ports take from it.
    std::uint32_t parentKind : 2;
    // Set while the list has an index, which only long lists have: the indexes
    // stand in one table of the process beside the records, so that the many
    // short lists carry no pointer for them.
    std::uint32_t indexed : 1;

    Impl() : revision(0), parentKind(static_cast<std::uint32_t>(OwnerKind::kNone)), indexed(0) {}
    ~Impl() { dropIndex(); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    /// The index of a long list, or null; which kind depends on the parent, and goes with it.
    PortListIndex* index() const { return indexed ? indexOf(*this) : nullptr; }

    void setParent(PortNotification* owner, OwnerKind kind)
    {
        parent = owner;
        parentKind = static_cast<std::uint32_t>(kind);
    }
    OwnerKind kindOfParent() const { return static_cast<OwnerKind>(parentKind); }

    /// The name index of an owning list, or null.
    NameIndex* names() const
    {
        PortListIndex* found = parent ? index() : nullptr;
        return found && found->names ? &*found->names : nullptr;
    }
    /// The entry counts of a list without parent while they are up to date, or null.
    EntryCounts* counts() const
    {
        PortListIndex* found = parent ? nullptr : index();
        return found && found->counted.current ? &found->counted : nullptr;
    }
    /// After any edit of `entries`: a new revision, and one more structural edit.
    void touch()
    {
        ++revision;
        StructureEdits::count();
    }
    /// After an edit of `entries` that did not keep the entry counts.
    void forgetCounts()
    {
        if (PortListIndex* found = index())
            found->counted.current = false;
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

private:
    static PortListIndex* indexOf(const Impl& record);
    /// The index, made if the list has none.
    PortListIndex& madeIndex();
};

// The entries of any list, read or edited without taking a handle to any of them.
struct PortListAccess {
    /// A list's record. A port's connection list is a record that the port
    /// holds without a PortList around it until one is asked for (see
    /// PortAccess::connections); the functions on records serve those lists.
    using Record = PortList::Impl;
    static Record& recordOf(const PortList& list) { return *list.m_impl; }
    /// A new PortList around `record`, which it takes over.
    static AddRefWrapper<PortList> wrap(Record& record);

    static const PortEntries& entries(const PortList& list) { return list.m_impl->entries; }
    /// PortList::setParent, for an owner that knows its kind.
    static void setOwner(PortList& list, PortNotification* owner, OwnerKind kind);

    // Only for connection lists, which hold no references and no name index;
    // call changed() after editing the entries, which also marks the list's
    // entry counts out of date.
    static void changed(Record& record)
    {
        record.touch();
        record.forgetCounts();
    }
    /// Appends `peer` to a connection list.
    static void appendConnection(Record& record, Port& peer)
    {
        record.entries.push_back(&peer);
        record.noteAdded(peer);
    }
    /// Erases the entry at `position` of a connection list, as an edit that
    /// keeps what the list counts.
    static void eraseConnectionEntry(Record& record, std::size_t position);
    /// Takes every entry of `peer` out of a connection list (none: `record`
    /// is null), noting in `erasedAt` (if given) where each stood. Without
    /// any it prints the list's message and returns false.
    static bool removeConnections(Record* record, const AddRefWrapper<Port>& peer, ErasedPositions* erasedAt);
    /// Erases every entry of `port`; nothing is asked, no reference changes.
    /// `list` is the record's PortList, which only an owning list needs.
    static void eraseEvery(Record& record, PortList* list, Port* port);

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
    /// takeOut on a record; `list`, the record's PortList, is asked about and
    /// may be null only for a record without parent.
    static Taken takeOut(Record& record, PortList* list, const AddRefWrapper<Port>& port, ErasedPositions* erasedAt);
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
