// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMAT_QUOTEDTEXT_H
#define QUORL_FORMAT_QUOTEDTEXT_H

#include <string>
#include <string_view>

// Texts that messages quote come from a file or a network and may be of any
// size: a few dozen bytes of one show it well enough.
namespace Quorl::QuotedText {

/// How many bytes of a quoted text a message shows.
constexpr std::size_t kShownBytes = 40;

/// `text` as a message shows it: its first kShownBytes bytes, cut between two
/// UTF-8 characters, then "...", when it is longer.
std::string shown(std::string_view text);

/// shown(`text`) in double quotes; null counts as the empty text.
std::string quoted(const char* text);
std::string quoted(std::string_view text);

} // namespace Quorl::QuotedText

#endif
