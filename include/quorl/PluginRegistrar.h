// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PLUGINREGISTRAR_H
#define QUORL_PLUGINREGISTRAR_H

#include <quorl/Export.h>
#include <quorl/StatusStr.h>

namespace Quorl {

/// @addtogroup registry
/// @{

class PluginInfo;
class Runtime;

/// What a plug-in's registration function registers its runtimes with. It has
/// no state: every registrar acts on the one process-wide registry.
class QUORL_API PluginRegistrar {
public:
    PluginRegistrar() = default;
    /// Copies act on the same registry.
    PluginRegistrar(const PluginRegistrar&) = default;
    /// Copies act on the same registry.
    PluginRegistrar& operator=(const PluginRegistrar&) = default;
    virtual ~PluginRegistrar();

    /// Files `runtime` under the name it has now, replacing a runtime filed under
    /// that name; a null runtime is ignored. `plugin` is not used. Always success.
    /// The registry keeps a plain pointer: the plug-in keeps owning the runtime.
    virtual StatusStr registerRuntime(const PluginInfo& plugin, Runtime* runtime);
};

/// @}

} // namespace Quorl

#endif
