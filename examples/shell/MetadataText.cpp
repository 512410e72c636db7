// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "MetadataText.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace QuorlShell {

namespace {

// The number `text` spells in whole, or nothing; out of range is nothing too.
std::optional<double> wholeNumber(const std::string& text)
{
    // An empty text would otherwise pass the test below, since strtod stops at once on the
    // terminator; numberList relies on this to turn down "1,,2".
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    // A successful strtod leaves errno alone, so a stale ERANGE from an earlier call would reject
    // a good number.
    errno = 0;
    const double number = std::strtod(text.c_str(), &end);
    // Stopping short of the terminator means trailing characters, as in "5kg". The letters rule
    // out what strtod also accepts: "nan", "inf" and hexadecimal such as "0x10".
    if (*end != '\0' || errno == ERANGE || text.find_first_of("nNiIxX") != std::string::npos)
        return std::nullopt;
    return number;
}

// An integer as the shell spells it: digits, after a minus sign or not.
bool spellsInteger(const std::string& text)
{
    // The search is held to position 0, so only a leading minus is skipped; "-" alone then fails
    // the size test.
    const std::size_t digits = text.rfind('-', 0) == 0 ? 1 : 0;
    return text.size() > digits && text.find_first_not_of("0123456789", digits) == std::string::npos;
}

// "," alone is the empty list.
std::optional<std::vector<double>> numberList(const std::string& text)
{
    if (text.find(',') == std::string::npos)
        return std::nullopt;
    std::vector<double> numbers;
    if (text == ",")
        return numbers;
    std::size_t start = 0;
    // A comma at the very end starts no further item: "5," gives one number, because start becomes
    // 2, the size of the text.
    while (start < text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::optional<double> number = wholeNumber(item);
        if (!number)
            return std::nullopt;
        numbers.push_back(*number);
        start = comma == std::string::npos ? text.size() : comma + 1;
    }
    return numbers;
}

} // namespace

std::optional<Quorl::MetadataValue> parseMetadataValue(const std::string& text)
{
    if (text == "true" || text == "false")
        return Quorl::MetadataValue::boolean(text == "true");
    // Integers go first because wholeNumber would take "12" as well and make it a floating-point
    // number.
    if (spellsInteger(text)) {
        errno = 0;
        const long long integer = std::strtoll(text.c_str(), nullptr, 10);
        // Falling through here would let wholeNumber round 9223372036854775808 to a double instead
        // of refusing it.
        if (errno == ERANGE)
            return std::nullopt;
        return Quorl::MetadataValue::integer(integer);
    }
    if (const std::optional<double> number = wholeNumber(text))
        return Quorl::MetadataValue::number(*number);
    if (std::optional<std::vector<double>> numbers = numberList(text))
        return Quorl::MetadataValue::numbers(std::move(*numbers));
    // Only the outer pair of quotes goes and nothing inside is unescaped. A lone quote mark is too
    // short for a pair and stays a text.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return Quorl::MetadataValue::text(text.substr(1, text.size() - 2).c_str());
    return Quorl::MetadataValue::text(text.c_str());
}

// The shortest of the %g forms that reads back to the number: "10" rather
// than "1e+01", "0.1" rather than "0.10000000000000001".
std::string shortestNumber(double number)
{
    std::string shortest;
    // Seventeen significant digits bring any finite double back exactly. Length decides, not
    // precision: for 10, precision 1 gives "1e+01" and precision 2 the shorter "10", while 100000
    // stays "1e+05".
    for (int precision = 1; precision <= 17; ++precision) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.*g", precision, number);
        if (std::strtod(digits, nullptr) == number && (shortest.empty() || std::strlen(digits) < shortest.size()))
            shortest = digits;
    }
    return shortest;
}

std::string formatMetadataValue(const Quorl::MetadataValue& value)
{
    switch (value.kind()) {
    case Quorl::MetadataValue::kBoolean:
        return value.asBoolean() ? "true" : "false";
    case Quorl::MetadataValue::kInteger:
        return std::to_string(value.asInteger());
    case Quorl::MetadataValue::kNumber: {
        // A point keeps a whole number a number rather than an integer.
        const std::string number = shortestNumber(value.asNumber());
        return number.find_first_of(".e") == std::string::npos ? number + ".0" : number;
    }
    case Quorl::MetadataValue::kNumbers: {
        std::string list;
        for (const double number : value.asNumbers())
            list += shortestNumber(number) + ",";
        // The last comma is dropped only when another remains to mark a list: {1, 2} gives "1,2",
        // but {5} keeps "5,".
        if (value.asNumbers().size() > 1)
            list.pop_back();
        return list.empty() ? "," : list;
    }
    case Quorl::MetadataValue::kText:
        break;
    }
    const std::string text = value.asText();
    // Parsing the bare text shows whether it needs quotes: "true" reads as a boolean, and a digit
    // string beyond 64 bits as nothing, so both differ from the value and get them.
    return parseMetadataValue(text) == value ? text : "\"" + text + "\"";
}

} // namespace QuorlShell
