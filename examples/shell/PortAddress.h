// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_PORTADDRESS_H
#define QUORL_SHELL_PORTADDRESS_H

#include <quorl/AddRefWrapper.h>

namespace Quorl {
class Node;
class Port;
class PortList;
} // namespace Quorl

namespace QuorlShell {

/// A port named by its node, the list it stands in and its position there.
/// The undo history keeps ports this way rather than by handle: undoing the
/// deletion of a compound port makes a new port in the old place, and an
/// address finds that one where a handle would keep the old one.
struct PortAddress {
    enum Side { kInputs, kOutputs, kInnerInputs, kInnerOutputs };
    Quorl::AddRefWrapper<Quorl::Node> node; ///< the node, or for an inner port the compound's owner node
    Side side = kInputs;
    int position = -1;

    /// The port at this address now, or null.
    Quorl::AddRefWrapper<Quorl::Port> resolve() const;
    bool operator==(const PortAddress& other) const;
};

/// The address of `port`, which must stand in a node's or a compound's list.
PortAddress addressOf(const Quorl::AddRefWrapper<Quorl::Port>& port);

/// The list of `node` that `side` names; null for an inner side of a plain node.
Quorl::PortList* portListOf(Quorl::Node& node, PortAddress::Side side);

} // namespace QuorlShell

#endif
