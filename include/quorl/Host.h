// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_HOST_H
#define QUORL_HOST_H

#include <quorl/Export.h>
#include <quorl/PluginRegistrar.h>
#include <quorl/StatusStr.h>

namespace Quorl {

/// @addtogroup registry
/// @{

class PluginInfo;
class Runtime;

/// The host application's view of the process-wide registry of plug-ins and
/// runtimes. It has no state: any Host, even a temporary, sees the same registry.
class QUORL_API Host : public PluginRegistrar {
public:
    Host() = default;
    /// Copies see the same registry.
    Host(const Host&) = default;
    /// Copies see the same registry.
    Host& operator=(const Host&) = default;
    ~Host() override;

    /// Keeps `text` (not null) as the initialization text. Always success.
    StatusStr initialize(const char* text);
    /// Calls every plug-in's unregistration function (skipping null ones) in order
    /// of registration and forgets the plug-ins; one registered meanwhile waits for
    /// the next terminate. The runtimes stay listed, but must not be used afterwards.
    void terminate();
    /// The number of registered runtimes, one per name.
    int getNumberOfRuntimes() const;
    /// The runtime at `index` in order of name (bytes compared unsigned), or null
    /// when out of range. Runtimes are owned by their plug-ins.
    Runtime* getRuntimeAt(int index) const;
    /// The runtime filed under exactly `name` (not null), or null; owned by its plug-in.
    Runtime* getRuntimeByName(const char* name) const;
};

/// Registers a plug-in: calls `registerFn` (not null) at once, in which the
/// plug-in names itself and registers its runtimes, then keeps the plug-in so
/// that Host::terminate calls `unregisterFn` (may be null) with its record.
QUORL_API void selfRegisterPlugin(void (*registerFn)(PluginRegistrar&, PluginInfo&),
                                  void (*unregisterFn)(const PluginInfo&));

/// @}

} // namespace Quorl

#endif
