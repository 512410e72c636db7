// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Namable.h>

#include "foundation/NameObservation.h"
#include "foundation/RecordPool.h"

#include <cstring>
#include <functional>
#include <unordered_map>
#include <utility>

namespace Quorl {

namespace {

// The name itself, its characters and terminating null right after this
// header, in one pooled block sized to the name.
struct NameText {
    std::uint32_t length : 31;
    std::uint32_t observed : 1; ///< a list observes the object; see NameObservation

    const char* text() const { return reinterpret_cast<const char*>(this + 1); }
    char* text() { return reinterpret_cast<char*>(this + 1); }
    std::size_t blockSize() const { return blockSizeFor(length); }
    static std::size_t blockSizeFor(std::size_t length) { return sizeof(NameText) + length + 1; }
};

} // namespace

struct Namable::Impl : NameText {};

namespace {

// A record holding `first` followed by `second`.
NameText* makeName(const char* first, std::size_t firstLength, const char* second = "", std::size_t secondLength = 0)
{
    const std::size_t length = firstLength + secondLength;
    auto* impl = static_cast<NameText*>(allocateBlock(NameText::blockSizeFor(length)));
    impl->length = static_cast<std::uint32_t>(length);
    impl->observed = 0;
    std::memcpy(impl->text(), first, firstLength);
    std::memcpy(impl->text() + firstLength, second, secondLength);
    impl->text()[length] = '\0';
    return impl;
}

NameText* makeName(const char* name)
{
    return makeName(name, std::strlen(name));
}

void releaseName(NameText* impl) noexcept
{
    releaseBlock(impl, impl->blockSize());
}

// Puts `fresh` in the place of `old` through `install`; the list observing the
// object hears before and after.
template <class Install>
void changeName(Namable& object, NameText* old, NameText* fresh, const Install& install)
{
    const NameObserverLink* link = NameObservation::find(object);
    NameObserver* observer = link ? link->observer : nullptr;
    if (observer)
        observer->nameChanging(object);
    fresh->observed = old->observed;
    install(fresh);
    releaseName(old);
    if (observer)
        observer->nameChanged(object);
}

using LinkMap = std::unordered_map<const Namable*, NameObserverLink, std::hash<const Namable*>,
                                   std::equal_to<const Namable*>,
                                   PoolAllocator<std::pair<const Namable* const, NameObserverLink>>>;

// Lives as long as the process, like the pools its entries come from.
LinkMap& links()
{
    static LinkMap* const map = new LinkMap;
    return *map;
}

} // namespace

NameObserverLink* NameObservation::find(const Namable& object)
{
    if (!object.m_impl->observed)
        return nullptr;
    return &links().find(&object)->second;
}

NameObserverLink& NameObservation::attach(Namable& object)
{
    object.m_impl->observed = 1;
    return links()[&object];
}

void NameObservation::detach(Namable& object) noexcept
{
    if (!object.m_impl->observed)
        return;
    object.m_impl->observed = 0;
    links().erase(&object);
}

const char* NameObservation::storedName(const Namable& object)
{
    return object.m_impl->text();
}

Namable::Namable() : m_impl(static_cast<Impl*>(makeName(""))) {}

Namable::Namable(const char* name) : m_impl(static_cast<Impl*>(makeName(name ? name : ""))) {}

Namable::Namable(const Namable& other) : m_impl(static_cast<Impl*>(makeName(other.getName()))) {}

Namable::~Namable()
{
    NameObservation::detach(*this);
    releaseName(m_impl);
}

const Namable& Namable::operator=(const Namable& other)
{
    setName(other.getName());
    return *this;
}

bool Namable::operator==(const Namable& other) const
{
    return m_impl->length == other.m_impl->length &&
           std::memcmp(m_impl->text(), other.m_impl->text(), m_impl->length) == 0;
}

const char* Namable::getName() const
{
    return m_impl->text();
}

void Namable::setName(const char* name)
{
    if (name)
        changeName(*this, m_impl, makeName(name), [this](NameText* fresh) { m_impl = static_cast<Impl*>(fresh); });
}

void Namable::appendString(const char* text)
{
    if (!text)
        return;
    NameText* fresh = makeName(m_impl->text(), m_impl->length, text, std::strlen(text));
    changeName(*this, m_impl, fresh, [this](NameText* name) { m_impl = static_cast<Impl*>(name); });
}

} // namespace Quorl
