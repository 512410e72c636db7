// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PLUGININFO_H
#define QUORL_PLUGININFO_H

#include <quorl/Export.h>

namespace Quorl {

/// @addtogroup registry
/// @{

/// The record the library keeps of a plug-in; the plug-in names itself through
/// it while registering and reads the name back when it is unregistered.
class QUORL_API PluginInfo {
public:
    PluginInfo() = default;
    /// The interface holds no state; a derived record decides what a copy keeps.
    PluginInfo(const PluginInfo&) = default;
    /// The interface holds no state; a derived record decides what a copy keeps.
    PluginInfo& operator=(const PluginInfo&) = default;
    virtual ~PluginInfo();

    /// Replaces the plug-in's name; `name` must not be null.
    virtual void setName(const char* name) = 0;
    /// The plug-in's name, empty until set.
    virtual const char* getName() const = 0;
};

/// @}

} // namespace Quorl

#endif
