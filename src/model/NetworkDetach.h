// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NETWORKDETACH_H
#define QUORL_NETWORKDETACH_H

#include <vector>

namespace Quorl {

class Compound;
class Node;
class Port;

// Connection lists hold plain pointers, so a piece that leaves the network (a
// node taken out of its list, a port taken out of its list, a compound that its
// owner replaces) must take every connection that crosses its boundary with it,
// at both ends: otherwise a port of the network would list a port outside it,
// which dangles once that piece is destroyed.

/// The ports of `node` and, for a compound node, every port inside it at every depth.
std::vector<Port*> portsOfSubtree(Node& node);
/// The inner ports of `compound` and every port of the nodes inside it at every depth.
std::vector<Port*> portsInside(Compound& compound);
/// Ends every connection between a port of `leaving` and a port not in it, at
/// both ends, asking nobody; connections among the leaving ports stay.
void disconnectFromOutside(const std::vector<Port*>& leaving);
/// Erases one entry of `port` from `holder`'s connection list, looking from the
/// end, where the latest connections stand; returns its position, or -1.
int eraseOneEntry(Port& holder, const Port* port);

} // namespace Quorl

#endif
