// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_HOSTEDITOR_H
#define QUORL_HOSTEDITOR_H

#include <quorl/AddRefWrapper.h>
#include <quorl/Export.h>

namespace Quorl {

/// @addtogroup editor
/// @{

class Compound;
class Metadata;
class Node;
class Port;

/// Kinds of connection change. The library forwards the value untouched, so
/// a host may pass values of its own.
enum ECnxChangeType : int {
    kConnectionAdded = 0,
    kConnectionRemoved = 1,
};

/// Kinds of compound port change, forwarded untouched.
enum ECompoundPortChangeType : int {
    kCompoundPortAdded = 0,
    kCompoundPortRemoved = 1,
    kCompoundPortRenamed = 2,
};

/// Kinds of node change, forwarded untouched.
enum ENodeChangeType : int {
    kNodeAdded = 0,
    kNodeRemoved = 1,
    kNodeRenamed = 2,
    kNodeChanged = 3,
};

/// Kinds of metadata change, forwarded untouched.
enum EMetadataChangeType : int {
    kMetadataSet = 0,
    kMetadataRemoved = 1,
};

/// Base of the host's graph editors: receives the callbacks of the notifiers
/// (nodes) it is registered with. Registration is recorded on both sides, and
/// whichever side goes first removes itself from the other. Not copyable.
///
/// An editor that logs connection changes:
/// @snippet ReferenceSnippets.cpp editor
/// Registered with the root node, which announces changes among the top-level nodes:
/// @snippet ReferenceSnippets.cpp editor-use
class QUORL_API HostEditor {
public:
    /// Registered with no notifier.
    HostEditor();
    /// Unregisters from every notifier; no callback is made.
    virtual ~HostEditor();
    HostEditor(const HostEditor&) = delete;
    HostEditor& operator=(const HostEditor&) = delete;

    /// From notifyConnectionChange: the output port first. Default: nothing.
    virtual void quorl_onConnectionChange(ECnxChangeType type, const AddRefWrapper<Port>& first,
                                          const AddRefWrapper<Port>& second);
    /// From notifyCompoundConnectionChange: an inner port first. Default: nothing.
    virtual void quorl_onCompoundConnectionChange(ECnxChangeType type, const AddRefWrapper<Port>& first,
                                                  const AddRefWrapper<Port>& second);
    /// From notifyCompoundPortChange. Default: nothing.
    virtual void quorl_onCompoundPortChange(ECompoundPortChangeType type, const AddRefWrapper<Port>& port);
    /// From notifyNodeChange: `node` changed in `compound`, which is null for a
    /// node that stands in no compound, such as a root node whose change an
    /// EditJournal undoes. Default: nothing.
    virtual void quorl_onNodeChange(ENodeChangeType type, const AddRefWrapper<Compound>& compound,
                                    const AddRefWrapper<Node>& node);
    /// From notifyMetadataChange, which every change to the metadata of a node,
    /// of one of its ports or of its compound makes: `key` was set (its new
    /// value is `metadata.get(key)`) or removed. Metadata::getNode, getPort and
    /// getCompound tell whose it is. Default: nothing.
    virtual void quorl_onMetadataChange(EMetadataChangeType type, const Metadata& metadata, const char* key);

private:
    // The notifier keeps this editor's list of notifiers in step with its own.
    friend class HostEditorNotifier;

    struct Impl;
    Impl* m_impl;
};

/// @}

} // namespace Quorl

#endif
