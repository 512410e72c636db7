// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Host.h>

#include "registry/HostRegistry.h"

#include <iterator>
#include <utility>

namespace Quorl {

Host::~Host() = default;

StatusStr Host::initialize(const char* text)
{
    hostRegistry().initializationText = text;
    return StatusStr();
}

void Host::terminate()
{
    // Take the list out first: an unregistration function that registers a
    // plug-in again then starts the next list instead of growing the one
    // being walked.
    std::vector<ImplPluginInfo> plugins;
    plugins.swap(hostRegistry().plugins);
    for (const ImplPluginInfo& plugin : plugins)
        plugin.unregister();
}

int Host::getNumberOfRuntimes() const
{
    return static_cast<int>(hostRegistry().runtimes.size());
}

Runtime* Host::getRuntimeAt(int index) const
{
    if (index < 0 || index >= getNumberOfRuntimes())
        return nullptr;
    return std::next(hostRegistry().runtimes.begin(), index)->second;
}

Runtime* Host::getRuntimeByName(const char* name) const
{
    const auto& runtimes = hostRegistry().runtimes;
    const auto found = runtimes.find(name);
    return found == runtimes.end() ? nullptr : found->second;
}

void selfRegisterPlugin(void (*registerFn)(PluginRegistrar&, PluginInfo&), void (*unregisterFn)(const PluginInfo&))
{
    ImplPluginInfo record(unregisterFn);
    Host registrar;
    registerFn(registrar, record);
    hostRegistry().plugins.push_back(std::move(record));
}

} // namespace Quorl
