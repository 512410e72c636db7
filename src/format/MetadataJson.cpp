// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "format/MetadataJson.h"

#include "format/TextEncoding.h"

#include <quorl/Metadata.h>

#include <nlohmann/json.hpp>

namespace Quorl::MetadataJson {

namespace {

// The shortest text that reads back to `number`, with ".0" after a whole one.
void appendNumber(std::string& out, double number)
{
    // dump() writes a NaN or an infinity as null, since JSON has no form for either.
    // std::to_string would not do here: it fixes six decimals and so loses digits.
    out += nlohmann::json(number).dump();
}

} // namespace

void appendValue(std::string& out, const MetadataValue& value, bool spaced)
{
    switch (value.kind()) {
    case MetadataValue::kText:
        TextEncoding::appendJsonString(out, value.asText());
        return;
    case MetadataValue::kNumber:
        appendNumber(out, value.asNumber());
        return;
    case MetadataValue::kInteger:
        out += std::to_string(value.asInteger());
        return;
    case MetadataValue::kBoolean:
        out += value.asBoolean() ? "true" : "false";
        return;
    case MetadataValue::kNumbers:
        // Only a list of numbers goes on to the array code below; the other kinds have returned.
        break;
    }
    out += '[';
    // Empty before the first number and a comma from then on: 1 and 2.5 give "[1.0,2.5]", or
    // "[1.0, 2.5]" when spaced, and an empty list gives "[]".
    const char* separator = "";
    for (const double number : value.asNumbers()) {
        out += separator;
        appendNumber(out, number);
        separator = spaced ? ", " : ",";
    }
    out += ']';
}

void append(std::string& out, const Metadata& metadata, bool spaced)
{
    out += '{';
    const char* separator = "";
    for (const std::string& key : metadata.keys()) {
        out += separator;
        TextEncoding::appendJsonString(out, key);
        out += spaced ? ": " : ":";
        // Dereferenced without a test, which relies on get() finding each key that keys() has just
        // listed.
        appendValue(out, *metadata.get(key.c_str()), spaced);
        separator = spaced ? ", " : ",";
    }
    out += '}';
}

} // namespace Quorl::MetadataJson
