// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_IMPLPLUGININFO_H
#define QUORL_IMPLPLUGININFO_H

#include <quorl/PluginInfo.h>

#include <string>

namespace Quorl {

/// The record the host registry keeps for one plug-in: the name the plug-in
/// gave itself while registering and the function that unregisters it.
class ImplPluginInfo : public PluginInfo {
public:
    using UnregisterFunction = void (*)(const PluginInfo&);

    /// Empty name; `unregisterFn` may be null.
    explicit ImplPluginInfo(UnregisterFunction unregisterFn);

    void setName(const char* name) override;
    const char* getName() const override;

    /// Calls the unregistration function with this record; does nothing when it is null.
    void unregister() const;

private:
    std::string m_name;
    UnregisterFunction m_unregister;
};

} // namespace Quorl

#endif
