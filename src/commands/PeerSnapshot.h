// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PEERSNAPSHOT_H
#define QUORL_PEERSNAPSHOT_H

#include <quorl/AddRefWrapper.h>
#include <quorl/Port.h>

#include <vector>

namespace Quorl {

/// The ports `port` is connected to, in list order, held by handle, so that an
/// edit abandoned after removing connections can make them again.
std::vector<AddRefWrapper<Port>> connectedPeers(Port& port);

/// Connects `port` again to every entry of `peers` it no longer lists, as often
/// as it is missing; connections whose removal was refused are left alone.
void reconnectMissing(const AddRefWrapper<Port>& port, const std::vector<AddRefWrapper<Port>>& peers);

} // namespace Quorl

#endif
