// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "Bindings.h"

#include <quorl/NetworkQueries.h>
#include <quorl/Node.h>
#include <quorl/Port.h>

#include <vector>

namespace QuorlPython {

using namespace Quorl;

namespace {

// Offers the network queries as plain module functions, with results such as node vectors
// converted to Python lists in their original order.
py::list listOf(const std::vector<AddRefWrapper<Node>>& nodes)
{
    // Starts empty, so a query without matches gives an empty list, not None.
    py::list list;
    for (const AddRefWrapper<Node>& node : nodes)
        list.append(node);
    return list;
}

} // namespace

// Node and Port must already be declared, because the signatures name them.
void bindQueries(py::module_& module)
{
    // Bound directly, since its arguments and result need no conversion by hand.
    module.def("wouldCreateCycle", &wouldCreateCycle, py::arg("first"), py::arg("second"),
               "True when connecting `first` and `second`, in either order, would let data\n"
               "flow in a loop. False for None and for two ports of the same role.");
    // A lambda is needed to turn the vector into a list.
    module.def(
        "downstreamNodes", [](const AddRefWrapper<Node>& node) { return listOf(downstreamNodes(node)); },
        py::arg("node"), "The nodes that data leaving `node` reaches, nearest first.");
    module.def(
        "upstreamNodes", [](const AddRefWrapper<Node>& node) { return listOf(upstreamNodes(node)); }, py::arg("node"),
        "The nodes whose data arrives at `node`, nearest first.");
    module.def(
        "findNodeById",
        [](const AddRefWrapper<Node>& root, const std::string& id) {
            // The checked text outlives the call that reads its pointer.
            return findNodeById(root, checkedText(id).c_str());
        },
        py::arg("root"), py::arg("id"),
        "The node with the id `id`: `root` itself or a node inside its compound at any\n"
        "depth; None if there is none.");
}

} // namespace QuorlPython
