// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_JOURNALNOTICES_H
#define QUORL_JOURNALNOTICES_H

#include <quorl/HostEditor.h>

namespace Quorl {

class Node;
class NodeList;
class Port;
class PortList;

// What undo and redo tell the editors. Each change is told by the owner node
// of the compound it lies in, as a host announces its own edits, so that an
// editor showing one compound hears of everything in it; a change of a root
// node is told by that node. Called after the whole step was replayed.

/// A connection between `a` and `b` was made or taken out.
void tellConnection(ECnxChangeType type, Port& a, Port& b);
/// `node` joined or left `list`.
void tellNodeListed(ENodeChangeType type, NodeList& list, Node& node);
/// `node` was renamed (kNodeRenamed) or changed otherwise (kNodeChanged).
void tellNode(ENodeChangeType type, Node& node);
/// `port` joined or left the owning `list`.
void tellPortListed(bool joined, PortList& list, Port& port);
/// A port of the owning `list` moved.
void tellPortMoved(PortList& list);
/// The name, data type, default value or hidden flag of `port` changed.
void tellPortChanged(Port& port, bool renamed);

} // namespace Quorl

#endif
