// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// The "basic" plug-in of quorl-shell: one runtime, "Basic", with four port data
// types and a small node library of arithmetic, colour and utility nodes.
// Loading the shared object registers it; Host::terminate unregisters it.

#include "NodeKinds.h"

#include <quorl/Host.h>
#include <quorl/NodeLibrary.h>
#include <quorl/PluginInfo.h>
#include <quorl/PluginRegistrar.h>
#include <quorl/PortDataType.h>
#include <quorl/Runtime.h>

#include <cstring>
#include <iterator>
#include <type_traits>

namespace {

using QuorlShell::NodeKindSpec;
using QuorlShell::PortSpec;

constexpr const char* kRuntimeName = "Basic";
constexpr const char* kDataTypes[] = {"float", "int", "color", "string"};
// Sub-libraries of the runtime's node library, in the order the host lists them.
constexpr const char* kLibraries[] = {"Math", "Color", "Utility"};

constexpr PortSpec kTwoFloats[] = {{"a", "float"}, {"b", "float"}};
constexpr PortSpec kSum[] = {{"sum", "float"}};
constexpr PortSpec kProduct[] = {{"product", "float"}};
constexpr PortSpec kClampInputs[] = {{"value", "float"}, {"min", "float"}, {"max", "float"}};
constexpr PortSpec kFloatValue[] = {{"value", "float"}};
constexpr PortSpec kFloatResult[] = {{"result", "float"}};
constexpr PortSpec kIntResult[] = {{"result", "int"}};
constexpr PortSpec kMixInputs[] = {{"a", "color"}, {"b", "color"}, {"amount", "float"}};
constexpr PortSpec kColorResult[] = {{"result", "color"}};
constexpr PortSpec kLevel[] = {{"level", "float"}};
constexpr PortSpec kColor[] = {{"color", "color"}};
constexpr PortSpec kColorValue[] = {{"value", "color"}};
constexpr PortSpec kTextValue[] = {{"value", "string"}};
constexpr PortSpec kOutputInputs[] = {{"color", "color"}, {"label", "string"}};

template <int N, int M>
constexpr NodeKindSpec node(const char* library, const char* name, const PortSpec (&inputs)[N],
                            const PortSpec (&outputs)[M])
{
    return {kRuntimeName, library, name, inputs, N, outputs, M};
}

template <int M>
constexpr NodeKindSpec source(const char* library, const char* name, const PortSpec (&outputs)[M])
{
    return {kRuntimeName, library, name, nullptr, 0, outputs, M};
}

template <int N>
constexpr NodeKindSpec sink(const char* library, const char* name, const PortSpec (&inputs)[N])
{
    return {kRuntimeName, library, name, inputs, N, nullptr, 0};
}

const NodeKindSpec kNodeKinds[] = {
    node("Math", "add", kTwoFloats, kSum),
    node("Math", "multiply", kTwoFloats, kProduct),
    node("Math", "clamp", kClampInputs, kFloatResult),
    node("Math", "round", kFloatValue, kIntResult),
    node("Color", "mix", kMixInputs, kColorResult),
    node("Color", "gray", kLevel, kColor),
    source("Utility", "constant", kFloatValue),
    source("Utility", "color", kColorValue),
    source("Utility", "text", kTextValue),
    sink("Utility", "output", kOutputInputs),
};

// Owned by the plug-in from registration until Host::terminate unregisters it.
Quorl::Runtime* theRuntime = nullptr;

Quorl::AddRefWrapper<Quorl::NodeLibrary> buildNodeLibrary()
{
    Quorl::AddRefWrapper<Quorl::NodeLibrary> root = Quorl::NodeLibrary::createNew(kRuntimeName);
    for (const char* libraryName : kLibraries) {
        Quorl::AddRefWrapper<Quorl::NodeLibrary> library = Quorl::NodeLibrary::createNew(libraryName);
        for (const NodeKindSpec& kind : kNodeKinds) {
            if (std::strcmp(kind.library, libraryName) == 0)
                library->addNode(kind.name);
        }
        library->sort();
        root->addSubLibrary(library);
    }
    return root;
}

void registerPlugin(Quorl::PluginRegistrar& registrar, Quorl::PluginInfo& info)
{
    info.setName("basic");
    theRuntime = new Quorl::Runtime;
    theRuntime->setName(kRuntimeName);
    for (const char* dataType : kDataTypes)
        theRuntime->createPortDataType(dataType);
    Quorl::AddRefWrapper<Quorl::NodeLibrary> library = buildNodeLibrary();
    theRuntime->setNodeLibrary(library);
    registrar.registerRuntime(info, theRuntime);
}

// The host has unregistered its documents from the runtime by now.
void unregisterPlugin(const Quorl::PluginInfo&)
{
    delete theRuntime;
    theRuntime = nullptr;
}

// Registers the plug-in while the host's dlopen runs the shared object's initializers.
struct Registration {
    Registration() { Quorl::selfRegisterPlugin(registerPlugin, unregisterPlugin); }
} registration;

} // namespace

// The one symbol the host looks up in the plug-in.
extern "C" __attribute__((visibility("default"))) const NodeKindSpec* quorlShellNodeKinds(int* count)
{
    *count = static_cast<int>(std::size(kNodeKinds));
    return kNodeKinds;
}
static_assert(std::is_same_v<decltype(&quorlShellNodeKinds), QuorlShell::NodeKindsFunction>,
              "the exported table function must have the type the host looks up");
