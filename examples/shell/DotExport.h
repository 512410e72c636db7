// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_DOTEXPORT_H
#define QUORL_SHELL_DOTEXPORT_H

#include <iosfwd>

namespace Quorl {
class Container;
}

namespace QuorlShell {

/// Writes the network of `document` as a Graphviz DOT digraph, laid out from
/// left to right. Every node is a record with its inputs on the left and its
/// outputs on the right. Every compound node is a cluster holding its nodes and
/// two records for its compound ports, "inputs" and "outputs": an inner port and
/// the node's port of the same position share one field, so a connection that
/// enters a compound arrives at the field its inner connections leave from.
/// An empty compound holds a placeholder, since Graphviz leaves out an empty
/// cluster. The root node's compound is the graph itself. Connections are edges from
/// the sending to the receiving port, in the order of the network's lists.
void writeDot(Quorl::Container& document, std::ostream& out);

} // namespace QuorlShell

#endif
