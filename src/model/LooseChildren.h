// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_LOOSECHILDREN_H
#define QUORL_LOOSECHILDREN_H

#include <vector>

namespace Quorl {

class Compound;
class Node;
class Port;
class PortNotification;

// Pieces that still name an owner that no longer lists them: a port taken out of
// a port list (or refused by it) names the list's owner as parent, a node taken
// out of a node list names that list's compound. Hosts keep such pieces (to paste
// them elsewhere, say), so when the owner is destroyed they must forget it rather
// than keep a dangling pointer. Owners that list their pieces clear them
// directly; this record holds only the loose ones, so it is empty in a network
// that nobody takes apart.

/// `port` names its parent, which no longer lists it.
void noteLoosePort(Port& port);
/// `port` is listed again or names another parent, or is being destroyed.
void noteSettledPort(const Port& port);
/// `owner` is being destroyed: every loose port that names it forgets it.
void releaseLoosePorts(const PortNotification* owner);

/// `node` names its parent compound, which no longer lists it.
void noteLooseNode(Node& node);
/// `node` is listed again or names another compound, or is being destroyed.
void noteSettledNode(const Node& node);
/// True while `node` is recorded as loose.
bool isLooseNode(const Node& node);
/// Forgets and returns the loose nodes recorded with `compound`, which is being
/// destroyed; it makes those that still name it forget it (no handle to a
/// compound being destroyed may be made).
std::vector<Node*> takeLooseNodes(const Compound* compound);

} // namespace Quorl

#endif
