// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FUZZ_SHELLSCRIPT_H
#define QUORL_FUZZ_SHELLSCRIPT_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace QuorlFuzz {

/// Loads the example plug-in at `pluginPath` and makes `fileDirectory` the
/// place where scripts write and read files; once per process, before any
/// script runs. Empty on success, else what went wrong.
std::string prepareShellScripts(const char* pluginPath, const std::string& fileDirectory);

/// Runs `data` as a quorl-shell script on a fresh document with the plug-in's
/// runtime, going on after failed commands; the shell's own output goes
/// nowhere. File commands are sent into the file directory, and one whose file
/// name holds a "/" is dropped. Afterwards the network must pass checkNetwork:
/// returns the broken rule, empty when none. `lines` counts the script's lines.
std::string runShellScript(const std::uint8_t* data, std::size_t size, std::uint64_t& lines);

} // namespace QuorlFuzz

#endif
