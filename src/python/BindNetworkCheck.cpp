// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "Bindings.h"

#include <quorl/NetworkCheck.h>
#include <quorl/Node.h>

namespace QuorlPython {

// Registers checkNetwork as a module-level function that calls the library directly, so Python
// gets a broken rule back as a false StatusStr to test, not as an exception.
void bindNetworkCheck(py::module_& module)
{
    module.def("checkNetwork", &Quorl::checkNetwork, py::arg("root"),
               "Checks that the network below `root` is consistent (each node once in the\n"
               "tree, parent pointers, compound pairing, every peer a port of this network,\n"
               "symmetric connections) and returns success or a StatusStr naming the first\n"
               "broken rule. Changes nothing.");
}

} // namespace QuorlPython
