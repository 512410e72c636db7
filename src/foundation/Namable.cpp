// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Namable.h>

#include "foundation/NameObservation.h"

#include <string>

namespace Quorl {

struct Namable::Impl {
    std::string name;
    NameObserverLink link;
};

namespace {

// Tells the observing list, if any, before and after the name changes.
template <class Change>
void changeName(Namable& object, const NameObserverLink& link, std::string& name, const Change& change)
{
    NameObserver* observer = link.observer;
    if (observer)
        observer->nameChanging(object);
    change(name);
    if (observer)
        observer->nameChanged(object);
}

} // namespace

NameObserverLink& NameObservation::link(Namable& object)
{
    return object.m_impl->link;
}

const char* NameObservation::storedName(const Namable& object)
{
    return object.m_impl->name.c_str();
}

Namable::Namable() : m_impl(new Impl) {}

Namable::Namable(const char* name) : m_impl(new Impl{name ? name : "", {}}) {}

Namable::Namable(const Namable& other) : m_impl(new Impl{other.getName(), {}}) {}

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
        changeName(*this, m_impl->link, m_impl->name, [name](std::string& stored) { stored = name; });
}

void Namable::appendString(const char* text)
{
    if (text)
        changeName(*this, m_impl->link, m_impl->name, [text](std::string& stored) { stored += text; });
}

} // namespace Quorl
