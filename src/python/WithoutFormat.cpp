// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "Bindings.h"

namespace QuorlPython {

// Built instead of BindFormat.cpp when the file-format library is not built:
// the module then has no NetworkReader, NetworkWriter or NetworkFactory, and
// no NetworkDiff or NetworkMerge.
void declareFormat(py::module_&) {}
void bindFormat(py::module_&) {}
void declareDiff(py::module_&) {}
void bindDiff(py::module_&) {}

} // namespace QuorlPython
