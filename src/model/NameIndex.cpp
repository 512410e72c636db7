// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "model/NameIndex.h"
#include "model/NameRouting.h"

#include <quorl/Namable.h>

#include <cstring>
#include <unordered_map>

namespace Quorl {

namespace {

// Finds the first entry of a list that bears a given name, through a hash table with linear
// probing. A slot stands for one name, not one entry: it holds the first bearer, its key, the
// name's hash and a flag for namesakes. The names themselves are read from the entries, so a
// rename takes two calls: nameChanging() while the old name still stands, then nameChanged() under
// the new one. Additions to a large table wait in a batch, which lookups, removals and renames
// settle first. When a first bearer leaves, the list is scanned for the next.
std::string_view nameOf(const Namable& entry)
{
    return NameObservation::storedName(entry);
}

constexpr std::uint32_t kHashBits = 0x7fffffffu;

// The table is grown past four fifths full: a probe then reads a few slots,
// and the slots cost 20 to 40 bytes per name.
bool tooFull(std::size_t used, std::size_t slots)
{
    // With 64 slots, 51 names pass (255 against 256) and 52 are too many (260).
    return used * 5 > slots * 4;
}

} // namespace

NameIndex::NameIndex(const NameIndexedList& list, std::size_t count) : m_list(list)
{
    NameObservation::setRouter(&nameRouting());
    std::size_t slots = 2 * kNameIndexedSize;
    // Sized for all entries at once, so the table does not grow while it is filled.
    while (tooFull(count, slots))
        slots *= 2;
    m_slots.resize(slots);
    for (std::size_t position = 0; position < count; ++position) {
        Namable& entry = list.entryAt(position);
        NameObservation::mark(entry, true);
        addNamed(entry, list.keyAt(position), true, hashOf(nameOf(entry)));
    }
}

NameIndex::~NameIndex() = default;

// Eight bytes at a time, mixed by multiplication: names are short, and an add
// to a long list hashes one.
std::uint32_t NameIndex::hashOf(std::string_view name)
{
    constexpr std::uint64_t kMultiplier = 0xff51afd7ed558ccdull;
    // The length is part of the seed, so a short name and the same name followed by zero bytes
    // start from different values, although the tail below is padded with zeros.
    std::uint64_t hash = 0x9e3779b97f4a7c15ull ^ name.size();
    const char* bytes = name.data();
    std::size_t left = name.size();
    for (; left >= 8; bytes += 8, left -= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, 8);
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 32;
    }
    if (left > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, left);
        hash = (hash ^ word) * kMultiplier;
    }
    hash ^= hash >> 29;
    hash *= 0xc4ceb9fe1a85ec53ull;
    hash ^= hash >> 32;
    // Cut to 31 bits, the form in which slots keep hashes and probe() compares them.
    return static_cast<std::uint32_t>(hash) & kHashBits;
}

void NameIndex::added(Namable& entry, std::uint32_t key)
{
    // Each listed entry has to carry the mark; fault() reports one that does not.
    NameObservation::mark(entry, true);
    if (m_slots.size() < kBatchedSlots) {
        addNamed(entry, key, true, hashOf(nameOf(entry)));
        return;
    }
    // Only the entry and its key wait here; the name is hashed when the batch is settled, so it
    // must not change before that.
    m_added.push_back({&entry, key});
    if (m_added.size() == kBatch)
        settle();
}

void NameIndex::settle()
{
    if (m_added.empty())
        return;
    // Large enough because added() settles as soon as the batch reaches kBatch.
    std::uint32_t hashes[kBatch];
    for (std::size_t i = 0; i < m_added.size(); ++i) {
        hashes[i] = hashOf(nameOf(*m_added[i].entry));
#if defined(__GNUC__)
        // Asks for all the slots before the first is used, so that the memory reads overlap. It is
        // only a hint: if the table grows in the loop below, the results are the same.
        __builtin_prefetch(&m_slots[hashes[i] & (m_slots.size() - 1)], 1);
#endif
    }
    for (std::size_t i = 0; i < m_added.size(); ++i)
        addNamed(*m_added[i].entry, m_added[i].key, true, hashes[i]);
    m_added.clear();
}

// Called with the entry already out of the list and `position` the place it left. As it was the
// first of its name, the next bearer can only stand at that place or after it. The entry must
// still be alive, since its name is read here.
void NameIndex::removed(Namable& entry, std::size_t position)
{
    settle();
    const std::size_t index = probe(nameOf(entry), hashOf(nameOf(entry)));
    Slot& slot = m_slots[index];
    // A later namesake leaves: the first stays.
    if (slot.first != &entry)
        return;
    if (slot.namesakes) {
        replaceFirst(index, position, nullptr);
        return;
    }
    // The only entry of its name, so the only entry of the object.
    erase(index);
    NameObservation::mark(entry, false);
}

// Expects the list to be in its new order already and takes the first bearer of the name from
// there, at the cost of a scan.
void NameIndex::moved(Namable& entry)
{
    settle();
    Slot& slot = m_slots[probe(nameOf(entry), hashOf(nameOf(entry)))];
    // Only namesakes can change which of them comes first.
    if (!slot.namesakes)
        return;
    for (std::size_t position = 0; position < m_list.entryCount(); ++position) {
        Namable& candidate = m_list.entryAt(position);
        if (nameOf(candidate) == nameOf(entry)) {
            slot.first = &candidate;
            slot.key = m_list.keyAt(position);
            return;
        }
    }
}

Namable* NameIndex::find(std::string_view name)
{
    settle();
    // The probe ends at an empty slot for an unknown name, which gives null.
    return m_slots[probe(name, hashOf(name))].first;
}

NameIndex::Place NameIndex::placeOf(const Namable& entry, std::uint32_t& key)
{
    settle();
    const Slot& slot = m_slots[probe(nameOf(entry), hashOf(nameOf(entry)))];
    if (slot.first == &entry) {
        key = slot.key;
        return Place::kFirstOfItsName;
    }
    // Another entry comes first under this name. If namesakes are flagged, this one may stand
    // further down, which only a scan of the list could tell; `key` is left alone.
    return slot.first && slot.namesakes ? Place::kUnknown : Place::kNotListed;
}

// Rebuilds the names from the list and compares them with the slots; an empty string means that
// they agree.
std::string NameIndex::fault()
{
    settle();
    struct Named {
        std::size_t first;
        std::size_t count;
    };
    std::unordered_map<std::string_view, Named> names;
    for (std::size_t position = 0; position < m_list.entryCount(); ++position) {
        Namable& entry = m_list.entryAt(position);
        if (!NameObservation::marked(entry))
            return "an unmarked entry named \"" + std::string(nameOf(entry)) + "\"";
        ++names.try_emplace(nameOf(entry), Named{position, 0}).first->second.count;
    }
    for (const auto& [name, named] : names) {
        const Slot& slot = m_slots[probe(name, hashOf(name))];
        // The flag is checked one way only: it may stay set after the last namesake has gone, but
        // must not be missing while there is one.
        if (slot.first != &m_list.entryAt(named.first) || slot.key != m_list.keyAt(named.first) ||
            (named.count > 1 && !slot.namesakes))
            return "the name \"" + std::string(name) + "\"";
    }
    // Every name of the list was found above, so a differing count means slots left over from
    // other names.
    if (names.size() != m_used)
        return "names the list does not have";
    return "";
}

void NameIndex::nameChanging(Namable& object)
{
    settle();
    // Cleared so that nameChanged() ignores an object this list turns out not to hold.
    m_renamed = nullptr;
    const std::size_t index = probe(nameOf(object), hashOf(nameOf(object)));
    Slot& slot = m_slots[index];
    if (!slot.first)
        return;
    if (slot.first == &object) {
        m_renamed = &object;
        m_renamedKey = slot.key;
        // The object's other entries, if any, are namesakes of this one.
        m_renamedNamesakes = slot.namesakes;
        if (slot.namesakes)
            replaceFirst(index, 0, &object);
        else
            erase(index);
        return;
    }
    if (!slot.namesakes)
        return;
    // A later namesake, if the list holds the object at all.
    const std::size_t position = scanFor(object);
    // Some other object bears the same name; this one is not in the list.
    if (position == m_list.entryCount())
        return;
    m_renamed = &object;
    m_renamedKey = m_list.keyAt(position);
    // The object may be listed more than once, and its entries will be namesakes under the new
    // name too.
    m_renamedNamesakes = true;
}

void NameIndex::nameChanged(Namable& object)
{
    if (m_renamed != &object)
        return;
    m_renamed = nullptr;
    // Not added as the last entry: its place in the list is unchanged, so it may come before a
    // bearer of the new name and take over the slot.
    addNamed(object, m_renamedKey, false, hashOf(nameOf(object)));
    if (m_renamedNamesakes)
        m_slots[probe(nameOf(object), hashOf(nameOf(object)))].namesakes = 1;
}

// Returns the slot of the name, or the empty slot where it would go. The mask needs a slot count
// that is a power of two, and the loop ends only because tooFull() keeps some slots empty.
std::size_t NameIndex::probe(std::string_view name, std::uint32_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t index = hash & mask;; index = (index + 1) & mask) {
        const Slot& slot = m_slots[index];
        if (!slot.first || (slot.hash == hash && nameOf(*slot.first) == name))
            return index;
    }
}

void NameIndex::addNamed(Namable& entry, std::uint32_t key, bool last, std::uint32_t hash)
{
    Slot& slot = m_slots[probe(nameOf(entry), hash)];
    if (slot.first) {
        slot.namesakes = 1;
        // An entry added at the end cannot come before the present first, so the comparison is
        // spared.
        if (!last && m_list.precedes(entry, key, *slot.first, slot.key)) {
            slot.first = &entry;
            slot.key = key;
        }
        return;
    }
    slot.first = &entry;
    slot.hash = hash;
    slot.namesakes = 0;
    slot.key = key;
    // Growing replaces the slots, so `slot` must not be used after this.
    if (tooFull(++m_used, m_slots.size()))
        grow();
}

void NameIndex::replaceFirst(std::size_t index, std::size_t from, const Namable* skipped)
{
    Slot& slot = m_slots[index];
    // Still read from the leaving entry after slot.first has moved on, so that entry must outlive
    // the scan.
    const std::string_view name = nameOf(*slot.first);
    Namable* next = nullptr;
    for (std::size_t position = from; position < m_list.entryCount(); ++position) {
        Namable& candidate = m_list.entryAt(position);
        if (&candidate == skipped || nameOf(candidate) != name)
            continue;
        if (next) {
            // Read on only to learn whether namesakes stay.
            slot.namesakes = 1;
            return;
        }
        next = &candidate;
        slot.first = next;
        slot.key = m_list.keyAt(position);
        slot.namesakes = 0;
    }
    // No other bearer was found, so the name leaves the table.
    if (!next)
        erase(index);
}

std::size_t NameIndex::scanFor(const Namable& entry) const
{
    std::size_t position = 0;
    while (position < m_list.entryCount() && &m_list.entryAt(position) != &entry)
        ++position;
    return position;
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
    // Clears the last gap, which ends the run; probes for the entries moved above stop before it.
    m_slots[gap] = Slot();
    --m_used;
}

// Moves the slots without reading any entry: each keeps its name's hash.
void NameIndex::grow()
{
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (!slot.first)
            continue;
        std::size_t index = slot.hash & mask;
        // The names in the table all differ, so the first empty slot will do and nothing is
        // compared.
        while (m_slots[index].first)
            index = (index + 1) & mask;
        m_slots[index] = slot;
    }
}

} // namespace Quorl
