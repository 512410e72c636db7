// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NODELIBRARY_H
#define QUORL_NODELIBRARY_H

#include <quorl/AddRefWrapper.h>
#include <quorl/Export.h>
#include <quorl/Namable.h>
#include <quorl/ReferenceCounted.h>

namespace Quorl {

/// @addtogroup registry
/// @{

class NodeDefinition;

/// A named branch of a runtime's tree of node kinds: an ordered list of node
/// definitions and an ordered list of sub-libraries, each held by reference.
/// Duplicates are allowed; positions count from 0. Names compare whole and exactly.
class QUORL_API NodeLibrary : public Namable, public ReferenceCounted {
public:
    /// Unnamed, with both lists empty.
    NodeLibrary();
    NodeLibrary(const NodeLibrary&) = delete;
    NodeLibrary& operator=(const NodeLibrary&) = delete;

    /// A new library in a handle; a null name leaves it unnamed. Null if its
    /// private state could not be made.
    static const AddRefWrapper<NodeLibrary> createNew(const char* name);

    /// Appends a new definition named `name` (not null).
    void addNode(const char* name);
    /// Appends `definition`; an empty handle is ignored.
    void addNode(AddRefWrapper<NodeDefinition> definition);
    /// Appends `library` to the sub-libraries. Ignores an empty handle, and a
    /// library that would make the tree cyclic (this library, or one that
    /// already contains it somewhere below).
    void addSubLibrary(AddRefWrapper<NodeLibrary> library);
    /// This library if it is named `name` (not null), else the first direct
    /// sub-library of that name, else the first match in each sub-library's
    /// subtree in list order; null if none. `name` is one name, not a path.
    AddRefWrapper<NodeLibrary> findLibrary(const char* name);

    /// The definition at `index`, or null when out of range.
    const AddRefWrapper<NodeDefinition> getNodeAt(int index) const;
    /// The number of this library's own definitions (not those of its sub-libraries).
    int getNumberOfNodes() const;
    /// The number of direct sub-libraries.
    int getNumberOfSubLibraries() const;
    /// The sub-library at `index`, or null when out of range.
    AddRefWrapper<NodeLibrary> getSubLibraryAt(int index) const;
    /// Removes and releases the sub-library at `index`; out of range does nothing.
    void removeSubLibraryAt(int index);
    /// Sorts this library's definitions by name, bytes compared unsigned (so
    /// capitals first); sub-libraries are neither reordered nor sorted.
    void sort();

protected:
    /// Releases the sub-libraries, then the definitions, each first to last.
    ~NodeLibrary() override;

private:
    struct Impl;
    Impl* m_impl;
};

/// @}

} // namespace Quorl

#endif
