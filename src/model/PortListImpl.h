// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PORTLISTIMPL_H
#define QUORL_PORTLISTIMPL_H

#include <quorl/PortIOType.h>
#include <quorl/PortList.h>

#include "model/NameIndex.h"

#include <memory>
#include <vector>

namespace Quorl {

// Shared with Port, which takes many entries out of its own connection list at once.
struct PortList::Impl final : NameIndexedList {
    std::vector<Port*> entries;
    PortNotification* parent = nullptr;
    PortIOType ioType = kPortInput;
    // Goes up with every change of `entries`, so that a bulk edit can tell that
    // an owner hook it asked in between has changed the list.
    unsigned long revision = 0;
    // Names of a long owning list; connection lists have none.
    std::unique_ptr<NameIndex> index;

    ~Impl() { dropIndex(); }

    std::size_t entryCount() const override { return entries.size(); }
    Namable& entryAt(std::size_t position) const override;
    std::size_t positionOf(const Namable& entry) const override;

    void ensureIndex();
    void dropIndex();
};

// The entries of any list, read or edited without taking a handle to any of them.
struct PortListAccess {
    static const std::vector<Port*>& entries(const PortList& list) { return list.m_impl->entries; }
    // Only for connection lists, which hold no references and no name index;
    // call changed() after editing.
    static std::vector<Port*>& connectionEntries(PortList& list) { return list.m_impl->entries; }
    static void changed(PortList& list) { ++list.m_impl->revision; }
};

} // namespace Quorl

#endif
