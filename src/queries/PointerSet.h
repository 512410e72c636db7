// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_QUERIES_POINTERSET_H
#define QUORL_QUERIES_POINTERSET_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quorl {

/// A set of non-null pointers in one open-addressed table. A walk over a large
/// network inserts one entry per port it reaches; keeping them in one array
/// instead of a node per entry saves an allocation and a cache miss each.
class PointerSet {
public:
    /// Adds `pointer` (not null); false if it was there already.
    bool insert(const void* pointer)
    {
        if (2 * (m_size + 1) > m_slots.size())
            grow();
        if (!place(m_slots, pointer))
            return false;
        ++m_size;
        return true;
    }

    bool contains(const void* pointer) const
    {
        if (m_slots.empty())
            return false;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = hash(pointer) & mask;; slot = (slot + 1) & mask) {
            if (m_slots[slot] == pointer)
                return true;
            if (!m_slots[slot])
                return false;
        }
    }

    std::size_t size() const { return m_size; }

private:
    static std::size_t hash(const void* pointer)
    {
        // Fibonacci hashing spreads the aligned addresses over the table.
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer));
        return static_cast<std::size_t>((bits >> 3) * 0x9E3779B97F4A7C15ull >> 16);
    }

    // Puts `pointer` in the first free slot of its probe sequence; false if it is there.
    static bool place(std::vector<const void*>& slots, const void* pointer)
    {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t slot = hash(pointer) & mask;; slot = (slot + 1) & mask) {
            if (slots[slot] == pointer)
                return false;
            if (!slots[slot]) {
                slots[slot] = pointer;
                return true;
            }
        }
    }

    void grow()
    {
        std::vector<const void*> larger(m_slots.empty() ? 16 : 2 * m_slots.size(), nullptr);
        for (const void* pointer : m_slots) {
            if (pointer)
                place(larger, pointer);
        }
        m_slots.swap(larger);
    }

    std::vector<const void*> m_slots; ///< size a power of two, at most half full
    std::size_t m_size = 0;
};

} // namespace Quorl

#endif
