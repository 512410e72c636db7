// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "format/LineCountingBuffer.h"

#include <algorithm>
#include <iterator>

namespace Quorl {

namespace {

// Adds the newlines of the bytes from `begin` to `end`, the first of which
// lies at `offset`, to `lines`, and moves `lineStart` past the last of them.
void countLines(const char* begin, const char* end, std::size_t offset, std::size_t& lines, std::size_t& lineStart)
{
    lines += static_cast<std::size_t>(std::count(begin, end, '\n'));
    const auto last = std::find(std::make_reverse_iterator(end), std::make_reverse_iterator(begin), '\n');
    if (last.base() != begin)
        lineStart = offset + static_cast<std::size_t>(last.base() - begin);
}

} // namespace

LineCountingBuffer::LineCountingBuffer(std::streambuf& source) : m_source(source), m_piece(1u << 16)
{
    setg(m_piece.data(), m_piece.data(), m_piece.data());
}

std::size_t LineCountingBuffer::consumed() const
{
    return m_pieceStart + static_cast<std::size_t>(gptr() - eback());
}

std::string LineCountingBuffer::placeAfter(std::size_t offset) const
{
    const std::size_t read = static_cast<std::size_t>(egptr() - eback());
    const std::size_t within = std::min(offset - std::min(offset, m_pieceStart), read);
    std::size_t lines = m_linesBefore;
    std::size_t lineStart = m_lineStart;
    countLines(eback(), eback() + within, m_pieceStart, lines, lineStart);
    return "line " + std::to_string(lines + 1) + ", column " + std::to_string(m_pieceStart + within - lineStart);
}

LineCountingBuffer::int_type LineCountingBuffer::underflow()
{
    // The piece read up to now is counted before the next one takes its place.
    countLines(eback(), egptr(), m_pieceStart, m_linesBefore, m_lineStart);
    m_pieceStart += static_cast<std::size_t>(egptr() - eback());
    const std::streamsize got = m_source.sgetn(m_piece.data(), static_cast<std::streamsize>(m_piece.size()));
    setg(m_piece.data(), m_piece.data(), m_piece.data() + std::max<std::streamsize>(got, 0));
    return got > 0 ? traits_type::to_int_type(m_piece[0]) : traits_type::eof();
}

} // namespace Quorl
