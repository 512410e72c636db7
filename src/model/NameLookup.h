// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NAMELOOKUP_H
#define QUORL_NAMELOOKUP_H

#include <string_view>

namespace Quorl {

class Node;
class NodeList;
class Port;
class PortList;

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
};

} // namespace Quorl

#endif
