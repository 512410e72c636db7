// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_ADDREFWRAPPER_H
#define QUORL_ADDREFWRAPPER_H

namespace Quorl {

/// Handle to a ReferenceCounted object: holds one reference while non-null.
/// Equality is object identity.
template <class T>
class AddRefWrapper {
public:
    AddRefWrapper() : m_object(nullptr) {}

    AddRefWrapper(T* object) : m_object(object)
    {
        if (m_object)
            m_object->addRef();
    }

    AddRefWrapper(const AddRefWrapper& other) : AddRefWrapper(other.m_object) {}

    /// Takes over `other`'s reference without counting; `other` is left empty.
    AddRefWrapper(AddRefWrapper&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }

    /// A handle to a derived class converts to a handle to its base.
    template <class U>
    AddRefWrapper(const AddRefWrapper<U>& other) : AddRefWrapper(other.get())
    {
    }

    ~AddRefWrapper()
    {
        if (m_object)
            m_object->release();
    }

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

    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    T* get() const { return m_object; }
    bool isNull() const { return m_object == nullptr; }
    explicit operator bool() const { return m_object != nullptr; }

    bool operator==(const AddRefWrapper& other) const { return m_object == other.m_object; }
    bool operator!=(const AddRefWrapper& other) const { return m_object != other.m_object; }
    bool operator==(const T* object) const { return m_object == object; }
    bool operator!=(const T* object) const { return m_object != object; }

private:
    T* m_object;
};

} // namespace Quorl

#endif
