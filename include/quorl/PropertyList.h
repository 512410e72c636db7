// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PROPERTYLIST_H
#define QUORL_PROPERTYLIST_H

#include <quorl/Export.h>

namespace Quorl {

/// @addtogroup foundation
/// @{

/// A small value-type tree of texts: ordered key/value pairs and ordered named
/// child lists. Duplicates are kept; lookups find the first match. Copies are
/// deep. Pointers handed out stay valid until the list holding the entry is
/// changed by an addition or removeAll, a list above it changes its children,
/// or it is destroyed or assigned. Text arguments and out-parameters must not be null.
class QUORL_API PropertyList {
public:
    PropertyList();
    /// A deep copy of `other`'s pairs and child lists.
    PropertyList(const PropertyList& other);
    ~PropertyList();
    /// Replaces everything by deep copies of `other`'s; self-assignment changes nothing.
    const PropertyList& operator=(const PropertyList& other);

    /// Appends the pair; an existing pair with the same key stays as it is.
    void addStringPair(const char* key, const char* value);
    /// Appends an empty child list named `name` and returns the stored child.
    PropertyList* addChildList(const char* name);
    /// The first child named `name`, or null.
    PropertyList* getChildList(const char* name);
    /// The number of child lists, duplicates included.
    int getNumberOfChildList() const;
    /// Writes the child's name and list and returns true for a valid index;
    /// otherwise returns false and writes nothing.
    bool getChildListAt(int index, const char** name, PropertyList** list);
    /// The number of pairs, duplicates included.
    int getNumberOfPairs() const;
    /// Writes the pair's texts and returns true for a valid index; otherwise
    /// returns false and writes nothing.
    bool getStringPairAt(int index, const char** key, const char** value) const;
    /// The value of the first pair whose key equals `key`, or null.
    const char* getStringPairValue(const char* key) const;
    /// Removes all pairs and children; the list stays usable.
    void removeAll();

private:
    struct Impl;
    Impl* m_impl;
};

/// @}

} // namespace Quorl

#endif
