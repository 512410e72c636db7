// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NETWORKCHANGE_H
#define QUORL_NETWORKCHANGE_H

#include <quorl/FormatExport.h>

#include <string>

namespace Quorl {

/// @addtogroup diff
/// @{

/// One difference between two versions of a network, as NetworkDiff finds it:
/// what changed, the node it belongs to (by id and by its paths in both
/// versions) and, where there are any, the value before and after.
///
/// A port is named by its node, its list and its name; a connection by its
/// delivering end (the node, path and list of the change) and its receiving
/// end (getOtherNodeId, getOtherPath, getOtherList).
class QUORL_FORMAT_API NetworkChange {
public:
    /// What a change is about.
    enum EKind {
        kNodeAdded,       ///< a node of the new version only
        kNodeRemoved,     ///< a node of the old version only
        kNodeRenamed,     ///< values: the old and the new name
        kNodeMoved,       ///< into another compound, or to another position among its siblings; values: the positions
        kNodeTypeChanged, ///< values: the old and the new node type name
        kNodeIdChanged,   ///< the root nodes have different ids; values: the ids
        kCompoundAdded,   ///< the node became a compound node
        kCompoundRemoved, ///< the node is no compound node any more
        kPortAdded,       ///< a port of the new version only
        kPortRemoved,     ///< a port of the old version only
        kPortRenamed,     ///< values: the old and the new name
        kPortMoved,       ///< to another position in its list; values: the positions
        kPortRetyped,     ///< values: the data type names, null for none
        kPortDefaultChanged, ///< values: the old and the new default value
        kPortHiddenChanged,  ///< values: "true" or "false"
        kMetadataChanged,    ///< of a node, its compound or a port; values as JSON literals ("\"text\"", "1.5",
                             ///< "[0, 1]"), null where the key is missing
        kConnectionAdded,
        kConnectionRemoved
    };

    /// An empty kNodeAdded change; NetworkDiff fills in real ones.
    NetworkChange();
    /// A copy of `other`.
    NetworkChange(const NetworkChange& other);
    /// Makes this a copy of `other`.
    NetworkChange& operator=(const NetworkChange& other);
    ~NetworkChange();

    /// What changed.
    EKind getKind() const;
    /// The id of the node the change belongs to (for a connection, its delivering end's node).
    const char* getNodeId() const;
    /// The dotted path of the node or port in the old version; in the new one for an addition.
    const char* getPath() const;
    /// The dotted path in the new version; in the old one for a removal.
    const char* getNewPath() const;
    /// The port list of a port, connection or port metadata change ("inputs",
    /// "outputs", "innerInputs", "innerOutputs"); empty otherwise.
    const char* getList() const;
    /// The metadata key of a kMetadataChanged; empty otherwise.
    const char* getKey() const;
    /// Whose metadata a kMetadataChanged changed: the node's ("node"), its
    /// compound's ("compound") or the port's ("port"); empty otherwise.
    const char* getKeyOwner() const;
    /// The value before the change, null where there is none.
    const char* getOldValue() const;
    /// The value after the change, null where there is none.
    const char* getNewValue() const;
    /// A connection's receiving end: its node's id; empty for other changes.
    const char* getOtherNodeId() const;
    /// A connection's receiving end: the port's dotted path.
    const char* getOtherPath() const;
    /// A connection's receiving end: the port's list, as getList() names it.
    const char* getOtherList() const;

    /// The change as one line without newline, with paths and ids, for example
    /// `renamed node root.blur -> root.soften [0f8fad5b-d9cb-469f-a165-70867728950e]`.
    /// Bytes of names that would break the line (control characters, `\`) are
    /// written as escapes.
    std::string describe() const;
    /// The change as one JSON object, with the keys that apply to it.
    std::string toJson() const;

private:
    friend class NetworkDiff;
    struct Impl;
    Impl* m_impl;
};

/// @}

} // namespace Quorl

#endif
