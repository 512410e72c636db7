// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "format/FileElement.h"

#include "format/ElementError.h"
#include "format/QuotedText.h"
#include "format/TextEncoding.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace Quorl {

// Wraps values of a parsed JSON document so that a reader can step down with field and at, check
// shapes and take plain values out. Every child keeps a raw pointer to the element it was taken
// from, so that element must outlive the child; the key is kept as a pointer too. The root has no
// parent, which ends the upward walks in fail and pointer. All failed checks end in fail, which
// throws an ElementError.
FileElement::FileElement(const JsonDocument& document) : FileElement(document.root(), nullptr, nullptr, 0) {}

FileElement::FileElement(JsonValue value, const FileElement* parent, const char* key, std::size_t index)
    : m_value(value),
      m_parent(parent),
      m_key(key),
      m_index(index)
{
}

void FileElement::fail(const std::string& what) const
{
    std::vector<ElementError::Step> path;
    // The walk runs from this element upwards, so /root/nodes/3 is gathered as 3, nodes, root and
    // must be reversed. The root adds no step, which leaves its path empty.
    for (const FileElement* element = this; element->m_parent; element = element->m_parent)
        path.push_back({element->m_key != nullptr, element->m_key ? element->m_key : "", element->m_index});
    std::reverse(path.begin(), path.end());
    throw ElementError(pointer(), std::move(path), what);
}

std::string FileElement::pointer() const
{
    std::vector<const FileElement*> chain;
    for (const FileElement* element = this; element->m_parent; element = element->m_parent)
        chain.push_back(element);
    std::string text;
    // The chain was gathered innermost first, so reading it backwards spells the pointer from the
    // top: key "nodes", then index 3, give "/nodes/3".
    for (auto step = chain.rbegin(); step != chain.rend(); ++step)
        text += '/' + ((*step)->m_key ? std::string((*step)->m_key) : std::to_string((*step)->m_index));
    return text;
}

void FileElement::failType(const char* expected) const
{
    fail(std::string("expected ") + expected + ", found " + describeValue());
}

// What a value is, for a message: the value itself when it is short.
std::string FileElement::describeValue() const
{
    switch (m_value.kind()) {
    case JsonValue::Kind::Null:
        return "null";
    case JsonValue::Kind::Boolean:
        return m_value.boolean() ? "true" : "false";
    case JsonValue::Kind::String:
        return "a string";
    case JsonValue::Kind::Array:
        return "an array";
    case JsonValue::Kind::Object:
        return "an object";
    // Only the three number kinds are left here.
    default:
        break;
    }
    return "the number " + m_value.numberText();
}

void FileElement::expectObject(std::initializer_list<const char*> required,
                               std::initializer_list<const char*> optional) const
{
    // The returned element is dropped: field is called for its throw on a missing key, so missing
    // keys are reported before unknown ones.
    for (const char* key : required)
        field(key);
    // Reached by a non-object only when `required` is empty, as field has refused it otherwise.
    if (m_value.kind() != JsonValue::Kind::Object)
        failType("an object");
    for (std::size_t index = 0; index < m_value.size(); ++index) {
        const std::string_view key = m_value.key(index);
        const auto named = [&](const char* known) { return key == known; };
        if (std::none_of(required.begin(), required.end(), named) &&
            std::none_of(optional.begin(), optional.end(), named))
            fail("unknown key " + QuotedText::quoted(key));
    }
}

bool FileElement::has(const char* key) const
{
    // A value that is no object gives false instead of throwing, and a member whose value is null
    // still counts as held.
    return m_value.kind() == JsonValue::Kind::Object && m_value.member(key);
}

FileElement FileElement::field(const char* key) const
{
    if (m_value.kind() != JsonValue::Kind::Object)
        failType("an object");
    const std::optional<JsonValue> value = m_value.member(key);
    if (!value)
        fail(std::string("the key \"") + key + "\" is missing");
    return FileElement(*value, this, key, 0);
}

std::size_t FileElement::arraySize() const
{
    if (m_value.kind() != JsonValue::Kind::Array)
        failType("an array");
    return m_value.size();
}

FileElement FileElement::at(std::size_t index) const
{
    // Neither kind nor range is checked here. The null key marks the step as an array position for
    // fail and pointer.
    return FileElement(m_value.element(index), this, nullptr, index);
}

bool FileElement::isNull() const
{
    return m_value.kind() == JsonValue::Kind::Null;
}

std::string FileElement::text() const
{
    std::string bytes;
    if (m_value.kind() == JsonValue::Kind::String) {
        bytes = m_value.string();
    } else if (m_value.kind() == JsonValue::Kind::Object) {
        // No key but "hex" may stand in the object; {"hex": "4142"} gives the text "AB".
        expectObject({"hex"});
        const FileElement digits = field("hex");
        if (digits.m_value.kind() != JsonValue::Kind::String)
            digits.failType("a string of hexadecimal digits");
        const std::optional<std::string> decoded = TextEncoding::decodeHex(std::string(digits.m_value.string()));
        if (!decoded)
            digits.fail("expected an even number of hexadecimal digits");
        bytes = *decoded;
    } else {
        failType("a string");
    }
    // Checked after both branches, because the digits "00" yield a NUL just as a JSON string can.
    if (bytes.find('\0') != std::string::npos)
        fail("the text holds a NUL character, which names and values cannot hold");
    return bytes;
}

bool FileElement::boolean() const
{
    if (m_value.kind() != JsonValue::Kind::Boolean)
        failType("true or false");
    return m_value.boolean();
}

long long FileElement::integer() const
{
    // Unsigned values can exceed long long: 9223372036854775807 is returned, while
    // 9223372036854775808 falls through to failType, as do fractions such as 1.5.
    if (m_value.kind() == JsonValue::Kind::Unsigned &&
        m_value.unsignedInteger() <= static_cast<std::uint64_t>(std::numeric_limits<long long>::max()))
        return static_cast<long long>(m_value.unsignedInteger());
    if (m_value.kind() == JsonValue::Kind::Integer)
        return m_value.integer();
    failType("a whole number");
}

int FileElement::position(std::size_t size, const char* what) const
{
    if (!m_value.isWholeNumber())
        failType("a position (a whole number from 0)");
    // Negative whole numbers have the kind Integer, so they fail here along with those too large:
    // size 3 takes 0 to 2, and size 0 takes nothing. The result fits an int as long as `size`
    // does.
    if (m_value.kind() == JsonValue::Kind::Unsigned && m_value.unsignedInteger() < size)
        return static_cast<int>(m_value.unsignedInteger());
    fail("no position " + m_value.numberText() + " in " + what + " (size " + std::to_string(size) + ")");
}

} // namespace Quorl
