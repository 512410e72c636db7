// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_HOSTEDITORIMPL_H
#define QUORL_HOSTEDITORIMPL_H

#include <quorl/HostEditor.h>

#include <vector>

namespace Quorl {

class HostEditorNotifier;

// An editor's side of its registrations. The notifiers keep it in step with
// their own lists, so it is shared by both source files of the editor subsystem.
struct HostEditor::Impl {
    // The notifiers this editor is registered with, in order of registration.
    std::vector<HostEditorNotifier*> notifiers;
    // Set while the destructor unregisters, so the notifiers leave the list
    // being walked alone.
    bool beingDestroyed = false;
};

} // namespace Quorl

#endif
