// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Namable.h>

#include "foundation/NameObservation.h"
#include "foundation/PooledText.h"
#include "foundation/RecordPool.h"

#include <cstring>

namespace Quorl {

// Keeps an object's name in one TextBlock that is replaced, not edited, on each rename. setName
// and appendString build the new block first and hand it to changeName, which swaps it in between
// the router's two calls if the object is marked. Assignment goes through setName, so it is
// reported too, while a copy-constructed object starts unmarked.
struct Namable::Impl : TextBlock {};

namespace {

// Where the renames of marked objects go; set once by the model.
NameObserver* s_router = nullptr;

// Puts `fresh` in the place of `old` through `install`; the router hears
// before and after when the object is marked.
template <class Record, class Install>
void changeName(Namable& object, TextBlock* old, Record* fresh, const Install& install)
{
    NameObserver* observer = old->flag ? s_router : nullptr;
    if (observer)
        observer->nameChanging(object);
    // A new block starts with its flag clear, so without this the first rename would drop the mark
    // and later ones would go unreported.
    fresh->flag = old->flag;
    // Installed before the old block is released, so m_impl never points at freed memory and
    // nameChanged sees the new name.
    install(fresh);
    TextBlock::release(old);
    if (observer)
        observer->nameChanged(object);
}

} // namespace

bool NameObservation::marked(const Namable& object)
{
    return object.m_impl->flag;
}

void NameObservation::mark(Namable& object, bool marked)
{
    object.m_impl->flag = marked ? 1 : 0;
}

void NameObservation::setRouter(NameObserver* router)
{
    s_router = router;
}

std::string_view NameObservation::storedName(const Namable& object)
{
    return {object.m_impl->text(), object.m_impl->length};
}

Namable::Namable() : m_impl((TextBlock::make<Impl>(""))) {}

Namable::Namable(const char* name) : m_impl((TextBlock::make<Impl>(name ? name : ""))) {}

Namable::Namable(const Namable& other) : m_impl((TextBlock::make<Impl>(other.getName()))) {}

Namable::~Namable()
{
    TextBlock::release(m_impl);
}

const Namable& Namable::operator=(const Namable& other)
{
    setName(other.getName());
    return *this;
}

bool Namable::operator==(const Namable& other) const
{
    // Equal lengths keep memcmp inside both blocks; the mark takes no part.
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
    // Both parts are copied before the old block goes, so `text` may be this object's own name:
    // "ab" becomes "abab".
    Impl* fresh = TextBlock::make<Impl>({m_impl->text(), m_impl->length}, text);
    changeName(*this, m_impl, fresh, [this](Impl* name) { m_impl = name; });
}

} // namespace Quorl
