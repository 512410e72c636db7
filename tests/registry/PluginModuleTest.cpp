// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Host.h>
#include <quorl/PortDataType.h>
#include <quorl/Runtime.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace Quorl;

TEST(PluginModule, RegistersWhenLoadedAndIsUnregisteredByTerminate)
{
    const int before = Host().getNumberOfRuntimes();
    // The handle is never closed: the registry keeps pointing at the plug-in's
    // runtime for the rest of the process, and unloading the plug-in would leave
    // that entry, and the runtime's data types, in unmapped memory.
    void* plugin = dlopen(QUORL_FIXTURE_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(plugin, nullptr) << dlerror();
    auto unregistrations = reinterpret_cast<int (*)()>(dlsym(plugin, "quorlFixtureUnregistrations"));
    ASSERT_NE(unregistrations, nullptr) << dlerror();

    EXPECT_EQ(Host().getNumberOfRuntimes(), before + 1);
    Runtime* runtime = Host().getRuntimeByName("FixtureRuntime");
    ASSERT_NE(runtime, nullptr);
    EXPECT_STREQ(runtime->getPortDataType(0)->getName(), "float");
    EXPECT_EQ(unregistrations(), 0);

    Host().terminate();
    EXPECT_EQ(unregistrations(), 1);
    Host().terminate();
    EXPECT_EQ(unregistrations(), 1);
}
