// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "format/QuotedText.h"

namespace Quorl::QuotedText {

std::string shown(std::string_view text)
{
    if (text.size() <= kShownBytes)
        return std::string(text);
    std::size_t cut = kShownBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // not inside a UTF-8 sequence
    return std::string(text.substr(0, cut)) + "...";
}

std::string quoted(std::string_view text)
{
    return "\"" + shown(text) + "\"";
}

std::string quoted(const char* text)
{
    return quoted(std::string_view(text ? text : ""));
}

} // namespace Quorl::QuotedText
