// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_CONTAINER_H
#define QUORL_CONTAINER_H

#include <quorl/AddRefWrapper.h>
#include <quorl/Export.h>
#include <quorl/PortIOType.h>

namespace Quorl {

/// @addtogroup model
/// @{

class Node;
class Port;
class Runtime;

/// The root of one network document, implemented by the host. The library
/// resolves dotted paths against it: the first name is the root node's, each
/// further one a node in the compound of the one before, and in a port path the
/// last one is a port. A process-wide registry maps UUID texts to containers.
/// Path and UUID arguments must not be null; lookups change nothing.
///
/// The smallest document a host can write:
/// @snippet ReferenceSnippets.cpp document
/// Finding nodes and ports in it by path:
/// @snippet ReferenceSnippets.cpp container
class QUORL_API Container {
public:
    /// Where findPortFromPath looks. Any other value acts as eNodePortsOnly.
    enum ESearchMode : int {
        eNodePortsOnly = 0,     ///< the named node's own port list only
        eIncludeInnerPorts = 1, ///< then the matching inner list of the node's compound
    };

    Container() = default;
    /// The interface holds no state; a copy is registered under no UUID.
    Container(const Container&) = default;
    /// The interface holds no state; a copy is registered under no UUID.
    Container& operator=(const Container&) = default;
    /// Leaves the UUID registry as it is: register the UUID again with null first.
    virtual ~Container();

    /// The document's root node; null means every path lookup fails.
    virtual AddRefWrapper<Node> getRootNode() = 0;
    /// Rebuilds the document's compounds; Runtime::forceRebuildCompounds calls it.
    virtual void rebuildCompounds() = 0;
    /// The runtime whose port data types the document uses, or null; owned by its plug-in.
    virtual Runtime* getRuntime() = 0;

    /// The node that `path` names, or null (also for the empty path).
    AddRefWrapper<Node> findNodeFromPath(const char* path);
    /// The port that `path` names among the node's inputs (kPortInput) or outputs
    /// (otherwise); with eIncludeInnerPorts, if there is none, among the inner
    /// outputs or inner inputs of the node's compound. Null if not found.
    AddRefWrapper<Port> findPortFromPath(const char* path, PortIOType type, ESearchMode mode);
    /// Finds both ports (an output preferred to an input of the same name) and
    /// stores the delivering end in `*source`, the receiving end in `*sink`, in
    /// either order. Same-direction ports are related through the outer port's
    /// inner counterpart when one node directly contains the other; otherwise, or
    /// when the compound lacks that counterpart, prints "bad set of ports in
    /// findPortsForConnection: %s and %s" with the two paths. Returns false,
    /// writing nothing, when it fails.
    bool findPortsForConnection(const char* firstPath, const char* secondPath, AddRefWrapper<Port>* source,
                                AddRefWrapper<Port>* sink);

    /// The container last registered under `uuid` (possibly null), or null if never.
    static Container* getFromUUID(const char* uuid);
    /// Records `container` (null allowed) under `uuid`, replacing an earlier entry.
    /// The registry keeps a plain pointer, not owned.
    static void registerWithUUID(const char* uuid, Container* container);
};

/// @}

} // namespace Quorl

#endif
