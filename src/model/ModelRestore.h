// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_MODELRESTORE_H
#define QUORL_MODELRESTORE_H

#include <quorl/AddRefWrapper.h>

#include <cstddef>
#include <vector>

namespace Quorl {

class Compound;
class Node;
class NodeList;
class Port;
class PortDataType;
class PortList;
class PortNotification;
class PooledText;

/// The changes an edit journal makes when it takes a recorded change back or
/// makes it again: each puts one entry or one value exactly where it was,
/// asking no owner hook and cutting no connection, while keeping what the
/// lists hold for themselves (references, name indexes, the record of pieces
/// that name an owner that no longer lists them) as the public mutators do.
/// Positions must be valid; the caller checks them first.
struct ModelRestore {
    /// The entry at `position` of `holder`'s connection list, or null past its end.
    static Port* connectionAt(Port& holder, std::size_t position);
    static std::size_t connectionCount(Port& holder);
    static void insertConnection(Port& holder, Port& peer, std::size_t position);
    static void eraseConnection(Port& holder, std::size_t position);

    /// The entry at `position` of an owning list, or null past its end.
    static Port* portAt(const PortList& list, std::size_t position);
    static std::size_t portCount(const PortList& list);
    static void insertPort(PortList& list, Port& port, std::size_t position);
    static void erasePort(PortList& list, std::size_t position);
    static void movePort(PortList& list, std::size_t from, std::size_t to);

    /// The entry at `position` of `list`, or null past its end.
    static Node* nodeAt(const NodeList& list, std::size_t position);
    static std::size_t nodeCount(const NodeList& list);
    static void insertNode(NodeList& list, Node& node, std::size_t position);
    static void eraseNode(NodeList& list, std::size_t position);
    /// Exchanges all entries of `list` with `other`, as NodeList::operator= does.
    static void swapNodeEntries(NodeList& list, std::vector<AddRefWrapper<Node>>& other);

    /// Sets the parent pointer and notes the port as loose if that parent does not list it.
    static void setPortParent(Port& port, PortNotification* parent);
    /// Sets the parent compound and notes the node as loose if that compound does not list it.
    static void setNodeParent(Node& node, Compound* compound);
    /// True when `node` owns `compound` or stands above it, so that naming
    /// `compound` as its parent would make the network hold itself: O(depth)
    /// for a compound node whose compound ever held a node, else O(1).
    static bool standsAbove(Node& node, Compound& compound);
    /// Exchanges `node`'s compound with `other`, cutting nothing.
    static void swapOwnedCompound(Node& node, AddRefWrapper<Compound>& other);
    static void swapDataType(Port& port, AddRefWrapper<PortDataType>& other);
    static void swapDefaultValue(Port& port, PooledText& other);
    /// The value the port stores, whatever its owner supplies in its place.
    static const char* storedDefaultValue(const Port& port);
};

} // namespace Quorl

#endif
