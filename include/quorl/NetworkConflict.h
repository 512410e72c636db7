// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NETWORKCONFLICT_H
#define QUORL_NETWORKCONFLICT_H

#include <quorl/FormatExport.h>

#include <string>

namespace Quorl {

/// @addtogroup diff
/// @{

/// One change of a three-way merge that could not be taken as it was
/// (NetworkMerge): the merged network holds ours' side of it.
class QUORL_FORMAT_API NetworkConflict {
public:
    /// Why a change could not be taken as it was.
    enum EKind {
        kBothChanged,      ///< both sides changed one thing differently; ours' value is kept
        kRemovedByOurs,    ///< ours removed a node or port that theirs changed; it stays removed
        kRemovedByTheirs,  ///< theirs removed a node or port that ours changed; ours' version is kept
        kNameClash,        ///< two nodes of one compound would have one name; theirs' change is left out
        kCompoundLoop,     ///< moves would put a compound node inside itself; theirs' move is left out
        kConnectionRefused ///< a connection of theirs would close a loop, or the network refused it; left out
    };

    /// An empty kBothChanged conflict; NetworkMerge fills in real ones.
    NetworkConflict();
    /// A copy of `other`.
    NetworkConflict(const NetworkConflict& other);
    /// Makes this a copy of `other`.
    NetworkConflict& operator=(const NetworkConflict& other);
    ~NetworkConflict();

    /// What kind of conflict it is.
    EKind getKind() const;
    /// The id of the node it concerns (for a connection, its delivering end's node).
    const char* getNodeId() const;
    /// That node's dotted path in the merged network, or in the side that still has it.
    const char* getPath() const;
    /// For kBothChanged, ours' value (null for "none"); null otherwise.
    const char* getOurs() const;
    /// For kBothChanged, theirs' value (null for "none"); null otherwise.
    const char* getTheirs() const;
    /// The conflict as one line without newline, starting "conflict: ", with
    /// paths and ids and what the merged network holds.
    const char* describe() const;

private:
    friend class NetworkMerge;
    struct Impl;
    Impl* m_impl;
};

/// @}

} // namespace Quorl

#endif
