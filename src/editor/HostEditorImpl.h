// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_HOSTEDITORIMPL_H
#define QUORL_HOSTEDITORIMPL_H

#include <quorl/HostEditor.h>

#include <cstddef>
#include <vector>

namespace Quorl {

struct EditorList;
struct EditorSide;

/// One editor registered with one notifier. Each side keeps the record's
/// position in its own list, so that either side leaves the other in O(1)
/// time however many nodes an editor watches or editors a node has.
struct Registration {
    HostEditor* editor = nullptr;
    EditorSide* side = nullptr; // the editor's record
    EditorList* list = nullptr; // the notifier's record
    std::size_t inEditor = 0;   // position in the editor's registrations
    std::size_t inList = 0;     // position in the notifier's list
};

/// Takes `registration` out of both sides and frees it.
void endRegistration(Registration* registration) noexcept;

// An editor's side of its registrations, in no particular order: the
// notifiers keep the delivery order, and removing from here moves the last
// registration into the gap.
struct EditorSide {
    std::vector<Registration*> registrations;
};

struct HostEditor::Impl : EditorSide {};

} // namespace Quorl

#endif
