// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PYTHON_PARENTOBJECT_H
#define QUORL_PYTHON_PARENTOBJECT_H

#include "Bindings.h"

#include <quorl/PortNotification.h>

namespace QuorlPython {

/// The node or compound behind a port owner, as a Python object; None for null.
py::object ownerObject(Quorl::PortNotification* owner);

} // namespace QuorlPython

#endif
