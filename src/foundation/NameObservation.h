// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NAMEOBSERVATION_H
#define QUORL_NAMEOBSERVATION_H

#include <string_view>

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

/// Which objects an index by name holds. A flag in the object's name record
/// marks it, so that nothing is kept per object: the renames of a marked
/// object go to the one router the model sets, which finds the index from
/// where the object stands. A mark may outlive the index (the router then
/// finds nothing to tell); an object an index holds is always marked.
class NameObservation {
public:
    static bool marked(const Namable& object);
    static void mark(Namable& object, bool marked);
    /// The observer of every marked object's renames.
    static void setRouter(NameObserver* router);
    /// The stored name, as Namable::getName returns it (not through the virtual call).
    static std::string_view storedName(const Namable& object);
};

} // namespace Quorl

#endif
