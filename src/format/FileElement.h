// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMAT_FILEELEMENT_H
#define QUORL_FORMAT_FILEELEMENT_H

#include "format/JsonDocument.h"

#include <cstddef>
#include <initializer_list>
#include <string>

namespace Quorl {

/// One element of a parsed network file with the way to it, so that every
/// check can say where it failed. Each accessor checks the element's shape
/// and throws FormatError ("<JSON pointer>: <what was wrong>") when it does
/// not fit. The way is kept as links to the enclosing elements and spelled
/// out only for a message.
class FileElement {
public:
    /// The whole document.
    explicit FileElement(const JsonDocument& document);

    /// Throws FormatError with this element's pointer and `what`.
    [[noreturn]] void fail(const std::string& what) const;
    /// The JSON pointer of this element ("" for the whole document).
    std::string pointer() const;

    /// Checks that this is an object that holds every key of `required` and no
    /// key beyond `required` and `optional`.
    void expectObject(std::initializer_list<const char*> required,
                      std::initializer_list<const char*> optional = {}) const;
    /// True when this object holds `key`.
    bool has(const char* key) const;
    /// The value of `key`; checks that this is an object that holds it.
    FileElement field(const char* key) const;

    /// The number of elements of this array.
    std::size_t arraySize() const;
    /// The element at `index` of this array, which arraySize has checked.
    FileElement at(std::size_t index) const;

    bool isNull() const;
    /// A name or other text: a JSON string, or {"hex": "..."} for bytes that
    /// are not UTF-8. Names are C strings, so a NUL character is refused.
    std::string text() const;
    bool boolean() const;
    /// A whole number.
    long long integer() const;
    /// A position in a list: a whole number from 0 to below `size`; `what`
    /// names the list in the message.
    int position(std::size_t size, const char* what) const;

private:
    FileElement(JsonValue value, const FileElement* parent, const char* key, std::size_t index);

    [[noreturn]] void failType(const char* expected) const;
    std::string describeValue() const;

    JsonValue m_value;
    const FileElement* m_parent;
    const char* m_key; ///< the key in the parent object; null in an array
    std::size_t m_index;
};

} // namespace Quorl

#endif
