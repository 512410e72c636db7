// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMAT_REPLAYBUFFER_H
#define QUORL_FORMAT_REPLAYBUFFER_H

#include <streambuf>
#include <string>

namespace Quorl {

/// A stream buffer that gives the bytes already read from another one again,
/// then the rest of that one: the reader looks at the start of a file to learn
/// its version, and reads a version 1 file from its start.
class ReplayBuffer : public std::streambuf {
public:
    ReplayBuffer(std::string start, std::streambuf& rest);

protected:
    int_type underflow() override;

private:
    std::string m_start;
    std::streambuf& m_rest;
    std::string m_chunk;
    bool m_startGiven = false;
};

} // namespace Quorl

#endif
