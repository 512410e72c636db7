// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PORTENTRIES_H
#define QUORL_PORTENTRIES_H

#include "foundation/RecordPool.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace Quorl {

class Port;

/// The entries of a port list: a vector of plain port pointers in pooled
/// memory, in 16 bytes rather than a std::vector's 24, that holds a single
/// entry in place. Most port lists have one or two entries (a node's outputs,
/// the connection list of an input), so a network of millions of nodes saves
/// a block and eight bytes for most of its lists.
class PortEntries {
public:
    using iterator = Port**;
    using const_iterator = Port* const*;

    PortEntries() = default;
    PortEntries(const PortEntries& other) { append(other.begin(), other.end()); }
    PortEntries(PortEntries&& other) noexcept { take(other); }
    PortEntries& operator=(const PortEntries& other)
    {
        if (this != &other) {
            PortEntries copy(other);
            swap(copy);
        }
        return *this;
    }
    PortEntries& operator=(PortEntries&& other) noexcept
    {
        if (this != &other) {
            freeStorage();
            take(other);
        }
        return *this;
    }
    ~PortEntries() { freeStorage(); }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    iterator begin() { return inPlace() ? &m_single : m_many; }
    iterator end() { return begin() + m_size; }
    const_iterator begin() const { return inPlace() ? &m_single : m_many; }
    const_iterator end() const { return begin() + m_size; }
    Port*& operator[](std::size_t position) { return begin()[position]; }
    Port* operator[](std::size_t position) const { return begin()[position]; }

    void push_back(Port* port)
    {
        reserve(m_size + 1);
        begin()[m_size++] = port;
    }

    iterator insert(const_iterator at, Port* port)
    {
        const std::size_t position = static_cast<std::size_t>(at - begin());
        push_back(port);
        std::rotate(begin() + position, end() - 1, end());
        return begin() + position;
    }

    iterator erase(const_iterator at) { return erase(at, at + 1); }
    iterator erase(const_iterator first, const_iterator last)
    {
        const auto from = static_cast<std::size_t>(first - begin());
        const auto to = static_cast<std::size_t>(last - begin());
        std::copy(begin() + to, end(), begin() + from);
        m_size -= static_cast<std::uint32_t>(to - from);
        return begin() + from;
    }

    /// Keeps the first `count` entries; a list never grows this way.
    void resize(std::size_t count) { m_size = static_cast<std::uint32_t>(std::min<std::size_t>(count, m_size)); }

    void reserve(std::size_t count)
    {
        if (count <= m_capacity)
            return;
        const std::size_t capacity = std::max<std::size_t>(count, 2 * std::size_t{m_capacity});
        auto* grown = static_cast<Port**>(allocateBlock(capacity * sizeof(Port*)));
        std::copy(begin(), end(), grown);
        const std::uint32_t size = m_size;
        freeStorage();
        m_many = grown;
        m_size = size;
        m_capacity = static_cast<std::uint32_t>(capacity);
    }

    void swap(PortEntries& other) noexcept
    {
        PortEntries held(std::move(other));
        other = std::move(*this);
        *this = std::move(held);
    }

private:
    bool inPlace() const { return m_capacity <= 1; }

    void append(const_iterator first, const_iterator last)
    {
        reserve(m_size + static_cast<std::size_t>(last - first));
        std::copy(first, last, end());
        m_size += static_cast<std::uint32_t>(last - first);
    }

    // Leaves `other` empty.
    void take(PortEntries& other) noexcept
    {
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        if (inPlace())
            m_single = other.m_single;
        else
            m_many = other.m_many;
        other.m_size = 0;
        other.m_capacity = 1;
        other.m_single = nullptr;
    }

    void freeStorage() noexcept
    {
        if (!inPlace())
            releaseBlock(m_many, m_capacity * sizeof(Port*));
        m_size = 0;
        m_capacity = 1;
        m_single = nullptr;
    }

    // The one entry in place while the capacity is 1, else the pooled block.
    union {
        Port* m_single = nullptr;
        Port** m_many;
    };
    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = 1;
};

inline void swap(PortEntries& left, PortEntries& right) noexcept
{
    left.swap(right);
}

} // namespace Quorl

#endif
