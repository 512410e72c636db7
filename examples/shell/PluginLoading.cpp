// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "PluginLoading.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>

namespace QuorlShell {

namespace {

std::filesystem::path executablePath(const char* argv0)
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::absolute(argv0, error) : path;
}

bool isPluginFileName(const std::string& name)
{
    const std::string prefix = "quorl-plugin-";
    const std::string suffix = ".so";
    return name.size() > prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

Quorl::StatusStr loadPlugin(const std::string& path)
{
    // dlopen looks a name without a slash up on the system's library path, not
    // in the working directory, so it is given the file's full path.
    std::error_code ignored;
    std::string file = std::filesystem::absolute(path, ignored).string();
    // Loading runs the plug-in's initializers, in which it registers itself.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return Quorl::StatusStr("cannot load plug-in: %s", dlerror(), nullptr);
    return {};
}

std::vector<std::string> findPluginsBesideExecutable(const char* argv0)
{
    std::vector<std::string> plugins;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(executablePath(argv0).parent_path(), error)) {
        if (entry.is_regular_file(error) && isPluginFileName(entry.path().filename().string()))
            plugins.push_back(entry.path().string());
    }
    std::sort(plugins.begin(), plugins.end());
    return plugins;
}

} // namespace QuorlShell
