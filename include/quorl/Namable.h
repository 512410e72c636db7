// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NAMABLE_H
#define QUORL_NAMABLE_H

#include <quorl/Export.h>

namespace Quorl {

/// @addtogroup foundation
/// @{

/// Base of everything that has a name, and the value type in which dotted
/// path names are returned.
class QUORL_API Namable {
public:
    /// Empty name.
    Namable();
    /// Copies `name`, which must not be null.
    explicit Namable(const char* name);
    /// Copies `other.getName()`, so a class that overrides getName supplies its own.
    Namable(const Namable& other);
    virtual ~Namable();

    /// Renames this object through the virtual setName(other.getName()).
    const Namable& operator=(const Namable& other);
    /// Compares the stored names byte for byte (not through getName).
    bool operator==(const Namable& other) const;

    /// The name; valid until the name next changes or the object goes.
    virtual const char* getName() const;
    /// Replaces the name; a null pointer leaves it unchanged.
    virtual void setName(const char* name);
    /// Appends `text` to the name; a null pointer does nothing.
    virtual void appendString(const char* text);

private:
    // The library's name indexes hear of renames through it.
    friend class NameObservation;

    struct Impl;
    Impl* m_impl;
};

/// @}

} // namespace Quorl

#endif
