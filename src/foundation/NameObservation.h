// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NAMEOBSERVATION_H
#define QUORL_NAMEOBSERVATION_H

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
/// the first of them again. Null observer: no list observes the object.
struct NameObserverLink {
    NameObserver* observer = nullptr;
    std::uint32_t count = 0;
    std::uint32_t key = 0;
};

/// Access to the observation data inside a Namable's private record.
class NameObservation {
public:
    static NameObserverLink& link(Namable& object);
    /// The stored name, as Namable::getName returns it (not through the virtual call).
    static const char* storedName(const Namable& object);
};

} // namespace Quorl

#endif
