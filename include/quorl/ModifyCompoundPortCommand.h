// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_MODIFYCOMPOUNDPORTCOMMAND_H
#define QUORL_MODIFYCOMPOUNDPORTCOMMAND_H

#include <quorl/Export.h>
#include <quorl/PortIOType.h>

namespace Quorl {

/// @addtogroup commands
/// @{

class Container;

/// Creates, deletes and renames compound port pairs of one compound as one
/// undoable edit. Operations are queued, then applied in a fixed order: renames,
/// creations, deletions, each kind in queuing order; undo takes back deletions,
/// creations, renames, each kind in reverse order. A compound port is found by
/// name among the inner inputs, then the inner outputs; a deletion passes over
/// pairs the same apply created. A rename gives both ports of the pair the new
/// name or, if either owner refuses it, leaves both as they were. Not copyable.
///
/// Two port pairs made in one step, and taken back in one:
/// @snippet ReferenceSnippets.cpp modify-compound-port-command
class QUORL_API ModifyCompoundPortCommand {
public:
    /// Empty queues, no container, no compound.
    ModifyCompoundPortCommand();
    ~ModifyCompoundPortCommand();
    ModifyCompoundPortCommand(const ModifyCompoundPortCommand&) = delete;
    ModifyCompoundPortCommand& operator=(const ModifyCompoundPortCommand&) = delete;

    /// Chooses the compound of the node at `parentPath`. False for a null container
    /// or a node without compound (the compound is then empty); true, with the
    /// compound unchanged, when no node has that path.
    bool setParentCompound(Container* container, const char* parentPath);
    /// Queues a new pair: an input for kPortInput, else an output, with the data
    /// type the container's runtime has under `dataTypeName`. False, queuing
    /// nothing, without compound, runtime or such a data type.
    bool createPort(PortIOType type, const char* name, const char* dataTypeName);
    /// Queues the deletion of the pair named `name`. False, queuing nothing,
    /// without compound or when no such compound port exists now.
    bool deletePort(const char* name);
    /// Queues renaming the pair `oldName` to `newName`. False, queuing nothing,
    /// without compound or when no such compound port exists now.
    bool renamePort(const char* oldName, const char* newName);
    /// Applies the queue. A deletion first records and removes the connections
    /// of both ports of the pair, and makes them again if the deletion is refused.
    /// Records that fail are skipped by undo; returns true. Undoable.
    bool doit();
    /// Takes back what the last apply did, acting on the very pairs it created,
    /// renamed or deleted: deleted pairs come back at their old positions on both
    /// sides (at the end of both if an owner refuses the move) with data types,
    /// default values, hidden flags, metadata and every connection at its old position at
    /// both ends, the owners asked for each. Ignores `container`.
    void undo(Container* container);
    /// Applies the queue again, as doit does. Ignores `container`.
    void redo(Container* container);
    /// How many queued operations the last doit, undo or redo could not carry out;
    /// 0 when all were, and before the first. An operation counts when its pair
    /// was not found or an owner refused a part of it (a name, a pair, a removal,
    /// a move or a connection on undo); one that failed when applied counts for
    /// that apply, not for the undo that then skips it.
    int getFailedCount() const;

private:
    struct Impl;
    Impl* m_impl;
};

/// @}

} // namespace Quorl

#endif
