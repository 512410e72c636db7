// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/HostEditor.h>
#include <quorl/HostEditorNotifier.h>

#include "editor/HostEditorImpl.h"

namespace Quorl {

HostEditor::HostEditor() : m_impl(new Impl) {}

HostEditor::~HostEditor()
{
    m_impl->beingDestroyed = true;
    for (HostEditorNotifier* notifier : m_impl->notifiers)
        notifier->unregisterEditor(this);
    delete m_impl;
}

void HostEditor::quorl_onConnectionChange(ECnxChangeType, const AddRefWrapper<Port>&, const AddRefWrapper<Port>&) {}

void HostEditor::quorl_onCompoundConnectionChange(ECnxChangeType, const AddRefWrapper<Port>&,
                                                  const AddRefWrapper<Port>&)
{
}

void HostEditor::quorl_onCompoundPortChange(ECompoundPortChangeType, const AddRefWrapper<Port>&) {}

void HostEditor::quorl_onNodeChange(ENodeChangeType, const AddRefWrapper<Compound>&, const AddRefWrapper<Node>&) {}

void HostEditor::quorl_onMetadataChange(EMetadataChangeType, const Metadata&, const char*) {}

} // namespace Quorl
