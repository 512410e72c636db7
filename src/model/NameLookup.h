// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NAMELOOKUP_H
#define QUORL_NAMELOOKUP_H

#include <string>
#include <string_view>

namespace Quorl {

class Compound;
class NameIndex;
class Node;
class NodeList;
class Port;
class PortList;
class PortNotification;

/// Lookups by a name that need not end the text it stands in, such as one name
/// of a dotted path, so that resolving a path copies nothing; and the position
/// of a node in its list, for the commands that record where a port stands.
class NameLookup {
public:
    /// The first entry named `name`, or null.
    static Node* find(const NodeList& list, std::string_view name);
    /// The first entry named `name`, or null.
    static Port* find(const PortList& list, std::string_view name);
    /// The position of the first entry of `node`, or -1 when the list does not
    /// hold it; without reading the whole list once a large list is indexed.
    static int positionOf(const NodeList& list, const Node& node);

    /// @name The name indexes' bookkeeping
    /// A list's index hears of the renames of its entries through the
    /// compound or owner they name (NameRouting), so it may index only the
    /// entries of its compound's or owner's own list, and only while they name
    /// that compound or owner. These keep that true as parents and lists change.
    /// @{

    /// The index that hears of `node`'s renames, or null.
    static NameIndex* indexOf(const Node& node);
    /// The indexes that may hear of `port`'s renames, null where there is none.
    static void indexesOf(const Port& port, NameIndex* (&found)[2]);
    /// `node`, which an index marks, stops naming `parent`: the index of
    /// `parent`'s list goes if the list holds the node.
    static void nodeLeaving(const Node& node, Compound& parent);
    /// `port`, which an index marks, stops naming `parent`: the index of the
    /// owner's list that holds the port goes.
    static void portLeaving(const Port& port, PortNotification& parent);
    /// `list` stops being its compound's or owner's own: its index goes.
    static void dropIndex(NodeList& list);
    static void dropIndex(PortList& list);
    /// For checkNetwork: what the list's index says wrongly (NameIndex::fault),
    /// empty when it agrees with the list or there is none.
    static std::string indexFault(const NodeList& list);
    static std::string indexFault(const PortList& list);
    /// @}
};

} // namespace Quorl

#endif
