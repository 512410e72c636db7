// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMAT_POSITIONINDEX_H
#define QUORL_FORMAT_POSITIONINDEX_H

#include <cstddef>
#include <utility>
#include <vector>

namespace Quorl {

/// Finds where a key stands in a list the caller keeps and only appends to:
/// a flat table with open addressing whose slots hold positions in the list,
/// 4 bytes each, and compare the list's own entries. Indexing millions of
/// entries then costs 8 to 16 bytes each, where a table of keys and values
/// costs 32 to 64. `Hash` gives a well-spread 64-bit value of a key. The
/// table doubles when it is half full, so a reserve is only a hint.
template <typename Key, typename Hash>
class PositionIndex {
public:
    explicit PositionIndex(const std::vector<Key>& list) : m_list(list) { reserve(0); }

    /// Empties the index and makes room for `count` entries.
    void reserve(std::size_t count)
    {
        std::size_t size = 16;
        while (size < 2 * count)
            size *= 2;
        m_slots.assign(size, -1);
        m_used = 0;
    }

    /// Indexes the list's entry at `position` unless an entry equal to it is
    /// indexed already; returns the position indexed for it and whether this
    /// call indexed it.
    std::pair<int, bool> insert(int position)
    {
        if (2 * (m_used + 1) > m_slots.size())
            grow();
        const Key& key = m_list[static_cast<std::size_t>(position)];
        for (std::size_t at = slotOf(key);; at = next(at)) {
            if (m_slots[at] < 0) {
                m_slots[at] = position;
                ++m_used;
                return {position, true};
            }
            if (m_list[static_cast<std::size_t>(m_slots[at])] == key)
                return {m_slots[at], false};
        }
    }

    /// The position of `key` among the indexed entries, -1 when it is not there.
    int find(const Key& key) const
    {
        for (std::size_t at = slotOf(key);; at = next(at)) {
            const int position = m_slots[at];
            if (position < 0 || m_list[static_cast<std::size_t>(position)] == key)
                return position;
        }
    }

private:
    std::size_t slotOf(const Key& key) const { return Hash()(key) & (m_slots.size() - 1); }
    std::size_t next(std::size_t slot) const { return (slot + 1) & (m_slots.size() - 1); }

    void grow()
    {
        std::vector<int> old(2 * m_slots.size(), -1);
        old.swap(m_slots);
        for (const int position : old) {
            if (position < 0)
                continue;
            std::size_t at = slotOf(m_list[static_cast<std::size_t>(position)]);
            while (m_slots[at] >= 0)
                at = next(at);
            m_slots[at] = position;
        }
    }

    const std::vector<Key>& m_list;
    std::vector<int> m_slots; ///< positions in the list, -1 for a free slot
    std::size_t m_used = 0;
};

} // namespace Quorl

#endif
