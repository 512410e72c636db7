// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NAMEINDEX_H
#define QUORL_NAMEINDEX_H

#include "foundation/NameObservation.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quorl {

class Namable;

/// Lists at least this long index their names: reading a shorter list costs
/// less than keeping an index of it. Such a list makes its index at its first
/// lookup (or identity search) and keeps it current from then on.
constexpr std::size_t kNameIndexedSize = 16;
/// Lists at least this long make their index as they reach this size, so that
/// no lookup waits for it: making it at a first lookup would cost a thousand
/// lookups and more. Shorter lists make it at their first lookup, which costs
/// a few milliseconds at most, and so ask no memory for an index no lookup uses.
constexpr std::size_t kNameIndexKeptSize = std::size_t(1) << 15;

/// The list an index belongs to, as the index reads it when an edit has changed
/// which entry of a name comes first.
class NameIndexedList {
public:
    virtual std::size_t entryCount() const = 0;
    virtual Namable& entryAt(std::size_t position) const = 0;
    /// The key the list gave the entry at `position` (see NameIndex::added).
    virtual std::uint32_t keyAt(std::size_t position) const = 0;
    /// Whether the first entry of `entry`, whose key is `key`, stands before
    /// the first entry of `other`, whose key is `otherKey`; both are listed.
    virtual bool precedes(const Namable& entry, std::uint32_t key, const Namable& other,
                          std::uint32_t otherKey) const = 0;

protected:
    ~NameIndexedList() = default;
};

/// Maps each name of a large list to the first entry that has it, with the key
/// the list gave that entry, so that a lookup by name costs the same at any
/// size. The list keeps it current once it is made: it tells the index of
/// every entry that joins, leaves or moves, and renames of the entries reach
/// it through NameRouting. It covers every entry of its list or
/// the list has none (an entry that the list cannot have told of its renames
/// makes the list drop it).
///
/// One slot per name: the first entry, a hash of the name (so that a probe
/// rarely reads an entry) and whether namesakes may follow. Only edits among
/// namesakes (the first of several removed or renamed, namesakes reordered)
/// make the index read the list. Nothing is kept per entry: the entries are
/// only marked as indexed (NameObservation), for their renames to be told.
class NameIndex final : public NameObserver {
public:
    /// An index of the first `count` entries of `list`, in order.
    NameIndex(const NameIndexedList& list, std::size_t count);
    ~NameIndex();
    NameIndex(const NameIndex&) = delete;
    NameIndex& operator=(const NameIndex&) = delete;

    /// One more entry of `entry`, appended to the end of the list, with `key`.
    void added(Namable& entry, std::uint32_t key);
    /// One entry of `entry` left the list from `position`.
    void removed(Namable& entry, std::size_t position);
    /// An entry of `entry` moved to another position of the list.
    void moved(Namable& entry);
    /// The list gave its entries new keys, in the same order: `newKeyOf` maps
    /// each old key of a first entry to its new one.
    template <class NewKeyOf>
    void rekey(const NewKeyOf& newKeyOf)
    {
        settle();
        for (Slot& slot : m_slots) {
            if (slot.first)
                slot.key = newKeyOf(slot.key);
        }
    }

    /// The first entry named `name`, or null.
    Namable* find(std::string_view name);
    /// What the index knows of where `entry` stands.
    enum class Place { kFirstOfItsName, kNotListed, kUnknown };
    /// Whether `entry` is the first of its name (its key then in `key`), is
    /// certainly not listed, or may be a later namesake (the list must read).
    Place placeOf(const Namable& entry, std::uint32_t& key);
    /// For checkNetwork: a name for which the index does not say what reading
    /// the list says (its first entry and that entry's key, whether namesakes
    /// follow), or that an entry is not marked; empty when it agrees.
    std::string fault();

    void nameChanging(Namable& object) override;
    void nameChanged(Namable& object) override;

private:
    struct Slot {
        Namable* first = nullptr;
        std::uint32_t hash : 31;
        std::uint32_t namesakes : 1; // other entries may have the name
        std::uint32_t key = 0;       // the list's key of the first entry
        Slot() : hash(0), namesakes(0) {}
    };

    static std::uint32_t hashOf(std::string_view name);
    // Puts the entries added since the last time in the table.
    void settle();
    // The slot of `name`, or the empty slot where it would go.
    std::size_t probe(std::string_view name, std::uint32_t hash) const;
    // An entry of `entry`, with `key`, now has its current name, whose hash is
    // `hash`; `last` when it is known to stand after every other entry of that name.
    void addNamed(Namable& entry, std::uint32_t key, bool last, std::uint32_t hash);
    // The slot of `entry`'s name has lost `entry` as its first entry: the next
    // entry of the name at `from` or later, other than `skipped`, takes its
    // place, or the slot goes.
    void replaceFirst(std::size_t slot, std::size_t from, const Namable* skipped);
    // The position of the first entry of `entry`, or entryCount(), by reading.
    std::size_t scanFor(const Namable& entry) const;
    void erase(std::size_t slot);
    void grow();

    const NameIndexedList& m_list;
    std::vector<Slot> m_slots;
    // The entries added last, not yet in a table larger than the processor's
    // caches. They go in a few dozen at a time, their slots fetched together,
    // so that an add does not wait for memory each time; everything else the
    // index does puts them in first.
    struct Added {
        Namable* entry;
        std::uint32_t key;
    };
    static constexpr std::size_t kBatch = 32;
    static constexpr std::size_t kBatchedSlots = std::size_t(1) << 16;
    std::vector<Added> m_added;
    std::size_t m_used = 0;
    // Between nameChanging and nameChanged: the renamed entry, if listed, and
    // the key of its first entry.
    const Namable* m_renamed = nullptr;
    std::uint32_t m_renamedKey = 0;
    bool m_renamedNamesakes = false;
};

} // namespace Quorl

#endif
