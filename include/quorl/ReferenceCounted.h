// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_REFERENCECOUNTED_H
#define QUORL_REFERENCECOUNTED_H

#include <quorl/Export.h>

namespace Quorl {

/// @addtogroup foundation
/// @{

/// Base of every shared model object: an intrusive, single-threaded reference
/// count. A new object starts at 0; the release that brings the count to 0 or
/// below destroys the object through deleteThis().
class QUORL_API ReferenceCounted {
public:
    ReferenceCounted();
    /// A copy starts at count 0: the count belongs to the object, not its value.
    ReferenceCounted(const ReferenceCounted& other);
    /// Leaves this object's count unchanged.
    ReferenceCounted& operator=(const ReferenceCounted& other);

    /// Increments the count; each addRef needs one release.
    void addRef();
    /// Decrements the count and destroys the object when it reaches 0 or less.
    void release();
    /// The current count, for hosts and tests that need to observe it.
    int getRefCount() const;

    /// Destroys the object through its virtual destructor and frees it.
    virtual void deleteThis();

protected:
    virtual ~ReferenceCounted();

private:
    int m_refCount;
};

/// @}

} // namespace Quorl

#endif
