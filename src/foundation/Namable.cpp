// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Namable.h>

#include "foundation/NameObservation.h"
#include "foundation/PooledText.h"
#include "foundation/RecordPool.h"

#include <cstring>
#include <functional>
#include <unordered_map>
#include <utility>

namespace Quorl {

struct Namable::Impl : TextBlock {};

namespace {

// Puts `fresh` in the place of `old` through `install`; the list observing the
// object hears before and after.
template <class Record, class Install>
void changeName(Namable& object, TextBlock* old, Record* fresh, const Install& install)
{
    const NameObserverLink* link = NameObservation::find(object);
    NameObserver* observer = link ? link->observer : nullptr;
    if (observer)
        observer->nameChanging(object);
    fresh->flag = old->flag;
    install(fresh);
    TextBlock::release(old);
    if (observer)
        observer->nameChanged(object);
}

using LinkMap =
    std::unordered_map<const Namable*, NameObserverLink, std::hash<const Namable*>, std::equal_to<const Namable*>,
                       PoolAllocator<std::pair<const Namable* const, NameObserverLink>>>;

// An empty map with more buckets than this gives them back.
constexpr std::size_t kKeptLinkBuckets = 1024;

// Lives as long as the process, like the pools its entries come from.
LinkMap& links()
{
    static LinkMap* const map = new LinkMap;
    return *map;
}

} // namespace

NameObserverLink* NameObservation::find(const Namable& object)
{
    if (!object.m_impl->flag)
        return nullptr;
    return &links().find(&object)->second;
}

NameObserverLink& NameObservation::attach(Namable& object)
{
    object.m_impl->flag = 1;
    return links()[&object];
}

void NameObservation::reserve(std::size_t count)
{
    LinkMap& map = links();
    map.reserve(map.size() + count);
}

void NameObservation::detach(Namable& object) noexcept
{
    if (!object.m_impl->flag)
        return;
    object.m_impl->flag = 0;
    LinkMap& map = links();
    map.erase(&object);
    // An empty map keeps its buckets; those of a large index go back with it.
    if (map.empty() && map.bucket_count() > kKeptLinkBuckets)
        LinkMap().swap(map);
}

const char* NameObservation::storedName(const Namable& object)
{
    return object.m_impl->text();
}

Namable::Namable() : m_impl((TextBlock::make<Impl>(""))) {}

Namable::Namable(const char* name) : m_impl((TextBlock::make<Impl>(name ? name : ""))) {}

Namable::Namable(const Namable& other) : m_impl((TextBlock::make<Impl>(other.getName()))) {}

Namable::~Namable()
{
    NameObservation::detach(*this);
    TextBlock::release(m_impl);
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
        changeName(*this, m_impl, TextBlock::make<Impl>(name), [this](Impl* fresh) { m_impl = fresh; });
}

void Namable::appendString(const char* text)
{
    if (!text)
        return;
    Impl* fresh = TextBlock::make<Impl>({m_impl->text(), m_impl->length}, text);
    changeName(*this, m_impl, fresh, [this](Impl* name) { m_impl = name; });
}

} // namespace Quorl
