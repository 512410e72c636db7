// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_PLUGINLOADING_H
#define QUORL_SHELL_PLUGINLOADING_H

#include <quorl/StatusStr.h>

#include <string>
#include <vector>

namespace QuorlShell {

/// Loads the plug-in at `path` into the process, which registers it with the
/// library. A plug-in is never unloaded: the library's registry keeps pointing
/// at the runtimes it registered until the process ends.
Quorl::StatusStr loadPlugin(const std::string& path);

/// The plug-ins beside the running executable: the files named
/// quorl-plugin-*.so in its directory, in name order.
std::vector<std::string> findPluginsBesideExecutable(const char* argv0);

} // namespace QuorlShell

#endif
