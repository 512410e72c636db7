// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_DEMOSCRIPT_H
#define QUORL_SHELL_DEMOSCRIPT_H

namespace QuorlShell {

/// The text of examples/demo.quorl, compiled in so that `quorl-shell --demo`
/// needs no file.
extern const char* const kDemoScript;

/// The name under which messages cite the built-in demo's lines.
inline constexpr const char* kDemoScriptName = "demo.quorl";

} // namespace QuorlShell

#endif
