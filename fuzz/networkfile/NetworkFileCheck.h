// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FUZZ_NETWORKFILECHECK_H
#define QUORL_FUZZ_NETWORKFILECHECK_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace QuorlFuzz {

/// Reads `size` bytes as a network file and checks what the reader did with
/// them: either it refused them with a message, or it loaded a network that
/// saves, loads back and saves again to the same bytes, and whose compact file
/// loads the same network. Bytes that name the clipboard's fragment format
/// are pasted instead (checkFragment). Returns what went
/// wrong, or the empty text when all held. A crash, a hang or a sanitizer
/// report is left to the caller's tools.
std::string checkNetworkFile(const std::uint8_t* data, std::size_t size);

} // namespace QuorlFuzz

#endif
