// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PYTHON_DUMPCAPTURE_H
#define QUORL_PYTHON_DUMPCAPTURE_H

#include <functional>
#include <string>

namespace QuorlPython {

/// Runs `print`, which writes to the C standard output, and returns what it
/// wrote instead of letting it reach the output.
std::string captureStandardOutput(const std::function<void()>& print);

} // namespace QuorlPython

#endif
