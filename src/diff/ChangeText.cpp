// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "diff/ChangeText.h"

#include "format/TextEncoding.h"

#include <charconv>
#include <cstdio>

namespace Quorl::ChangeText {

// Turns names, metadata values and port references into text for one-line messages. Names are
// escaped byte by byte, and both the quoted form and the port form build on that, so a line break
// inside a name can't split the line. Metadata takes another route, through JSON strings and
// shortest-form numbers. Bytes from 0x80 up are copied unchanged, which keeps UTF-8 names
// readable.
std::string escaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xc3 would be negative and pass the
        // control-byte test below.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (byte < 0x20 || byte == 0x7f) {
                // Room for the backslash, the x, two hex digits and the terminating null.
                char escape[5];
                std::snprintf(escape, sizeof escape, "\\x%02x", byte);
                out += escape;
            } else {
                out += c;
            }
        }
    }
    return out;
}

std::string quoted(const std::string& text)
{
    return '"' + escaped(text) + '"';
}

namespace {

// The shortest text that reads back as the same double.
std::string numberText(double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

} // namespace

std::string metadataText(const MetadataValue& value)
{
    switch (value.kind()) {
    case MetadataValue::kText: {
        std::string out;
        TextEncoding::appendJsonString(out, value.asText());
        return out;
    }
    case MetadataValue::kNumber:
        return numberText(value.asNumber());
    case MetadataValue::kInteger:
        return std::to_string(value.asInteger());
    case MetadataValue::kBoolean:
        return value.asBoolean() ? "true" : "false";
    case MetadataValue::kNumbers:
        break;
    }
    std::string out = "[";
    // The opening bracket alone makes the size 1, so the separator starts with the second number;
    // an empty list gives "[]".
    for (const double number : value.asNumbers())
        out += (out.size() > 1 ? ", " : "") + numberText(number);
    return out + ']';
}

std::string portWord(const std::string& listKey)
{
    if (listKey == "inputs")
        return "input";
    if (listKey == "outputs")
        return "output";
    // A key that matches none of the three names also ends up as "inner output".
    return listKey == "innerInputs" ? "inner input" : "inner output";
}

std::string portEnd(const std::string& listKey, const std::string& path, const std::string& nodeId)
{
    const bool inner = listKey == "innerInputs" || listKey == "innerOutputs";
    return (inner ? portWord(listKey) + ' ' : std::string()) + escaped(path) + " [" + nodeId + ']';
}

} // namespace Quorl::ChangeText
