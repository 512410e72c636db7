// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMAT_TEXTENCODING_H
#define QUORL_FORMAT_TEXTENCODING_H

#include <optional>
#include <string>

namespace Quorl {
class OutputBuffer;
}

// Names may hold any byte but NUL, while JSON strings hold Unicode text. A
// text that is valid UTF-8 is written as a JSON string; any other is written
// as {"hex": "..."}, its bytes in hexadecimal, so that every name survives.
namespace Quorl::TextEncoding {

/// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or
/// code points above U+10FFFF), as JSON text must be.
bool isValidUtf8(const std::string& text);

/// Appends `text` as a JSON string literal, quoted and escaped.
void appendJsonString(std::string& out, const std::string& text);

/// A name or value as the library hands it out: a host's override of a getter
/// may answer null, which counts as the empty text, as the network dump prints it.
inline std::string textOf(const char* text)
{
    return text ? text : "";
}

/// Appends the JSON value that holds textOf(`text`): a string literal, or the hex object.
void appendText(std::string& out, const char* text);
void appendText(OutputBuffer& out, const char* text);

/// The bytes that a "hex" value spells, or nothing when it is not an even
/// number of hexadecimal digits.
std::optional<std::string> decodeHex(const std::string& digits);

} // namespace Quorl::TextEncoding

#endif
