// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PYTHON_ONETHREADINSIDE_H
#define QUORL_PYTHON_ONETHREADINSIDE_H

#include "Bindings.h"

namespace QuorlPython {

/// Lets one thread at a time into the library. The library takes no locks,
/// and while one thread is inside it, in a hook or a callback that runs Python
/// code, the interpreter may run another thread, whose call into the library
/// would change the network under the first. Every call of the module
/// therefore waits, without holding the interpreter lock, until no other
/// thread is inside; calls that a thread's own hooks make go straight in.
///
/// Called once, after every binding: it wraps each function, method,
/// constructor and property of the module's classes and of the module.
void letOneThreadInside(py::module_& module);

} // namespace QuorlPython

#endif
