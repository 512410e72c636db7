// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_HOSTREGISTRY_H
#define QUORL_HOSTREGISTRY_H

#include "registry/ImplPluginInfo.h"

#include <map>
#include <string>
#include <vector>

namespace Quorl {

class Runtime;

/// The process-wide registry behind Host and PluginRegistrar.
struct HostRegistry {
    /// Kept for the host application; the library does not read it.
    std::string initializationText;
    /// One record per registered plug-in, in order of registration.
    std::vector<ImplPluginInfo> plugins;
    /// Runtimes by the name they had when registered. std::string orders bytes
    /// as unsigned values, a prefix first. The plug-ins own the runtimes.
    std::map<std::string, Runtime*> runtimes;
};

/// The one registry of the process, made on first use so that a plug-in may
/// register from a static initializer before the host's main starts. It is
/// destroyed at unload without calling into any plug-in or runtime.
HostRegistry& hostRegistry();

} // namespace Quorl

#endif
