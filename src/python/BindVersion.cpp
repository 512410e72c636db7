// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "Bindings.h"

#include <quorl/Version.h>

namespace QuorlPython {

void bindVersion(py::module_& module)
{
    module.def("getVersionString", &Quorl::getVersionString,
               "The version the running library was built with, as 'MAJOR.MINOR.PATCH'.");
    module.attr("__version__") = Quorl::getVersionString();
    // The version of the headers this module was compiled with.
    module.attr("QUORL_VERSION_MAJOR") = QUORL_VERSION_MAJOR;
    module.attr("QUORL_VERSION_MINOR") = QUORL_VERSION_MINOR;
    module.attr("QUORL_VERSION_PATCH") = QUORL_VERSION_PATCH;
    module.attr("QUORL_VERSION_STRING") = QUORL_VERSION_STRING;
}

} // namespace QuorlPython
