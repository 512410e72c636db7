// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_HOSTEDITORNOTIFIER_H
#define QUORL_HOSTEDITORNOTIFIER_H

#include <quorl/AddRefWrapper.h>
#include <quorl/Export.h>
#include <quorl/HostEditor.h>

namespace Quorl {

/// @addtogroup editor
/// @{

class Compound;
class Metadata;
class Node;
class Port;

/// A list of registered editors and the notify operations that call them, in
/// order of registration. The library never notifies by itself: the host calls
/// these after it changed the model. Every node is a notifier. Not copyable.
/// An editor registered from inside a callback is called in the same delivery;
/// one removed before its turn is not, and a removal never skips another editor.
class QUORL_API HostEditorNotifier {
public:
    /// No editors.
    HostEditorNotifier();
    /// Detaches from every registered editor; no callback is made.
    virtual ~HostEditorNotifier();
    HostEditorNotifier(const HostEditorNotifier&) = delete;
    HostEditorNotifier& operator=(const HostEditorNotifier&) = delete;

    /// Appends `editor` (not null) on both sides unless it is already registered.
    /// Neither side owns the other: each forgets the other when it is destroyed.
    void registerEditor(HostEditor* editor);
    /// Removes `editor` on both sides if it is registered.
    void unregisterEditor(HostEditor* editor);

    /// Calls quorl_onConnectionChange on every editor, with `b` first when `a`
    /// is an input.
    void notifyConnectionChange(ECnxChangeType type, const AddRefWrapper<Port>& a, const AddRefWrapper<Port>& b);
    /// Calls quorl_onCompoundConnectionChange on every editor, with `b` first
    /// when it is an inner port of a compound.
    void notifyCompoundConnectionChange(ECnxChangeType type, const AddRefWrapper<Port>& a,
                                        const AddRefWrapper<Port>& b);
    /// Calls quorl_onCompoundPortChange on every editor with the arguments given.
    void notifyCompoundPortChange(ECompoundPortChangeType type, const AddRefWrapper<Port>& port);
    /// Calls quorl_onNodeChange on every editor with the arguments given.
    void notifyNodeChange(ENodeChangeType type, const AddRefWrapper<Compound>& compound,
                          const AddRefWrapper<Node>& node);
    /// Calls quorl_onMetadataChange on every editor with the arguments given.
    /// Unlike the others, the library calls it itself: Metadata::set and remove
    /// announce every change they make.
    void notifyMetadataChange(EMetadataChangeType type, const Metadata& metadata, const char* key);

private:
    struct Impl;
    Impl* m_impl;
};

/// @}

} // namespace Quorl

#endif
