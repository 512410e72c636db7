// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_DATAFLOWLOOP_H
#define QUORL_SHELL_DATAFLOWLOOP_H

#include <quorl/AddRefWrapper.h>

#include <vector>

namespace Quorl {
class Port;
}

namespace QuorlShell {

/// The ports data would pass through if `source` were connected to `sink`
/// and the connection closed a loop: from `sink`, along the flow, to `source`.
/// Empty when it closes none. The library's wouldCreateCycle answers whether;
/// this walk finds the way, for a message that shows the loop. Data goes from a
/// plain node's inputs to all its outputs, and through a compound node by its
/// port pairs. Linear in the part of the network downstream of `sink`.
std::vector<Quorl::AddRefWrapper<Quorl::Port>> findDataFlowLoop(const Quorl::AddRefWrapper<Quorl::Port>& source,
                                                                const Quorl::AddRefWrapper<Quorl::Port>& sink);

} // namespace QuorlShell

#endif
