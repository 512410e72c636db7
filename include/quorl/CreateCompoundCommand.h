// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_CREATECOMPOUNDCOMMAND_H
#define QUORL_CREATECOMPOUNDCOMMAND_H

#include <quorl/Export.h>

namespace Quorl {

/// @addtogroup commands
/// @{

class Container;

/// Collapses chosen nodes of a compound into a new compound node made by that
/// compound's createNewCompound; every connection that crosses the selection is
/// rerouted through a new compound port pair of its own. The collapse itself is
/// not undoable: undo and redo only report whether the command is configured.
/// Not copyable.
///
/// Collapsing needs a compound class whose createNewCompound makes compound nodes:
/// @snippet ReferenceSnippets.cpp host-compound
/// With it, two nodes of the root's compound become the compound node Root.Pair:
/// @snippet ReferenceSnippets.cpp create-compound-command
class QUORL_API CreateCompoundCommand {
public:
    /// No container, no parent compound, no chosen nodes, new name "Compound".
    CreateCompoundCommand();
    ~CreateCompoundCommand();
    CreateCompoundCommand(const CreateCompoundCommand&) = delete;
    CreateCompoundCommand& operator=(const CreateCompoundCommand&) = delete;

    /// Chooses the compound of the node at `parentPath`. False for a null container
    /// or a node without compound (the parent compound is then empty); true, with
    /// the parent compound unchanged, when no node has that path.
    bool setParentCompound(Container* container, const char* parentPath);
    /// The name handed to createNewCompound.
    void setNewCompoundName(const char* name);
    /// Chooses the parent compound's node named `nodeName`, once per name. False
    /// when not configured or there is no such node.
    bool addNodeToMove(const char* nodeName);
    /// Performs the collapse, chosen nodes in name order, then forgets the container
    /// and parent compound. A connection counts as inside the selection when both
    /// ends belong to chosen nodes themselves; a port of another node that merely
    /// shares a chosen node's name is outside. A node any part of whose move is
    /// refused before it moves (a pair, a removal, the route outside the new
    /// compound, leaving the parent, joining the new compound) stays in the parent
    /// with its connections as they were and the pairs made for it are deleted; a
    /// connection between it and a node that moved gets a new pair at the end. A
    /// connection whose route through its pair is refused after the move stays as
    /// it was, across the new compound's edge. Moved nodes keep their metadata;
    /// the new compound node gets a "ui:position" at the mean of the moved
    /// nodes' positions, if any of them has one. False, with nothing changed,
    /// when not configured or createNewCompound gives null. Not undoable.
    bool doit();
    /// Full path of the new compound node; "" until a doit succeeded.
    const char* getCreatedCompoundPath() const;
    /// Chooses the parent compound again from the stored path; changes no network.
    /// False when not configured (always so after a doit).
    bool undo(Container* container);
    /// True when configured; changes no network and ignores `container`.
    bool redo(Container* container);

private:
    struct Impl;
    Impl* m_impl;
};

/// @}

} // namespace Quorl

#endif
