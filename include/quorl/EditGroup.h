// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_EDITGROUP_H
#define QUORL_EDITGROUP_H

#include <quorl/AddRefWrapper.h>
#include <quorl/Export.h>

namespace Quorl {

/// @addtogroup journal
/// @{

class Node;

/// An edit made of many changes to one network, kept whole or taken back
/// whole: a paste adds nodes and then connects them, and must leave the
/// network as it was when an owner refuses one of those changes half way.
///
/// While the group lives, the changes to the network that its node stands in
/// are one change for the network's EditJournal: a step of their own, named
/// after the group, or a part of the step open there. cancel() takes them back
/// asking no owner hook, with or without a journal: when none records the
/// network, the group records the changes itself while it lives. Editors are
/// told of what cancel takes back, as for undo. Groups nest; an inner group's
/// cancel takes back its own changes only. Not copyable.
///
/// Two connections made together or not at all:
/// @snippet ReferenceSnippets.cpp edit-group
class QUORL_API EditGroup {
public:
    /// Begins a group named `label` (null counts as "") for the network that
    /// `node` stands in; a null node groups nothing.
    EditGroup(const AddRefWrapper<Node>& node, const char* label);
    /// Ends the group, keeping its changes unless it was cancelled.
    ~EditGroup();
    EditGroup(const EditGroup&) = delete;
    EditGroup& operator=(const EditGroup&) = delete;

    /// Takes back, asking no owner hook, every change made to the network
    /// since the group began, and ends the group. False, with the changes left
    /// as they stand, when the group has ended, groups nothing, or a piece is
    /// no longer where a change left it (the diagnostic handler is told why).
    /// Call it outside the library's own calls (not from a hook).
    bool cancel();

private:
    struct Impl;
    Impl* m_impl;
};

/// @}

} // namespace Quorl

#endif
