// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/HostEditor.h>

#include "editor/HostEditorImpl.h"

namespace Quorl {

// Ends an editor's registrations when it is destroyed and gives each callback an empty default
// body. The constructor allocates the record that notifiers update on registering and
// unregistering, and the editor owns it.
HostEditor::HostEditor() : m_impl(new Impl) {}

HostEditor::~HostEditor()
{
    // Each registration leaves both sides; the last goes first, so nothing moves.
    while (!m_impl->registrations.empty())
        endRegistration(m_impl->registrations.back());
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
