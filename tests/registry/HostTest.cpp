// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Host.h>
#include <quorl/PluginInfo.h>
#include <quorl/Runtime.h>

#include "registry/ImplPluginInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

using namespace Quorl;

// The registry is process-wide and keeps plain pointers to runtimes for as long
// as the process runs, so these tests use names of their own, measure counts
// from where each test starts, and keep every runtime they register alive.

namespace {

// Each call appends a new runtime, even for a name used before, and none is removed while the
// process runs. Appending to a deque leaves its existing elements in place; a growing vector would
// move them and leave the registry's pointers dangling.
Runtime& lastingRuntime(const char* name)
{
    static std::deque<Runtime> runtimes;
    runtimes.emplace_back();
    runtimes.back().setName(name);
    return runtimes.back();
}

// Files a runtime without going through selfRegisterPlugin. The plug-in argument is a throwaway
// with a null unregistration function, gone when the call returns.
StatusStr registerDirectly(Runtime* runtime)
{
    ImplPluginInfo unused(nullptr);
    return Host().registerRuntime(unused, runtime);
}

// The listed runtimes, in registry order, that are among `ours`.
std::vector<Runtime*> listedAmong(const std::vector<Runtime*>& ours)
{
    std::vector<Runtime*> listed;
    // Walks the registry rather than `ours`, so the result shows the registry's order and leaves
    // out runtimes filed by other tests.
    for (int i = 0; i < Host().getNumberOfRuntimes(); ++i) {
        Runtime* runtime = Host().getRuntimeAt(i);
        if (std::find(ours.begin(), ours.end(), runtime) != ours.end())
            listed.push_back(runtime);
    }
    return listed;
}

} // namespace

TEST(Host, FilesRuntimesByNameInUnsignedByteOrder)
{
    const int before = Host().getNumberOfRuntimes();
    std::vector<Runtime*> ours;
    for (const char* name : {"Order.beta", "Order.Alpha", "Order.alphabet", "Order.alpha", "Order.\xC3\xA9t\xC3\xA9"}) {
        ours.push_back(&lastingRuntime(name));
        // `!status` is true for a failure, so EXPECT_FALSE(!...) asserts success.
        EXPECT_FALSE(!registerDirectly(ours.back()));
    }
    EXPECT_EQ(Host().getNumberOfRuntimes(), before + 5);

    std::vector<std::string> names;
    for (Runtime* runtime : listedAmong(ours))
        names.push_back(runtime->getName());
    // Capitals come first because 'A' is 0x41 and 'a' is 0x61, and a prefix precedes the longer
    // name, so alpha precedes alphabet. The byte 0xC3 sorts last only when compared unsigned; as a
    // signed char it would be -61 and come first.
    EXPECT_EQ(names, (std::vector<std::string>{"Order.Alpha", "Order.alpha", "Order.alphabet", "Order.beta",
                                               "Order.\xC3\xA9t\xC3\xA9"}));
    for (Runtime* runtime : ours)
        EXPECT_EQ(Host().getRuntimeByName(runtime->getName()), runtime);
    EXPECT_EQ(Host().getRuntimeByName("Order.ALPHA"), nullptr);
    EXPECT_EQ(Host().getRuntimeByName("Order"), nullptr);
    EXPECT_EQ(Host().getRuntimeAt(-1), nullptr);
    EXPECT_EQ(Host().getRuntimeAt(Host().getNumberOfRuntimes()), nullptr);
    EXPECT_NE(Host().getRuntimeAt(Host().getNumberOfRuntimes() - 1), nullptr);
}

TEST(Host, SameNameReplacesEarlierRuntimeAndNullIsIgnored)
{
    Runtime& first = lastingRuntime("Replace.Render");
    Runtime& second = lastingRuntime("Replace.Render");
    registerDirectly(&first);
    // Counted after the first registration, so an unchanged count means the second runtime took
    // over the entry instead of adding one.
    const int before = Host().getNumberOfRuntimes();
    registerDirectly(&second);
    EXPECT_EQ(Host().getNumberOfRuntimes(), before);
    EXPECT_EQ(Host().getRuntimeByName("Replace.Render"), &second);

    // A null runtime is reported as a success, yet adds no entry.
    EXPECT_FALSE(!registerDirectly(nullptr));
    EXPECT_EQ(Host().getNumberOfRuntimes(), before);
}

TEST(Host, RuntimeStaysFiledUnderItsNameAtRegistration)
{
    Runtime& runtime = lastingRuntime("Rename.Old");
    registerDirectly(&runtime);
    runtime.setName("Rename.New");
    // The entry keeps the key it was filed with; setName changes the runtime only, so the new name
    // finds nothing.
    EXPECT_EQ(Host().getRuntimeByName("Rename.Old"), &runtime);
    EXPECT_EQ(Host().getRuntimeByName("Rename.New"), nullptr);

    Runtime& unnamed = lastingRuntime("");
    registerDirectly(&unnamed);
    EXPECT_EQ(Host().getRuntimeByName(""), &unnamed);
}

TEST(Host, InitializeAlwaysSucceeds)
{
    const int before = Host().getNumberOfRuntimes();
    StatusStr status = Host().initialize("host settings");
    EXPECT_FALSE(!status);
    EXPECT_EQ(Host().getNumberOfRuntimes(), before);
}

namespace {

// What the unregistration functions saw, in the order they were called.
std::vector<std::string> unregistered;

void logUnregistration(const PluginInfo& plugin)
{
    unregistered.push_back(plugin.getName());
}

void registerFirst(PluginRegistrar& registrar, PluginInfo& plugin)
{
    plugin.setName("First");
    registrar.registerRuntime(plugin, &lastingRuntime("Plugins.FirstRuntime"));
}

void registerSecond(PluginRegistrar& registrar, PluginInfo& plugin)
{
    plugin.setName("Second");
    registrar.registerRuntime(plugin, &lastingRuntime("Plugins.SecondRuntime"));
}

// Whether the runtime registered by registerAtOnce was listed before its
// registration function returned.
bool listedWhileRegistering = false;

void registerAtOnce(PluginRegistrar& registrar, PluginInfo& plugin)
{
    Runtime* runtime = &lastingRuntime("Plugins.AtOnceRuntime");
    registrar.registerRuntime(plugin, runtime);
    // Looked up here, before returning, because a check made afterwards could not tell immediate
    // filing from filing done once the function ends.
    listedWhileRegistering = Host().getRuntimeByName("Plugins.AtOnceRuntime") == runtime;
}

void registerNothing(PluginRegistrar&, PluginInfo& plugin)
{
    plugin.setName("Empty");
}

void registerLate(PluginRegistrar&, PluginInfo& plugin)
{
    plugin.setName("Late");
}

// Runs inside Host().terminate(), so the new registration arrives while the plug-ins are being
// unregistered.
void unregisterAndRegisterAgain(const PluginInfo& plugin)
{
    logUnregistration(plugin);
    selfRegisterPlugin(registerLate, logUnregistration);
}

class Plugins : public ::testing::Test {
protected:
    // Forgets the plug-ins earlier tests of this process left behind.
    void SetUp() override
    {
        // terminate() comes before the clear: leftover plug-ins may log their names through
        // logUnregistration as they go, and those entries must not reach the test.
        Host().terminate();
        unregistered.clear();
    }
};

} // namespace

TEST_F(Plugins, RegistrationFunctionRunsAtOnceAndFilesItsRuntimes)
{
    const int before = Host().getNumberOfRuntimes();
    selfRegisterPlugin(registerAtOnce, logUnregistration);
    EXPECT_TRUE(listedWhileRegistering);
    EXPECT_EQ(Host().getNumberOfRuntimes(), before + 1);
    EXPECT_TRUE(unregistered.empty());
}

TEST_F(Plugins, TerminateUnregistersInOrderOnceAndKeepsRuntimesListed)
{
    selfRegisterPlugin(registerFirst, logUnregistration);
    // Second has no unregistration function, so terminate must pass over it and the log below
    // holds only First and Empty.
    selfRegisterPlugin(registerSecond, nullptr);
    selfRegisterPlugin(registerNothing, logUnregistration);
    Runtime* second = Host().getRuntimeByName("Plugins.SecondRuntime");
    const int listed = Host().getNumberOfRuntimes();

    Host().terminate();
    EXPECT_EQ(unregistered, (std::vector<std::string>{"First", "Empty"}));
    EXPECT_EQ(Host().getNumberOfRuntimes(), listed);
    EXPECT_EQ(Host().getRuntimeByName("Plugins.SecondRuntime"), second);

    Host().terminate();
    EXPECT_EQ(unregistered.size(), 2u);
}

TEST_F(Plugins, PluginRegisteredWhileTerminatingWaitsForTheNextTerminate)
{
    selfRegisterPlugin(registerFirst, unregisterAndRegisterAgain);
    // This call logs First and registers Late. Late's own function is called by the second
    // terminate, so its name is missing until then.
    Host().terminate();
    EXPECT_EQ(unregistered, (std::vector<std::string>{"First"}));
    Host().terminate();
    EXPECT_EQ(unregistered, (std::vector<std::string>{"First", "Late"}));
}

TEST(ImplPluginInfo, CopyKeepsNameAndUnregistersWithItself)
{
    // This test does not use the Plugins fixture, so it empties the shared log itself.
    unregistered.clear();
    ImplPluginInfo original(logUnregistration);
    EXPECT_STREQ(original.getName(), "");
    original.setName("Original");
    // The copy holds its own name, and unregister() hands that name to the function, so the log
    // shows Original although the source was renamed to Changed.
    ImplPluginInfo copy(original);
    original.setName("Changed");
    copy.unregister();
    EXPECT_EQ(unregistered, (std::vector<std::string>{"Original"}));
    ImplPluginInfo(nullptr).unregister();
    EXPECT_EQ(unregistered.size(), 1u);
}
