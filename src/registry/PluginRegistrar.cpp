// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/PluginRegistrar.h>
#include <quorl/Runtime.h>

#include "registry/HostRegistry.h"

namespace Quorl {

// Files a runtime under its name in the host registry, replacing an earlier one of that name; null
// registers nothing.
PluginRegistrar::~PluginRegistrar() = default;

StatusStr PluginRegistrar::registerRuntime(const PluginInfo&, Runtime* runtime)
{
    if (runtime)
        hostRegistry().runtimes[runtime->getName()] = runtime;
    return StatusStr();
}

} // namespace Quorl
