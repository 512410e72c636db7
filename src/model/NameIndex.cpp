// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "model/NameIndex.h"

#include <quorl/Namable.h>

#include <functional>

namespace Quorl {

namespace {

std::uint32_t hashOf(std::string_view name)
{
    return static_cast<std::uint32_t>(std::hash<std::string_view>()(name));
}

std::string_view nameOf(const Namable& entry)
{
    return NameObservation::storedName(entry);
}

// An entry can be indexed by its stored name only when that is the name it shows.
bool showsStoredName(const Namable& entry)
{
    return entry.getName() == NameObservation::storedName(entry);
}

} // namespace

NameIndex::NameIndex(const NameIndexedList& list) : m_list(list), m_slots(16) {}

NameIndex::~NameIndex() = default;

void NameIndex::reserve(std::size_t count)
{
    NameObservation::reserve(count);
    while (m_slots.size() < 2 * (m_used + count))
        grow();
}

void NameIndex::added(Namable& entry, std::uint32_t key)
{
    NameObserverLink* link = NameObservation::find(entry);
    if (link && link->observer == this) {
        ++link->count;
    } else if (!link && showsStoredName(entry)) {
        NameObservation::attach(entry) = {this, 1, key};
    } else {
        ++m_unindexed;
        return;
    }
    addNamed(entry, 1);
}

void NameIndex::removed(Namable& entry, std::size_t position)
{
    NameObserverLink* link = NameObservation::find(entry);
    if (!link || link->observer != this) {
        --m_unindexed;
        return;
    }
    removeNamed(entry, 1, position, nullptr);
    if (--link->count == 0)
        NameObservation::detach(entry);
}

void NameIndex::moved(Namable& entry)
{
    if (!observes(entry))
        return;
    Slot& slot = m_slots[probe(nameOf(entry), hashOf(nameOf(entry)))];
    // Only namesakes can change which of them comes first.
    if (slot.count > 1)
        slot.first = scanFirstNamed(nameOf(entry), 0, nullptr);
}

void NameIndex::forget(Namable& entry)
{
    if (observes(entry))
        NameObservation::detach(entry);
}

Namable* NameIndex::find(std::string_view name)
{
    return m_slots[probe(name, hashOf(name))].first;
}

void NameIndex::nameChanging(Namable& object)
{
    const NameObserverLink& link = *NameObservation::find(object);
    // All entries of the object leave its name; the next namesake comes after
    // the first of them, whose position is read only if there is a namesake.
    removeNamed(object, link.count, kPositionUnread, &object);
}

void NameIndex::nameChanged(Namable& object)
{
    const NameObserverLink& link = *NameObservation::find(object);
    addNamed(object, link.count);
    Slot& slot = m_slots[probe(nameOf(object), hashOf(nameOf(object)))];
    // The renamed entry may stand before the namesakes it joined.
    if (slot.first != &object && m_list.positionOf(object) < m_list.positionOf(*slot.first))
        slot.first = &object;
}

std::size_t NameIndex::probe(std::string_view name, std::uint32_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t index = hash & mask;; index = (index + 1) & mask) {
        const Slot& slot = m_slots[index];
        if (!slot.first || (slot.hash == hash && nameOf(*slot.first) == name))
            return index;
    }
}

void NameIndex::addNamed(Namable& entry, std::uint32_t count)
{
    const std::uint32_t hash = hashOf(nameOf(entry));
    Slot& slot = m_slots[probe(nameOf(entry), hash)];
    if (slot.first) {
        slot.count += count;
        return;
    }
    slot = {&entry, hash, count};
    if (++m_used * 2 > m_slots.size())
        grow();
}

void NameIndex::removeNamed(Namable& entry, std::uint32_t count, std::size_t position, const Namable* skipped)
{
    const std::size_t index = probe(nameOf(entry), hashOf(nameOf(entry)));
    Slot& slot = m_slots[index];
    slot.count -= count;
    if (slot.count == 0)
        erase(index);
    else if (slot.first == &entry)
        slot.first = scanFirstNamed(nameOf(entry), position == kPositionUnread ? m_list.positionOf(entry) : position,
                                    skipped);
}

Namable* NameIndex::scanFirstNamed(std::string_view name, std::size_t from, const Namable* skipped) const
{
    for (std::size_t position = from; position < m_list.entryCount(); ++position) {
        Namable& entry = m_list.entryAt(position);
        if (&entry != skipped && observes(entry) && nameOf(entry) == name)
            return &entry;
    }
    return nullptr;
}

// Linear probing without markers: the entries after the gap that would be
// looked for before it move back into it.
void NameIndex::erase(std::size_t slot)
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t gap = slot;
    for (std::size_t index = (slot + 1) & mask; m_slots[index].first; index = (index + 1) & mask) {
        const std::size_t home = m_slots[index].hash & mask;
        // The entry may fill the gap if its home is not in (gap, index].
        const bool homeAfterGap = gap <= index ? (gap < home && home <= index) : (gap < home || home <= index);
        if (!homeAfterGap) {
            m_slots[gap] = m_slots[index];
            gap = index;
        }
    }
    m_slots[gap] = Slot();
    --m_used;
}

void NameIndex::grow()
{
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (!slot.first)
            continue;
        std::size_t index = slot.hash & mask;
        while (m_slots[index].first)
            index = (index + 1) & mask;
        m_slots[index] = slot;
    }
}

} // namespace Quorl
