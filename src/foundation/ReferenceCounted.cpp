// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/ReferenceCounted.h>

namespace Quorl {

// Keeps the count inside the object, which starts at 0 with no holder and is destroyed when
// release brings the count to 0 or below.
ReferenceCounted::ReferenceCounted() : m_refCount(0) {}

ReferenceCounted::ReferenceCounted(const ReferenceCounted&) : m_refCount(0) {}

ReferenceCounted& ReferenceCounted::operator=(const ReferenceCounted&)
{
    // The count belongs to this object's holders, so assignment leaves it alone.
    return *this;
}

ReferenceCounted::~ReferenceCounted() = default;

void ReferenceCounted::addRef()
{
    ++m_refCount;
}

void ReferenceCounted::release()
{
    if (--m_refCount <= 0)
        deleteThis();
}

int ReferenceCounted::getRefCount() const
{
    return m_refCount;
}

void ReferenceCounted::deleteThis()
{
    delete this;
}

} // namespace Quorl
