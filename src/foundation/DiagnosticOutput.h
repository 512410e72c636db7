// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FOUNDATION_DIAGNOSTICOUTPUT_H
#define QUORL_FOUNDATION_DIAGNOSTICOUTPUT_H

namespace Quorl {

/// Formats as printf does and hands the text, one line at a time, to the
/// diagnostic handler (standard output by default).
[[gnu::format(printf, 1, 2)]] void printDiagnostic(const char* format, ...);

} // namespace Quorl

#endif
