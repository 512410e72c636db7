// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMAT_OUTPUTBUFFER_H
#define QUORL_FORMAT_OUTPUTBUFFER_H

#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string_view>

namespace Quorl {

// Text on its way to a stream, gathered in one block of fixed size that goes
// to the stream whenever it is full and at flush(). A writer makes millions of
// appends of a few bytes each: here each costs a test and a copy, not a call
// into the stream or a string's growth.
class OutputBuffer {
public:
    explicit OutputBuffer(std::ostream& out) : m_out(out), m_block(new char[kBlockSize]), m_end(m_block.get()) {}
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    OutputBuffer& operator+=(char c)
    {
        if (m_end == m_block.get() + kBlockSize)
            flush();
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
            flush();
            if (size > kBlockSize) {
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
    static constexpr std::size_t kBlockSize = std::size_t(1) << 16;

    std::size_t room() const { return static_cast<std::size_t>(m_block.get() + kBlockSize - m_end); }

    std::ostream& m_out;
    std::unique_ptr<char[]> m_block;
    char* m_end;
};

} // namespace Quorl

#endif
