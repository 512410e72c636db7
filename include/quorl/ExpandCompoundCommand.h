// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_EXPANDCOMPOUNDCOMMAND_H
#define QUORL_EXPANDCOMPOUNDCOMMAND_H

#include <quorl/AddRefWrapper.h>
#include <quorl/Export.h>

#include <string>
#include <utility>
#include <vector>

namespace Quorl {

/// @addtogroup commands
/// @{

class Container;
class Node;

/// Ungroups a compound node, the inverse of CreateCompoundCommand: the nodes of
/// its compound move into the parent compound at the compound node's place, in
/// their order, every connection through a compound port pair becomes a direct
/// one, and the compound node goes. Collapsing nodes and expanding the new
/// compound gives back the network as it was, connection lists in their order.
/// The expansion is undoable through undo and redo. Not copyable.
/// Inside an EditJournal, doit is one step, "Ungroup", that the journal takes
/// back and makes again the same way.
///
/// @snippet ReferenceSnippets.cpp expand-compound-command
class QUORL_API ExpandCompoundCommand {
public:
    /// Not configured.
    ExpandCompoundCommand();
    ~ExpandCompoundCommand();
    ExpandCompoundCommand(const ExpandCompoundCommand&) = delete;
    ExpandCompoundCommand& operator=(const ExpandCompoundCommand&) = delete;

    /// Chooses the compound node at `nodePath` in `container`. False, leaving
    /// the command unconfigured, for a null argument, a path that names no node,
    /// a node without compound, or the root node (which has no parent to
    /// expand into).
    bool setCompoundNode(Container* container, const char* nodePath);
    /// Chooses the compound node `node` itself, which a path cannot name when
    /// an earlier node of its compound has its name. False, leaving the command
    /// unconfigured, for a null node, a node without compound, or a node that
    /// stands in no compound.
    bool setCompoundNode(const AddRefWrapper<Node>& node);

    /// Performs the expansion:
    /// - every node of the compound moves, in order, to the compound node's
    ///   place in the parent's list, with its connections and everything inside it;
    /// - a moved node whose name another node of the parent has (or an earlier
    ///   moved node took) gets the name with the first free number appended,
    ///   "Blur" becoming "Blur1", "Blur2", ...; see getRenames();
    /// - each connection through a pair becomes direct: every outside source of a
    ///   compound input feeds every inner port its inner input fed, and every
    ///   inner producer of a compound output feeds every outside port it fed,
    ///   with multiplicity, each new entry where the pair's entry stood;
    /// - a connection to a pair whose other side has none goes (see
    ///   getDroppedConnectionCount()), and then the compound node is removed.
    ///
    /// Asks, as the collapse does, onPortRemoveConnection for the connections
    /// taken out and onPortAddConnection for those made, the compound
    /// onNodeRemove and the parent onNodeAdd for each moved node, and the parent
    /// onNodeRemove for the compound node. If any refuses, everything is put
    /// back as it was and the result is false; false too when not configured,
    /// when the compound node is no longer in its parent, and once done.
    bool doit();

    /// Takes the expansion back exactly: the compound node, its compound, the
    /// nodes and their names, every connection list in its order. Asks no owner
    /// hook, since the owners agreed to the edit. False, with nothing changed,
    /// for a null container, when the command is not done, or when the network
    /// is no longer as the expansion left it.
    bool undo(Container* container);
    /// Performs the expansion again, as doit left it, asking nobody. False, with
    /// nothing changed, for a null container, when the command is not undone,
    /// or when the network is no longer as undo left it.
    bool redo(Container* container);

    /// The moved nodes that got a new name, as (old name, new name), in the
    /// compound's order; empty until a doit succeeded.
    std::vector<std::pair<std::string, std::string>> getRenames() const;
    /// How many connections went because their pair had nothing on the other
    /// side; 0 until a doit succeeded.
    int getDroppedConnectionCount() const;

private:
    struct Impl;
    Impl* m_impl;
};

/// @}

} // namespace Quorl

#endif
