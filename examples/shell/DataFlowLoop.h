// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_DATAFLOWLOOP_H
#define QUORL_SHELL_DATAFLOWLOOP_H

#include <quorl/AddRefWrapper.h>

#include <string>
#include <vector>

namespace Quorl {
class Node;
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

/// The ports of one loop of data flow in the network below `root`, from a
/// port back to the one before it again; empty when data flows in no loop.
/// For a network made elsewhere, such as one read from a file. Linear in the
/// network's ports and connections.
std::vector<Quorl::AddRefWrapper<Quorl::Port>> findAnyDataFlowLoop(const Quorl::AddRefWrapper<Quorl::Node>& root);

/// A loop of ports as a message shows it, "A -> B -> A": the two halves of a
/// compound port pair share a path and are named once.
std::string describeLoop(const std::vector<Quorl::AddRefWrapper<Quorl::Port>>& loop);

} // namespace QuorlShell

#endif
