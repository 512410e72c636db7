// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMAT_LINECOUNTINGBUFFER_H
#define QUORL_FORMAT_LINECOUNTINGBUFFER_H

#include <cstddef>
#include <streambuf>
#include <string>
#include <vector>

namespace Quorl {

// Reads another stream buffer in large pieces and can tell the line and column
// of any byte of the piece being read, so that an error found while parsing
// says where in the text it is, whatever kind of error it is. Lines are
// counted once per piece, not per byte.
class LineCountingBuffer : public std::streambuf {
public:
    explicit LineCountingBuffer(std::streambuf& source);

    /// How many bytes the reader has taken so far.
    std::size_t consumed() const;
    /// "line L, column C" after the first `offset` bytes, counted as the
    /// parser counts them: lines from 1, the column the bytes read of that line.
    /// An offset before the piece being read counts as its start.
    std::string placeAfter(std::size_t offset) const;

protected:
    int_type underflow() override;

private:
    std::streambuf& m_source;
    std::vector<char> m_piece;
    std::size_t m_pieceStart = 0;  ///< offset of the piece's first byte
    std::size_t m_linesBefore = 0; ///< newlines before the piece
    std::size_t m_lineStart = 0;   ///< offset of the first byte of the line the piece starts in
};

} // namespace Quorl

#endif
