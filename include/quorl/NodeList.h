// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NODELIST_H
#define QUORL_NODELIST_H

#include <quorl/AddRefWrapper.h>
#include <quorl/Export.h>
#include <quorl/ReferenceCounted.h>

namespace Quorl {

/// @addtogroup model
/// @{

class Compound;
class Node;

/// The ordered nodes of one compound. It holds a reference to each entry, keeps
/// their parent compound in step with its own and asks that compound before a
/// node joins or leaves. A list without parent compound accepts and removes
/// nothing. Duplicates are allowed; positions count from 0.
class QUORL_API NodeList : public ReferenceCounted {
public:
    /// Empty, without parent compound.
    NodeList();
    /// Same entries (a reference each) at count 0, without parent compound.
    NodeList(const NodeList& other);
    /// Takes `other`'s entries (a reference each) and releases its own; keeps its
    /// parent compound and count.
    const NodeList& operator=(const NodeList& other);

    /// A new empty list in a handle.
    static const AddRefWrapper<NodeList> createNew();

    /// Appends `node` (null gives false). Sets its parent compound to the list's first,
    /// then asks the compound `onNodeAdd`; if refused restores the node's previous
    /// parent compound and returns false. False without a parent compound, and
    /// without asking, when `node` owns the compound or stands above it (a
    /// network cannot hold itself).
    bool add(const AddRefWrapper<Node>& node);
    /// Removes the first entry identical to `node`. Asks the compound
    /// `onNodeRemove` first (false if refused), then calls Node::onThisNodeDeleted
    /// and ends, at both ends, every connection between the node (with everything
    /// inside it) and the rest of the network, whatever that hook did; then
    /// releases it. False without a parent compound or when the node is not
    /// listed; nothing is asked then.
    bool remove(const AddRefWrapper<Node>& node);

    /// The entry at `index`, or null when out of range.
    AddRefWrapper<Node> operator[](int index) const;
    /// The first entry named exactly `name`, or null (also for a null name).
    AddRefWrapper<Node> operator[](const char* name) const;
    /// The position of the first entry identical to `node`; -1 if none or null.
    /// A node that a list removed keeps naming its compound (getParentCompound),
    /// so this is how to tell whether it still stands there. Without reading
    /// the whole list once a long list is indexed.
    int findNode(const AddRefWrapper<Node>& node) const;
    /// The number of entries.
    int size() const;

    /// The compound the list belongs to, null if none.
    AddRefWrapper<Compound> getParentCompound() const;
    /// Stores `compound` and makes it the parent compound of every entry.
    void setParentCompound(Compound* compound);

protected:
    /// Releases every entry; asks nothing. Nodes destroyed in turn inside them are
    /// released one after another rather than from within each other, so any
    /// depth of nesting is destroyed in constant stack space.
    ~NodeList() override;

private:
    // Looks up names that are part of a longer text, such as a dotted path.
    friend class NameLookup;
    // Moves nodes between lists, and puts them back for undo, keeping their connections.
    friend class NodeListEdit;

    // Puts entries back at their positions as an edit journal replays a change.
    friend struct ModelRestore;

    struct Impl;
    Impl* m_impl;
};

/// @}

} // namespace Quorl

#endif
