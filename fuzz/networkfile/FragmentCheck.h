// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FUZZ_FRAGMENTCHECK_H
#define QUORL_FUZZ_FRAGMENTCHECK_H

#include <string>

namespace QuorlFuzz {

/// Pastes `text` as a clipboard fragment into a small network recorded by an
/// edit journal, and checks what the paste did: either it refused the text
/// with a message, leaving the network exactly as it was and no journal step,
/// or it made a sound network (but for port pairs that the text gives as they
/// are, which the file format holds) in one journal step, whose undo gives back the
/// network from before and whose redo the one after; and the pasted nodes,
/// copied and pasted into a fresh network, copy again to the same fragment
/// (ids aside). Returns what went wrong, or the empty text when all held.
std::string checkFragment(const std::string& text);

} // namespace QuorlFuzz

#endif
