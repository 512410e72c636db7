// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "format/TextEncoding.h"

#include "format/OutputBuffer.h"
#include "foundation/Utf8.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace Quorl::TextEncoding {

namespace {

// Writes names as JSON values and turns hex digits back into bytes. appendText chooses the form:
// printable ASCII is copied between quotes, other valid UTF-8 goes through appendJsonString, and
// the remaining texts become a hex object whose digits decodeHex reads. The OutputBuffer overload
// handles the plain case itself and leaves the others to the string overload.
const char kHexDigits[] = "0123456789abcdef";

int hexValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}

// Most names are printable ASCII, which a JSON string holds as it is: no
// check of the encoding, no escapes.
bool isPlain(char c)
{
    // Bytes from 0x80 up fail whether char is signed or not: as negative values they are below
    // 0x20, as positive ones above 0x7E.
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
}

} // namespace

bool isValidUtf8(const std::string& text)
{
    return Utf8::isWellFormed(text);
}

// Does not check the encoding: the caller makes sure that `text` is valid UTF-8, as appendText
// does.
void appendJsonString(std::string& out, const std::string& text)
{
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += kHexDigits[byte >> 4];
                out += kHexDigits[byte & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void appendText(std::string& out, const char* bytes)
{
    const std::string_view plain = bytes ? std::string_view(bytes) : std::string_view();
    // Also true for an empty or null text, which gives a pair of quotes.
    if (std::all_of(plain.begin(), plain.end(), isPlain)) {
        out += '"';
        out.append(plain);
        out += '"';
        return;
    }
    const std::string text(plain);
    if (isValidUtf8(text)) {
        appendJsonString(out, text);
        return;
    }
    out += "{\"hex\": \"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0xF];
    }
    out += "\"}";
}

void appendText(OutputBuffer& out, const char* bytes)
{
    // Measured and checked in one pass.
    const char* text = bytes ? bytes : "";
    std::size_t length = 0;
    bool plain = true;
    for (; text[length]; ++length)
        plain &= isPlain(text[length]);
    if (plain) {
        out += '"';
        out.append(text, length);
        out += '"';
        return;
    }
    std::string encoded;
    appendText(encoded, text);
    out += encoded;
}

std::optional<std::string> decodeHex(const std::string& digits)
{
    if (digits.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(digits.size() / 2);
    // The size is even here, so i + 1 stays in range. No digits at all give an empty text, not a
    // failure.
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int high = hexValue(digits[i]);
        const int low = hexValue(digits[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // For "c3" the halves are 12 and 3, so the byte is 12 * 16 + 3 = 195.
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

} // namespace Quorl::TextEncoding
