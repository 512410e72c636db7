// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Metadata.h>

#include "foundation/RecordPool.h"
#include "foundation/Utf8.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <variant>

namespace Quorl {

// The alternatives stand in the order of EKind, so the index is the kind.
struct MetadataValue::Impl {
    // The text comes first, so a default-made record holds the empty text.
    std::variant<std::string, double, long long, bool, std::vector<double>> value;

    // The value if it is a T, else null.
    template <class T>
    const T* as() const
    {
        return std::get_if<T>(&value);
    }
};

MetadataValue::MetadataValue() : m_impl(newRecord<Impl>()) {}

// Reads the source through impl(), so a copy of a moved-from value gets a record of its own with
// the empty text.
MetadataValue::MetadataValue(const MetadataValue& other) : m_impl(newRecord<Impl>(other.impl())) {}

// A moved-from value has no record and reads as the empty text.
MetadataValue::MetadataValue(MetadataValue&& other) noexcept : m_impl(other.m_impl)
{
    // Ownership has passed on; without this both destructors would delete the same record.
    other.m_impl = nullptr;
}

MetadataValue::~MetadataValue()
{
    deleteRecord(m_impl);
}

MetadataValue& MetadataValue::operator=(const MetadataValue& other)
{
    if (this == &other)
        return *this;
    // A moved-from target has no record and needs one before it can take the value.
    if (!m_impl)
        m_impl = newRecord<Impl>();
    m_impl->value = other.impl().value;
    return *this;
}

MetadataValue MetadataValue::text(const char* text)
{
    MetadataValue value;
    // A null pointer is stored as the empty text, since std::string must not be built from null.
    value.m_impl->value = std::string(text ? text : "");
    return value;
}

MetadataValue MetadataValue::number(double number)
{
    MetadataValue value;
    value.m_impl->value = number;
    return value;
}

MetadataValue MetadataValue::integer(long long integer)
{
    MetadataValue value;
    value.m_impl->value = integer;
    return value;
}

MetadataValue MetadataValue::boolean(bool boolean)
{
    MetadataValue value;
    // The argument's exact type picks the alternative, so a bool is stored as a bool and not as a
    // number.
    value.m_impl->value = boolean;
    return value;
}

MetadataValue MetadataValue::numbers(std::vector<double> numbers)
{
    MetadataValue value;
    value.m_impl->value = std::move(numbers);
    return value;
}

// Stands in one shared empty text for a missing record, so the readers below need no null check of
// their own.
const MetadataValue::Impl& MetadataValue::impl() const
{
    static const Impl emptyText;
    return m_impl ? *m_impl : emptyText;
}

MetadataValue::EKind MetadataValue::kind() const
{
    return static_cast<EKind>(impl().value.index());
}

bool MetadataValue::isText() const
{
    return kind() == kText;
}

bool MetadataValue::isNumber() const
{
    return kind() == kNumber;
}

bool MetadataValue::isInteger() const
{
    return kind() == kInteger;
}

bool MetadataValue::isBoolean() const
{
    return kind() == kBoolean;
}

bool MetadataValue::isNumbers() const
{
    return kind() == kNumbers;
}

const char* MetadataValue::asText() const
{
    // The pointer belongs to the stored string and lasts only until this value is changed or
    // destroyed.
    const std::string* text = impl().as<std::string>();
    return text ? text->c_str() : "";
}

// Converts nothing: the integer 3 reads as 0.0 here. Only kind() tells a stored zero from a value
// of another kind.
double MetadataValue::asNumber() const
{
    const double* number = impl().as<double>();
    return number ? *number : 0.0;
}

long long MetadataValue::asInteger() const
{
    const long long* integer = impl().as<long long>();
    return integer ? *integer : 0;
}

bool MetadataValue::asBoolean() const
{
    const bool* boolean = impl().as<bool>();
    return boolean && *boolean;
}

const std::vector<double>& MetadataValue::asNumbers() const
{
    // Static, because the caller gets a reference that must outlive the call.
    static const std::vector<double> none;
    const std::vector<double>* numbers = impl().as<std::vector<double>>();
    return numbers ? *numbers : none;
}

// Swapping allocates nothing and cannot throw. The old record goes to `other`, whose destructor
// deletes it, and moving a value onto itself changes nothing.
MetadataValue& MetadataValue::operator=(MetadataValue&& other) noexcept
{
    std::swap(m_impl, other.m_impl);
    return *this;
}

// Metadata::set stores nothing that fails this. Integers and booleans have no invalid values and
// reach the last line.
bool MetadataValue::isValid() const
{
    if (const std::string* text = impl().as<std::string>())
        return Utf8::isWellFormed(*text);
    if (const double* number = impl().as<double>())
        return std::isfinite(*number);
    // An empty list passes, as there is no number in it to fail.
    if (const std::vector<double>* numbers = impl().as<std::vector<double>>())
        return std::all_of(numbers->begin(), numbers->end(), [](double number) { return std::isfinite(number); });
    return true;
}

// Values of different kinds are never equal: the variant compares its index first, so the integer
// 1 differs from the number 1.0.
bool MetadataValue::operator==(const MetadataValue& other) const
{
    return impl().value == other.impl().value;
}

bool MetadataValue::operator!=(const MetadataValue& other) const
{
    return !(*this == other);
}

} // namespace Quorl
