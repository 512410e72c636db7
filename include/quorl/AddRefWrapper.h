// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_ADDREFWRAPPER_H
#define QUORL_ADDREFWRAPPER_H

namespace Quorl {

/// @addtogroup foundation
/// @{

/// Handle to a ReferenceCounted object: holds one reference while non-null.
/// Equality is object identity.
template <class T>
class AddRefWrapper {
public:
    AddRefWrapper() : m_object(nullptr) {}

    /// Holds a new reference to `object`, or nothing when it is null.
    AddRefWrapper(T* object) : m_object(object)
    {
        if (m_object)
            m_object->addRef();
    }

    /// Holds a reference of its own to `other`'s object.
    AddRefWrapper(const AddRefWrapper& other) : AddRefWrapper(other.m_object) {}

    /// Takes over `other`'s reference without counting; `other` is left empty.
    AddRefWrapper(AddRefWrapper&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }

    /// A handle to a derived class converts to a handle to its base.
    template <class U>
    AddRefWrapper(const AddRefWrapper<U>& other) : AddRefWrapper(other.get())
    {
    }

    /// Takes over the reference of a handle to a derived class without counting;
    /// `other` is left empty, as a move between handles of one class leaves it.
    template <class U>
    AddRefWrapper(AddRefWrapper<U>&& other) noexcept : m_object(other.m_object)
    {
        other.m_object = nullptr;
    }

    ~AddRefWrapper()
    {
        if (m_object)
            m_object->release();
    }

    /// Holds `other`'s object instead, as assigning its pointer does.
    AddRefWrapper& operator=(const AddRefWrapper& other) { return *this = other.m_object; }

    /// Takes over `other`'s reference and leaves `other` empty; moving a handle
    /// into itself changes nothing. `other` is emptied before the old object is
    /// released, so moving from a handle that only the old object keeps alive is safe.
    AddRefWrapper& operator=(AddRefWrapper&& other) noexcept
    {
        if (&other == this)
            return *this;
        T* old = m_object;
        m_object = other.m_object;
        other.m_object = nullptr;
        if (old)
            old->release();
        return *this;
    }

    /// Takes the new reference before releasing the old one, so assigning a
    /// child that only the held object keeps alive is safe.
    AddRefWrapper& operator=(T* object)
    {
        if (object == m_object)
            return *this;
        if (object)
            object->addRef();
        T* old = m_object;
        m_object = object;
        if (old)
            old->release();
        return *this;
    }

    /// The held object; the handle must not be empty.
    T* operator->() const { return m_object; }
    /// The held object; the handle must not be empty.
    T& operator*() const { return *m_object; }
    /// The held object, or null; the handle keeps its reference.
    T* get() const { return m_object; }
    /// True when the handle holds nothing.
    bool isNull() const { return m_object == nullptr; }
    /// True when the handle holds an object.
    explicit operator bool() const { return m_object != nullptr; }

    /// True when both handles hold the same object (or both hold nothing).
    bool operator==(const AddRefWrapper& other) const { return m_object == other.m_object; }
    /// True when the handles hold different objects.
    bool operator!=(const AddRefWrapper& other) const { return m_object != other.m_object; }
    /// True when the handle holds `object` (or is empty and `object` is null).
    bool operator==(const T* object) const { return m_object == object; }
    /// True when the handle does not hold `object`.
    bool operator!=(const T* object) const { return m_object != object; }

private:
    template <class U>
    friend class AddRefWrapper; // the converting move empties the source's pointer

    T* m_object;
};

/// @}

} // namespace Quorl

#endif
