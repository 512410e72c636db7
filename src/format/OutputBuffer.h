// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMAT_OUTPUTBUFFER_H
#define QUORL_FORMAT_OUTPUTBUFFER_H

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string_view>
#include <utility>

namespace Quorl {

// Text on its way to a stream, gathered in one block that goes to the stream
// whenever it is full and at flush(). A writer makes millions of appends of a
// few bytes each: here each costs a test and a copy, not a call into the
// stream or a string's growth. The block starts small and doubles up to its
// full size before it is first handed on, so that a short text (a fragment of
// a few copied nodes) costs little more than itself.
class OutputBuffer {
public:
    explicit OutputBuffer(std::ostream& out) : m_out(out) {}
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    OutputBuffer& operator+=(char c)
    {
        if (m_end == m_limit)
            makeRoom(1);
        *m_end++ = c;
        return *this;
    }

    OutputBuffer& operator+=(std::string_view text)
    {
        append(text.data(), text.size());
        return *this;
    }

    void append(const char* text, std::size_t size)
    {
        if (size > room()) {
            makeRoom(size);
            if (size > room()) {
                m_out.write(text, static_cast<std::streamsize>(size));
                return;
            }
        }
        std::memcpy(m_end, text, size);
        m_end += size;
    }

    /// Appends `count` copies of `c`.
    void append(std::size_t count, char c)
    {
        if (count > room())
            makeRoom(count);
        while (count > room()) {
            const std::size_t part = room();
            std::memset(m_end, c, part);
            m_end += part;
            count -= part;
            flush();
        }
        std::memset(m_end, c, count);
        m_end += count;
    }

    /// Hands everything appended so far to the stream.
    void flush()
    {
        m_out.write(m_block.get(), m_end - m_block.get());
        m_end = m_block.get();
    }

private:
    static constexpr std::size_t kFirstBlockSize = 256;
    static constexpr std::size_t kBlockSize = std::size_t(1) << 16;

    std::size_t room() const { return static_cast<std::size_t>(m_limit - m_end); }

    // Room for `size` more bytes as far as a full block holds them: a block
    // below its full size grows first, a full one goes to the stream.
    void makeRoom(std::size_t size)
    {
        std::size_t capacity = static_cast<std::size_t>(m_limit - m_block.get());
        if (capacity < kBlockSize) {
            const std::size_t used = static_cast<std::size_t>(m_end - m_block.get());
            capacity = std::max(capacity, kFirstBlockSize);
            while (capacity < kBlockSize && capacity - used < size)
                capacity *= 2;
            std::unique_ptr<char[]> block(new char[capacity]);
            if (used > 0)
                std::memcpy(block.get(), m_block.get(), used);
            m_block = std::move(block);
            m_end = m_block.get() + used;
            m_limit = m_block.get() + capacity;
        }
        if (size > room())
            flush();
    }

    std::ostream& m_out;
    std::unique_ptr<char[]> m_block;
    char* m_end = nullptr;
    char* m_limit = nullptr;
};

} // namespace Quorl

#endif
