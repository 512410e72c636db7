// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FOUNDATION_POINTERCOUNTS_H
#define QUORL_FOUNDATION_POINTERCOUNTS_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quorl {

/// How often each non-null pointer stands in a list, in one open-addressed
/// table: counting the entries of a long list costs one allocation, not one
/// per entry.
class PointerCounts {
public:
    /// Makes room for `count` pointers without growing again.
    void reserve(std::size_t count)
    {
        if (2 * count > m_slots.size())
            rehash(capacityFor(count));
    }

    /// Forgets every pointer and the room made for them, so that counting a
    /// list that has shrunk costs what it holds now.
    void clear()
    {
        m_slots = std::vector<Slot>();
        m_size = 0;
    }

    /// How often `pointer` was added and not yet subtracted.
    std::uint32_t count(const void* pointer) const
    {
        if (m_slots.empty())
            return 0;
        const Slot& slot = m_slots[find(pointer)];
        return slot.pointer ? slot.count : 0;
    }

    void add(const void* pointer)
    {
        reserve(m_size + 1);
        Slot& slot = m_slots[find(pointer)];
        if (!slot.pointer) {
            slot.pointer = pointer;
            ++m_size;
        }
        ++slot.count;
    }

    /// One less of `pointer`, which must be counted.
    void subtract(const void* pointer)
    {
        const std::size_t at = find(pointer);
        if (--m_slots[at].count == 0)
            erase(at);
    }

    /// Forgets `pointer` and returns how often it was counted.
    std::uint32_t take(const void* pointer)
    {
        if (m_slots.empty())
            return 0;
        const std::size_t at = find(pointer);
        const std::uint32_t count = m_slots[at].pointer ? m_slots[at].count : 0;
        if (count > 0)
            erase(at);
        return count;
    }

private:
    struct Slot {
        const void* pointer = nullptr;
        std::uint32_t count = 0;
    };

    static std::size_t capacityFor(std::size_t count)
    {
        std::size_t capacity = 16;
        while (capacity < 2 * count)
            capacity *= 2;
        return capacity;
    }

    std::size_t home(const void* pointer) const
    {
        // Multiplying by the golden-ratio constant mixes the low bits of the
        // address, which tell neighbouring records apart, into the middle bits
        // of the product that the table uses.
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer));
        return static_cast<std::size_t>((bits >> 3) * 0x9E3779B97F4A7C15ull >> 16) & (m_slots.size() - 1);
    }

    // The slot of `pointer`, or the empty slot where it would go.
    std::size_t find(const void* pointer) const
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t at = home(pointer);
        while (m_slots[at].pointer && m_slots[at].pointer != pointer)
            at = (at + 1) & mask;
        return at;
    }

    // Empties slot `at` and moves later entries of its run back, so that every
    // entry stays reachable from its home slot without markers of erased ones.
    void erase(std::size_t at)
    {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t next = (at + 1) & mask; m_slots[next].pointer; next = (next + 1) & mask) {
            const std::size_t wanted = home(m_slots[next].pointer);
            // The entry may move to `at` unless its home lies after `at`, up to `next`.
            const bool homeBetween = at <= next ? (at < wanted && wanted <= next) : (at < wanted || wanted <= next);
            if (!homeBetween) {
                m_slots[at] = m_slots[next];
                at = next;
            }
        }
        m_slots[at] = Slot();
        --m_size;
    }

    void rehash(std::size_t capacity)
    {
        std::vector<Slot> old(capacity);
        old.swap(m_slots);
        for (const Slot& slot : old) {
            if (slot.pointer)
                m_slots[find(slot.pointer)] = slot;
        }
    }

    std::vector<Slot> m_slots; ///< size a power of two, at most half full
    std::size_t m_size = 0;
};

} // namespace Quorl

#endif
