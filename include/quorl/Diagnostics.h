// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_DIAGNOSTICS_H
#define QUORL_DIAGNOSTICS_H

#include <quorl/Export.h>

#include <functional>

namespace Quorl {

/// @addtogroup foundation
/// @{

/// Receives one diagnostic line of the library, with its newline, such as
/// "bad set of ports in findPortsForConnection: Root.A.out and Root.B.out\n".
/// The text is valid only during the call.
using DiagnosticHandler = std::function<void(const char* line)>;

/// Sends the library's diagnostic lines (a port missing from a list it is
/// removed from, a same-direction pair in Container::findPortsForConnection,
/// and Compound::debugPrint's dump, line by line) to `handler` instead of
/// standard output, and returns the handler used until now (empty for the
/// default). An empty `handler` restores the default, which writes each line to
/// standard output unchanged. A handler may replace itself while it runs; the
/// new one gets the next line.
QUORL_API DiagnosticHandler setDiagnosticHandler(DiagnosticHandler handler);

/// @}

} // namespace Quorl

#endif
