// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PORTACCESS_H
#define QUORL_PORTACCESS_H

#include "model/PortListImpl.h"

namespace Quorl {

/// What the library's own code does to a port besides its public calls.
struct PortAccess {
    /// Port::setParent, for a parent whose kind is known already.
    static void setParent(Port& port, PortNotification* parent, OwnerKind kind);

    /// The record of the port's connection list, or null before its first
    /// connection. A port keeps the entries of its connection list in a list
    /// record of its own; the PortList around it is made only when
    /// Port::connectedTo hands the list out, and reads and edits that record.
    static PortListAccess::Record* connections(const Port& port);
    /// The record, made at the first call.
    static PortListAccess::Record& connectionsMade(Port& port);
    /// The entries of the port's connection list, none before its first connection.
    static const PortEntries& connectionEntries(const Port& port)
    {
        static const PortEntries none{};
        const PortListAccess::Record* record = connections(port);
        return record ? record->entries : none;
    }
};

} // namespace Quorl

#endif
