// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_EDITORNOTICES_H
#define QUORL_SHELL_EDITORNOTICES_H

#include <quorl/AddRefWrapper.h>
#include <quorl/HostEditor.h>

namespace QuorlShell {

// The library sends no notifications itself: after each change the shell has
// the node concerned tell its editors. Every change is announced by the owner
// node of the compound it happens in (the root node for top-level nodes), so an
// editor that shows one compound registers with that compound's node. Call
// these right after the change, while every path is the one it happened at.

/// A connection between `source` and `sink` was made or taken out.
void announceConnection(Quorl::ECnxChangeType type, const Quorl::AddRefWrapper<Quorl::Port>& source,
                        const Quorl::AddRefWrapper<Quorl::Port>& sink);

/// `node` joined, left, was renamed in, or changed in `compound`.
void announceNode(Quorl::ENodeChangeType type, const Quorl::AddRefWrapper<Quorl::Compound>& compound,
                  const Quorl::AddRefWrapper<Quorl::Node>& node);

/// The compound port pair of `innerPort` was added, removed or renamed.
void announceCompoundPort(Quorl::ECompoundPortChangeType type, const Quorl::AddRefWrapper<Quorl::Compound>& compound,
                          const Quorl::AddRefWrapper<Quorl::Port>& innerPort);

/// Registers `editor` with `node` and every node below it.
void registerWithEveryNode(Quorl::Node& node, Quorl::HostEditor& editor);

} // namespace QuorlShell

#endif
