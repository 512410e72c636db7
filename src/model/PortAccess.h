// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PORTACCESS_H
#define QUORL_PORTACCESS_H

#include <cstdint>

namespace Quorl {

class Port;
class PortNotification;

/// What kind of owner a port's parent is. A port notes it when its parent is
/// set, so that a connection need not look at the parent's class.
enum class OwnerKind : std::uint8_t {
    kNone,     ///< no parent
    kNode,     ///< a node (its inputs and outputs)
    kCompound, ///< a compound (its inner ports)
    kOther,    ///< a host's own kind of owner
};

/// The kind of `owner`, found from its class: two casts. Nodes and compounds
/// that give their own lists a parent know their kind and pass it instead.
OwnerKind ownerKindOf(PortNotification* owner);

/// What the library's own code does to a port besides its public calls.
struct PortAccess {
    /// Port::setParent, for a parent whose kind is known already.
    static void setParent(Port& port, PortNotification* parent, OwnerKind kind);
};

} // namespace Quorl

#endif
