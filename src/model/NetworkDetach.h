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

/// The ports inside `compound` that a connection may join to a port outside
/// it: its inner ports and the ports of the nodes inside it at every depth,
/// less what stands in compounds that no connection crosses the edge of
/// (model/CrossingMarks.h). A compound nothing crosses gives none.
std::vector<Port*> portsCrossingOut(Compound& compound);
/// The ports of `node` and portsCrossingOut of its compound: the ports whose
/// connections leaving the node's list takes with it.
std::vector<Port*> portsReachingOut(Node& node);
/// Ends every connection between a port of `leaving` and a port not in it, at
/// both ends, asking nobody; connections among the leaving ports stay.
void disconnectFromOutside(const std::vector<Port*>& leaving);
/// Erases one entry of `port` from `holder`'s connection list, looking from the
/// end, where the latest connections stand; returns its position, or -1.
int eraseOneEntry(Port& holder, const Port* port);

} // namespace Quorl

#endif
