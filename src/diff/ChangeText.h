// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_DIFF_CHANGETEXT_H
#define QUORL_DIFF_CHANGETEXT_H

#include <quorl/Metadata.h>

#include <string>

// How changes and conflicts write names and values into their one-line texts.
namespace Quorl::ChangeText {

/// `text` with the bytes that would break a line or a quoted value written as
/// escapes: `\\`, `\"`, `\n`, `\t`, `\r` and `\xNN` for other control bytes.
std::string escaped(const std::string& text);
/// escaped(`text`) in double quotes.
std::string quoted(const std::string& text);
/// A metadata value as its JSON literal: `"text"`, `1.5`, `3`, `true`, `[0, 1]`.
std::string metadataText(const MetadataValue& value);

/// How a line names a port list's ports: "input", "output", "inner input", "inner output".
std::string portWord(const std::string& listKey);
/// A port of a line: "PATH" for a node's own port, "inner input PATH" for an
/// inner one, followed by the node's id in brackets.
std::string portEnd(const std::string& listKey, const std::string& path, const std::string& nodeId);

} // namespace Quorl::ChangeText

#endif
