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
/// left to right. Every node is a table with its name and kind on top and its
/// ports below, inputs on the left and outputs on the right, each with its data
/// type; a port without connections is drawn lighter. Every compound node is a
/// cluster labelled with its name and the kind it was made from, holding its
/// nodes and two tables for its compound ports, "inputs" and "outputs": an inner
/// port and the node's port of the same position share one cell, so a
/// connection that enters a compound arrives at the cell its inner connections
/// leave from. An empty compound holds a placeholder, since Graphviz leaves out
/// an empty cluster. The root node's compound is the graph itself. Connections
/// are edges from the sending to the receiving port, in the order of the
/// network's lists, coloured and styled by data type as a legend shows.
void writeDot(Quorl::Container& document, std::ostream& out);

} // namespace QuorlShell

#endif
