// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FUZZ_MERGECHECK_H
#define QUORL_FUZZ_MERGECHECK_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace QuorlFuzz {

struct MergeOutcome {
    std::uint64_t operations = 0; ///< edits made and diffs and merges checked
    std::string failure;          ///< the first broken property, empty when all held
};

/// Interprets `data` as a base network and two series of edits of copies of
/// it, X and Y (running out of bytes reads zeros and ends the series), then
/// checks the diff and the merge:
///
/// - diff(A, A) is empty, and an empty diff means equal networks;
/// - merge(B, X, B) gives X and merge(B, B, Y) gives Y, without conflicts;
/// - merge(B, X, Y) passes checkNetwork, with loops refused or not, and when
///   it has no conflict, merge(B, Y, X) has none either and gives the same network.
MergeOutcome checkMergeSession(const std::uint8_t* data, std::size_t size);

} // namespace QuorlFuzz

#endif
