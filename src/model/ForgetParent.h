// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORGETPARENT_H
#define QUORL_FORGETPARENT_H

#include <quorl/Port.h>
#include <quorl/PortList.h>

namespace Quorl {

// Clears the parent of every port in `ports` that still names `parent`, an
// owner that is being destroyed: a port that a host keeps must not point at it.
// Such a port is a piece of its own from now on, so its connections end too.
inline void forgetParent(PortList& ports, const PortNotification* parent)
{
    for (int index = 0; index < ports.size(); ++index) {
        const AddRefWrapper<Port> port = ports[index];
        // Held by the list, by `port` and by somebody else.
        if (port->getRefCount() > 2)
            port->onParentNodeDeleted();
        if (port->getParent() == parent)
            port->setParent(nullptr);
    }
}

} // namespace Quorl

#endif
