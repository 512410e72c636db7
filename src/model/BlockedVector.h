// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_BLOCKEDVECTOR_H
#define QUORL_BLOCKEDVECTOR_H

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Quorl {

/// An ordered sequence kept in blocks of up to twice kBlockSize entries, so
/// that erasing or inserting at any position moves at most one block's
/// entries: a node list of
/// millions of nodes loses its first node as fast as one of a thousand. A
/// tree of counts over the blocks (a Fenwick tree) finds the block of a
/// position in O(log of the blocks), and the block last found is remembered,
/// so that reading the entries in order costs O(1) each.
template <class T>
class BlockedVector {
public:
    static constexpr std::size_t kBlockSize = 512;

    std::size_t size() const { return m_size; }

    T& operator[](std::size_t position) { return at(position); }
    const T& operator[](std::size_t position) const { return at(position); }

    void push_back(const T& value)
    {
        // The first block grows as a vector does, so that the many short lists
        // of a network (a compound of a few nodes) take no more than they
        // hold; a list that fills it takes whole blocks from then on.
        if (m_blocks.empty() || m_blocks.back().size() >= kBlockSize) {
            m_blocks.emplace_back();
            if (m_blocks.size() > 1)
                m_blocks.back().reserve(kBlockSize);
            appendCount(0);
        }
        m_blocks.back().push_back(value);
        addCount(m_blocks.size() - 1, 1);
        ++m_size;
    }

    /// Inserts `value` before `position` (at the end when it is size()). A
    /// block that grows to twice its size splits in two.
    void insertAt(std::size_t position, const T& value)
    {
        if (position == m_size) {
            push_back(value);
            return;
        }
        const Place place = locate(position);
        std::vector<T>& block = m_blocks[place.block];
        block.insert(block.begin() + static_cast<std::ptrdiff_t>(place.offset), value);
        ++m_size;
        m_cursor = Place();
        if (block.size() < 2 * kBlockSize) {
            addCount(place.block, 1);
            return;
        }
        std::vector<T> second(block.begin() + static_cast<std::ptrdiff_t>(kBlockSize), block.end());
        block.resize(kBlockSize);
        m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(place.block + 1), std::move(second));
        rebuildCounts();
    }

    void eraseAt(std::size_t position)
    {
        const Place place = locate(position);
        std::vector<T>& block = m_blocks[place.block];
        block.erase(block.begin() + static_cast<std::ptrdiff_t>(place.offset));
        --m_size;
        if (block.empty()) {
            m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(place.block));
            rebuildCounts();
        } else {
            addCount(place.block, -1);
        }
        m_cursor = Place();
    }

    void clear()
    {
        m_blocks.clear();
        m_counts.clear();
        m_size = 0;
        m_cursor = Place();
    }

    /// Calls `visit` with each entry in order.
    template <class Visit>
    void forEach(const Visit& visit) const
    {
        for (const std::vector<T>& block : m_blocks) {
            for (const T& value : block)
                visit(value);
        }
    }

    /// The position of the first entry for which `matches` holds, or size().
    template <class Matches>
    std::size_t findIf(const Matches& matches) const
    {
        std::size_t start = 0;
        for (const std::vector<T>& block : m_blocks) {
            const auto found = std::find_if(block.begin(), block.end(), matches);
            if (found != block.end())
                return start + static_cast<std::size_t>(found - block.begin());
            start += block.size();
        }
        return m_size;
    }

    /// The position of the first entry not less than `value`, in a sequence
    /// kept in increasing order.
    std::size_t lowerBound(const T& value) const
    {
        const auto block =
            std::lower_bound(m_blocks.begin(), m_blocks.end(), value,
                             [](const std::vector<T>& entries, const T& wanted) { return entries.back() < wanted; });
        if (block == m_blocks.end())
            return m_size;
        const auto index = static_cast<std::size_t>(block - m_blocks.begin());
        return countBefore(index) +
               static_cast<std::size_t>(std::lower_bound(block->begin(), block->end(), value) - block->begin());
    }

    /// The entries in order, taken out; the sequence is empty after.
    std::vector<T> takeAll()
    {
        std::vector<T> all;
        all.reserve(m_size);
        for (std::vector<T>& block : m_blocks) {
            for (T& value : block)
                all.push_back(std::move(value));
        }
        clear();
        return all;
    }

private:
    struct Place {
        std::size_t block = 0;
        std::size_t offset = 0;
        std::size_t start = 0; // the position of the block's first entry
    };

    T& at(std::size_t position) const
    {
        // Most reads fall in the block read last.
        if (m_cursor.block < m_blocks.size()) {
            const std::vector<T>& block = m_blocks[m_cursor.block];
            const std::size_t offset = position - m_cursor.start;
            if (position >= m_cursor.start && offset < block.size())
                return const_cast<T&>(block[offset]);
        }
        const Place place = locate(position);
        return const_cast<T&>(m_blocks[place.block][place.offset]);
    }

    // The block and offset of `position`: the remembered block or the next one
    // when it is read in order, else a descent of the tree of counts.
    Place locate(std::size_t position) const
    {
        Place place = m_cursor;
        if (place.block < m_blocks.size() && position >= place.start) {
            const std::size_t end = place.start + m_blocks[place.block].size();
            if (position < end) {
                place.offset = position - place.start;
                return remember(place);
            }
            if (position < end + (place.block + 1 < m_blocks.size() ? m_blocks[place.block + 1].size() : 0)) {
                place = {place.block + 1, position - end, end};
                return remember(place);
            }
        }
        // The largest prefix of blocks that ends at or before `position`.
        std::size_t block = 0;
        std::size_t start = 0;
        for (std::size_t step = highestPowerOfTwo(m_counts.size()); step > 0; step /= 2) {
            if (block + step <= m_counts.size() && start + m_counts[block + step - 1] <= position) {
                block += step;
                start += m_counts[block - 1];
            }
        }
        return remember({block, position - start, start});
    }

    const Place& remember(const Place& place) const
    {
        m_cursor = place;
        return m_cursor;
    }

    // The entries of the blocks before `block`.
    std::size_t countBefore(std::size_t block) const
    {
        std::size_t count = 0;
        for (std::size_t index = block; index > 0; index -= index & (~index + 1))
            count += m_counts[index - 1];
        return count;
    }

    void addCount(std::size_t block, std::ptrdiff_t change)
    {
        for (std::size_t index = block + 1; index <= m_counts.size(); index += index & (~index + 1))
            m_counts[index - 1] = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(m_counts[index - 1]) + change);
    }

    // A new last block holding `count` entries.
    void appendCount(std::size_t count)
    {
        const std::size_t index = m_counts.size() + 1;
        const std::size_t lowest = index & (~index + 1);
        // The new node of the tree covers the blocks (index - lowest, index].
        m_counts.push_back(count + countBefore(index - 1) - countBefore(index - lowest));
    }

    void rebuildCounts()
    {
        m_counts.assign(m_blocks.size(), 0);
        for (std::size_t index = 1; index <= m_blocks.size(); ++index) {
            m_counts[index - 1] += m_blocks[index - 1].size();
            const std::size_t parent = index + (index & (~index + 1));
            if (parent <= m_blocks.size())
                m_counts[parent - 1] += m_counts[index - 1];
        }
    }

    static std::size_t highestPowerOfTwo(std::size_t value)
    {
        std::size_t power = 1;
        while (power * 2 <= value)
            power *= 2;
        return value == 0 ? 0 : power;
    }

    std::vector<std::vector<T>> m_blocks; // none empty
    std::vector<std::size_t> m_counts;    // the tree of counts, one node per block
    std::size_t m_size = 0;
    mutable Place m_cursor;
};

} // namespace Quorl

#endif
