// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "format/FileElement.h"

#include "format/FormatError.h"
#include "format/TextEncoding.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace Quorl {

FileElement::FileElement(const JsonDocument& value) : FileElement(value, nullptr, nullptr, 0) {}

FileElement::FileElement(const JsonDocument& value, const FileElement* parent, const char* key, std::size_t index)
    : m_value(value),
      m_parent(parent),
      m_key(key),
      m_index(index)
{
}

void FileElement::fail(const std::string& what) const
{
    const std::string where = pointer();
    throw FormatError((where.empty() ? std::string("the top level") : where) + ": " + what);
}

std::string FileElement::pointer() const
{
    std::vector<const FileElement*> chain;
    for (const FileElement* element = this; element->m_parent; element = element->m_parent)
        chain.push_back(element);
    std::string text;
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
    if (m_value.is_number())
        return "the number " + m_value.dump();
    if (m_value.is_string())
        return "a string";
    if (m_value.is_array())
        return "an array";
    if (m_value.is_object())
        return "an object";
    return m_value.dump(); // null, true or false
}

void FileElement::expectObject(std::initializer_list<const char*> required,
                               std::initializer_list<const char*> optional) const
{
    for (const char* key : required)
        field(key);
    if (!m_value.is_object())
        failType("an object");
    for (const auto& item : m_value.items()) {
        const auto named = [&](const char* key) { return item.key() == key; };
        if (std::none_of(required.begin(), required.end(), named) &&
            std::none_of(optional.begin(), optional.end(), named))
            fail("unknown key \"" + item.key() + "\"");
    }
}

bool FileElement::has(const char* key) const
{
    return m_value.is_object() && m_value.contains(key);
}

FileElement FileElement::field(const char* key) const
{
    if (!m_value.is_object())
        failType("an object");
    if (!m_value.contains(key))
        fail(std::string("the key \"") + key + "\" is missing");
    return FileElement(m_value.at(key), this, key, 0);
}

std::size_t FileElement::arraySize() const
{
    if (!m_value.is_array())
        failType("an array");
    return m_value.size();
}

FileElement FileElement::at(std::size_t index) const
{
    return FileElement(m_value.at(index), this, nullptr, index);
}

bool FileElement::isNull() const
{
    return m_value.is_null();
}

std::string FileElement::text() const
{
    std::string bytes;
    if (m_value.is_string()) {
        bytes = m_value.get<std::string>();
    } else if (m_value.is_object()) {
        expectObject({"hex"});
        const FileElement digits = field("hex");
        if (!digits.m_value.is_string())
            digits.failType("a string of hexadecimal digits");
        const std::optional<std::string> decoded = TextEncoding::decodeHex(digits.m_value.get<std::string>());
        if (!decoded)
            digits.fail("expected an even number of hexadecimal digits");
        bytes = *decoded;
    } else {
        failType("a string");
    }
    if (bytes.find('\0') != std::string::npos)
        fail("the text holds a NUL character, which names and values cannot hold");
    return bytes;
}

bool FileElement::boolean() const
{
    if (!m_value.is_boolean())
        failType("true or false");
    return m_value.get<bool>();
}

long long FileElement::integer() const
{
    if (m_value.is_number_unsigned() &&
        m_value.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
        return m_value.get<long long>();
    if (m_value.is_number_integer() && !m_value.is_number_unsigned())
        return m_value.get<long long>();
    failType("a whole number");
}

int FileElement::position(std::size_t size, const char* what) const
{
    if (!m_value.is_number_integer())
        failType("a position (a whole number from 0)");
    if (m_value.is_number_unsigned() && m_value.get<unsigned long long>() < size)
        return static_cast<int>(m_value.get<unsigned long long>());
    fail("no position " + m_value.dump() + " in " + what + " (size " + std::to_string(size) + ")");
}

} // namespace Quorl
