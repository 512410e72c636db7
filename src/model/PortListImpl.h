// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PORTLISTIMPL_H
#define QUORL_PORTLISTIMPL_H

#include <quorl/PortIOType.h>
#include <quorl/PortList.h>

#include <vector>

namespace Quorl {

// Shared with Port, which takes many entries out of its own connection list at once.
struct PortList::Impl {
    std::vector<Port*> entries;
    PortNotification* parent = nullptr;
    PortIOType ioType = kPortInput;
    // Goes up with every change of `entries`, so that a bulk edit can tell that
    // an owner hook it asked in between has changed the list.
    unsigned long revision = 0;
};

// The entries of any list, read without taking a handle to any of them.
struct PortListAccess {
    static const std::vector<Port*>& entries(const PortList& list) { return list.m_impl->entries; }
};

} // namespace Quorl

#endif
