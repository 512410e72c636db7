// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PYTHON_CONTAINERREGISTRY_H
#define QUORL_PYTHON_CONTAINERREGISTRY_H

#include "Bindings.h"

#include <quorl/Container.h>
#include <quorl/Runtime.h>

namespace QuorlPython {

/// The Python object of `container` while it lives, else None. Nodes, the
/// UUID registry and runtimes keep plain pointers to containers, which a
/// Python container may outlive.
py::object livePythonContainer(Quorl::Container* container);

/// Notes that a container implemented in Python was registered with `runtime`
/// (or unregistered), so that it unregisters itself when it goes.
void rememberRuntimeOfContainer(Quorl::Container* container, Quorl::Runtime* runtime, bool registered);

} // namespace QuorlPython

#endif
