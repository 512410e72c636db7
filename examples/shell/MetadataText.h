// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_METADATATEXT_H
#define QUORL_SHELL_METADATATEXT_H

#include <quorl/Metadata.h>

#include <optional>
#include <string>

namespace QuorlShell {

// Metadata values as the shell's commands write them: true or false; a whole
// number (an integer); a number with a point or an exponent; numbers joined by
// commas (a list: "5," for a list of one, "," for none); anything else is a text, and
// double quotes around a text keep it one when it would read as another kind.

/// The value that `text` spells; nothing for a whole number beyond 64 bits,
/// which no value holds.
std::optional<Quorl::MetadataValue> parseMetadataValue(const std::string& text);

/// `value` written so that parseMetadataValue reads it back.
std::string formatMetadataValue(const Quorl::MetadataValue& value);

/// A number written with the fewest digits that read back to it.
std::string shortestNumber(double number);

} // namespace QuorlShell

#endif
