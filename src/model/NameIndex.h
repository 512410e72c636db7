// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NAMEINDEX_H
#define QUORL_NAMEINDEX_H

#include "foundation/NameObservation.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Quorl {

class Namable;

/// Lists at least this long index their names: reading a shorter list costs
/// less than keeping an index of it.
constexpr std::size_t kNameIndexedSize = 16;

/// The list an index belongs to, as the index reads it when an edit has changed
/// which entry of a name comes first.
class NameIndexedList {
public:
    virtual std::size_t entryCount() const = 0;
    virtual Namable& entryAt(std::size_t position) const = 0;
    /// The position of the first entry of `entry`, which the list holds.
    virtual std::size_t positionOf(const Namable& entry) const = 0;

protected:
    ~NameIndexedList() = default;
};

/// Maps each name of a large list to the first entry that has it, so that a
/// lookup by name costs the same at any size. The list tells it of every entry
/// that joins, leaves or moves, and the entries tell it of their renames.
///
/// An object can be observed by one list at a time. An entry that another list
/// already observes, or whose class overrides getName, cannot be indexed here:
/// while the list holds such an entry, the index is incomplete and the list
/// reads itself instead. Only edits among namesakes (the first of several
/// removed or renamed, namesakes reordered) make the index read the list.
class NameIndex final : public NameObserver {
public:
    explicit NameIndex(const NameIndexedList& list);
    ~NameIndex();
    NameIndex(const NameIndex&) = delete;
    NameIndex& operator=(const NameIndex&) = delete;

    /// Makes room for `count` names at once, so that indexing a long list
    /// grows no table step by step.
    void reserve(std::size_t count);
    /// One more entry of `entry`, appended to the end of the list. A newly
    /// observed entry takes `key` as its link's key.
    void added(Namable& entry, std::uint32_t key = 0);
    /// One entry of `entry` left the list from `position`.
    void removed(Namable& entry, std::size_t position);
    /// An entry of `entry` moved to another position of the list.
    void moved(Namable& entry);
    /// Stops observing `entry`, which the list still holds; used when the whole
    /// index goes, one call per entry.
    void forget(Namable& entry);

    /// True when every entry of the list is indexed, so that find may be used.
    bool complete() const { return m_unindexed == 0; }
    /// True when this index observes `entry`, whose link then counts its entries here.
    bool observes(const Namable& entry) const
    {
        const NameObserverLink* link = NameObservation::find(entry);
        return link && link->observer == this;
    }
    /// The first entry named `name`, or null. Only valid while complete().
    Namable* find(std::string_view name);

    void nameChanging(Namable& object) override;
    void nameChanged(Namable& object) override;

private:
    // One name: its first entry in the list and how many entries have it.
    struct Slot {
        Namable* first = nullptr;
        std::uint32_t hash = 0;
        std::uint32_t count = 0;
    };

    // The slot of `name`, or the empty slot where it would go.
    std::size_t probe(std::string_view name, std::uint32_t hash) const;
    // `count` entries of `entry` now have its current name.
    void addNamed(Namable& entry, std::uint32_t count);
    // `count` entries of `entry`, none of them before `position`, no longer have
    // its current name; `skipped`, if not null, is an entry to pass over when
    // looking for the next namesake.
    void removeNamed(Namable& entry, std::uint32_t count, std::size_t position, const Namable* skipped);
    // For removeNamed: the position is to be read from the list, if it is needed.
    static constexpr std::size_t kPositionUnread = static_cast<std::size_t>(-1);
    // The first indexed entry at `from` or later named `name` other than `skipped`.
    Namable* scanFirstNamed(std::string_view name, std::size_t from, const Namable* skipped) const;
    void erase(std::size_t slot);
    void grow();

    const NameIndexedList& m_list;
    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
    std::size_t m_unindexed = 0;
};

} // namespace Quorl

#endif
