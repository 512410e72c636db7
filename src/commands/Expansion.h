// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_EXPANSION_H
#define QUORL_EXPANSION_H

#include "commands/ConnectionEntries.h"

#include <quorl/AddRefWrapper.h>
#include <quorl/Compound.h>
#include <quorl/Node.h>

#include <string>
#include <vector>

namespace Quorl {

/// One ungrouping of a compound node: planned before anything changes, made
/// asking the owners, then taken back and made again exactly, asking nobody.
/// ExpandCompoundCommand and the edit journal's step share it, so that either
/// can take it back while the other keeps it.
class Expansion {
public:
    struct Rename {
        AddRefWrapper<Node> node;
        std::string before;
        std::string after;
    };

    Expansion(const AddRefWrapper<Node>& compoundNode, const AddRefWrapper<Compound>& parent,
              const AddRefWrapper<Compound>& compound);

    /// Plans and makes the expansion, asking the owners. False, with the
    /// network as it was, when the compound node no longer stands in its parent
    /// or an owner refuses; also false when an owner edited the network while
    /// it was asked, with what this expansion changed taken back as far as the
    /// network still allows.
    bool perform();

    /// True when the network stands as the expansion left it.
    bool standsExpanded() const;
    /// True when the network stands as it was before the expansion.
    bool standsCollapsed() const;
    /// From before the expansion to after it, asking nobody; standsCollapsed() first.
    void expand();
    /// From after the expansion back to before it, asking nobody; standsExpanded() first.
    void collapse();

    const AddRefWrapper<Compound>& parent() const { return m_parent; }
    const std::vector<Rename>& renames() const { return m_renames; }
    int droppedConnections() const { return m_dropped; }

    /// A connection list the expansion changes, as it was and as it becomes.
    struct ListChange {
        AddRefWrapper<Port> port;
        PortSequence before;
        PortSequence after;
    };

private:
    bool askToMoveNodes();
    void moveNodesOut();
    void moveNodesBack();
    void forgetPlan();

    AddRefWrapper<Node> m_compoundNode;
    AddRefWrapper<Compound> m_parent;
    AddRefWrapper<Compound> m_compound;
    int m_place = -1; ///< of the compound node in the parent's list
    std::vector<AddRefWrapper<Node>> m_moved;
    std::vector<Rename> m_renames;
    std::vector<ListChange> m_lists;
    int m_dropped = 0;
};

} // namespace Quorl

#endif
