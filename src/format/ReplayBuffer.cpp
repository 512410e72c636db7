// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "format/ReplayBuffer.h"

#include <utility>

namespace Quorl {

// Serves two sources in turn through underflow: the stored start as one get area, then chunks from
// `rest`, which is kept by reference and must outlive this object.
ReplayBuffer::ReplayBuffer(std::string start, std::streambuf& rest) : m_start(std::move(start)), m_rest(rest) {}

ReplayBuffer::int_type ReplayBuffer::underflow()
{
    if (!m_startGiven) {
        m_startGiven = true;
        // An empty start has no character to return, so this same call reads on from the rest.
        if (!m_start.empty()) {
            setg(m_start.data(), m_start.data(), m_start.data() + m_start.size());
            return traits_type::to_int_type(*gptr());
        }
    }
    m_chunk.resize(64 * 1024);
    const std::streamsize read = m_rest.sgetn(m_chunk.data(), static_cast<std::streamsize>(m_chunk.size()));
    if (read <= 0)
        return traits_type::eof();
    setg(m_chunk.data(), m_chunk.data(), m_chunk.data() + read);
    return traits_type::to_int_type(*gptr());
}

} // namespace Quorl
