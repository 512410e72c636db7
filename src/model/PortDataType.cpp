// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/PortDataType.h>

namespace Quorl {

// A data type carries no state beyond its Namable base: the private record is empty, equality is
// the base's comparison, and createNew hands each new object straight to a handle.
struct PortDataType::Impl {};

PortDataType::PortDataType(const char* name) : m_impl(new Impl)
{
    Namable::setName(name);
}

PortDataType::~PortDataType()
{
    delete m_impl;
}

const AddRefWrapper<PortDataType> PortDataType::createNew(const char* name)
{
    return AddRefWrapper<PortDataType>(new PortDataType(name));
}

bool PortDataType::operator==(const PortDataType& other) const
{
    return Namable::operator==(other);
}

} // namespace Quorl
