// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NAMEOBSERVATION_H
#define QUORL_NAMEOBSERVATION_H

#include <cstddef>
#include <cstdint>

namespace Quorl {

class Namable;

/// Told before and after the name of an object it observes changes, so that an
/// index by name can move the object from its old name to its new one.
class NameObserver {
public:
    virtual void nameChanging(Namable& object) = 0;
    virtual void nameChanged(Namable& object) = 0;

protected:
    ~NameObserver() = default;
};

/// An object's membership in the one list that observes its name: how many of
/// the list's entries are this object, and a key the list may keep for finding
/// the first of them again.
struct NameObserverLink {
    NameObserver* observer = nullptr;
    std::uint32_t count = 0;
    std::uint32_t key = 0;
};

/// The links of the observed objects. They are kept beside the objects, since
/// most objects are never observed: a flag in the name record says whether an
/// object has one.
class NameObservation {
public:
    /// The object's link, or null when no list observes it.
    static NameObserverLink* find(const Namable& object);
    /// Gives the object a link (it must have none) and returns it.
    static NameObserverLink& attach(Namable& object);
    /// Makes room for `count` more links at once.
    static void reserve(std::size_t count);
    /// Takes the object's link away, if it has one.
    static void detach(Namable& object) noexcept;
    /// The stored name, as Namable::getName returns it (not through the virtual call).
    static const char* storedName(const Namable& object);
};

} // namespace Quorl

#endif
