// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Namable.h>

#include <string>

namespace Quorl {

struct Namable::Impl {
    std::string name;
};

Namable::Namable() : m_impl(new Impl) {}

Namable::Namable(const char* name) : m_impl(new Impl{name ? name : ""}) {}

Namable::Namable(const Namable& other) : m_impl(new Impl{other.getName()}) {}

Namable::~Namable()
{
    delete m_impl;
}

const Namable& Namable::operator=(const Namable& other)
{
    setName(other.getName());
    return *this;
}

bool Namable::operator==(const Namable& other) const
{
    return m_impl->name == other.m_impl->name;
}

const char* Namable::getName() const
{
    return m_impl->name.c_str();
}

void Namable::setName(const char* name)
{
    if (name)
        m_impl->name = name;
}

void Namable::appendString(const char* text)
{
    if (text)
        m_impl->name += text;
}

} // namespace Quorl
