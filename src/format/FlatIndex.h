// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMAT_FLATINDEX_H
#define QUORL_FORMAT_FLATINDEX_H

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Quorl {

/// A map from keys to positions in one flat table with open addressing: no
/// allocation per entry, so that indexing a network of a million nodes costs
/// one block, not a million. `Hash` gives a well-spread 64-bit value. The
/// table doubles when it is half full, so a reserve is only a hint.
template <typename Key, typename Hash>
class FlatIndex {
public:
    /// Room for `count` entries without growing.
    explicit FlatIndex(std::size_t count = 0) { reserve(count); }

    /// Empties the index and makes room for `count` entries.
    void reserve(std::size_t count)
    {
        std::size_t size = 16;
        while (size < 2 * count)
            size *= 2;
        m_slots.assign(size, Slot{Key(), -1});
        m_mask = size - 1;
        m_used = 0;
    }

    /// Stores `value` (0 or more) under `key` unless the key is there already;
    /// returns the value stored under it and whether this call stored it.
    std::pair<int, bool> insert(const Key& key, int value)
    {
        if (2 * (m_used + 1) > m_slots.size())
            grow();
        for (std::size_t at = Hash()(key) & m_mask;; at = (at + 1) & m_mask) {
            Slot& slot = m_slots[at];
            if (slot.value < 0) {
                slot = Slot{key, value};
                ++m_used;
                return {value, true};
            }
            if (slot.key == key)
                return {slot.value, false};
        }
    }

    /// The value stored under `key`, -1 when there is none.
    int find(const Key& key) const
    {
        for (std::size_t at = Hash()(key) & m_mask;; at = (at + 1) & m_mask) {
            const Slot& slot = m_slots[at];
            if (slot.value < 0 || slot.key == key)
                return slot.value;
        }
    }

private:
    struct Slot {
        Key key;
        int value;
    };

    void grow()
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.assign(2 * old.size(), Slot{Key(), -1});
        m_mask = m_slots.size() - 1;
        for (const Slot& slot : old) {
            if (slot.value < 0)
                continue;
            std::size_t at = Hash()(slot.key) & m_mask;
            while (m_slots[at].value >= 0)
                at = (at + 1) & m_mask;
            m_slots[at] = slot;
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_used = 0;
};

/// Spreads the bits of a 64-bit value (the finaliser of MurmurHash3).
inline std::uint64_t spreadBits(std::uint64_t value)
{
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdull;
    value ^= value >> 33;
    value *= 0xc4ceb9fe1a85ec53ull;
    return value ^ (value >> 33);
}

} // namespace Quorl

#endif
