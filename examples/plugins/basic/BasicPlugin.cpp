// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// The "basic" plug-in of quorl-shell: one runtime, "Basic", with four port data
// types and a small node library of arithmetic, colour and utility nodes.
// Loading the shared object registers it; Host::terminate unregisters it.

#include <quorl/Host.h>
#include <quorl/NodeDefinition.h>
#include <quorl/NodeLibrary.h>
#include <quorl/PluginInfo.h>
#include <quorl/PluginRegistrar.h>
#include <quorl/PortDataType.h>
#include <quorl/Runtime.h>

#include <cstring>
#include <vector>

namespace {

using Quorl::PortTemplate;

constexpr const char* kRuntimeName = "Basic";
constexpr const char* kDataTypes[] = {"float", "int", "color", "string"};
// Sub-libraries of the runtime's node library, in the order the host lists them.
constexpr const char* kLibraries[] = {"Math", "Color", "Utility"};

constexpr PortTemplate in(const char* name, const char* dataType)
{
    return {Quorl::kPortInput, name, dataType, ""};
}

constexpr PortTemplate out(const char* name, const char* dataType)
{
    return {Quorl::kPortOutput, name, dataType, ""};
}

// One node kind of a sub-library, with its ports in order.
struct NodeKind {
    const char* library;
    const char* name;
    std::vector<PortTemplate> ports;
};

const NodeKind kNodeKinds[] = {
    {"Math", "add", {in("a", "float"), in("b", "float"), out("sum", "float")}},
    {"Math", "multiply", {in("a", "float"), in("b", "float"), out("product", "float")}},
    {"Math", "clamp", {in("value", "float"), in("min", "float"), in("max", "float"), out("result", "float")}},
    {"Math", "round", {in("value", "float"), out("result", "int")}},
    {"Color", "mix", {in("a", "color"), in("b", "color"), in("amount", "float"), out("result", "color")}},
    {"Color", "gray", {in("level", "float"), out("color", "color")}},
    {"Utility", "constant", {out("value", "float")}},
    {"Utility", "color", {out("value", "color")}},
    {"Utility", "text", {out("value", "string")}},
    {"Utility", "output", {in("color", "color"), in("label", "string")}},
};

// Owned by the plug-in from registration until Host::terminate unregisters it.
Quorl::Runtime* theRuntime = nullptr;

Quorl::AddRefWrapper<Quorl::NodeLibrary> buildNodeLibrary()
{
    Quorl::AddRefWrapper<Quorl::NodeLibrary> root = Quorl::NodeLibrary::createNew(kRuntimeName);
    for (const char* libraryName : kLibraries) {
        Quorl::AddRefWrapper<Quorl::NodeLibrary> library = Quorl::NodeLibrary::createNew(libraryName);
        for (const NodeKind& kind : kNodeKinds) {
            if (std::strcmp(kind.library, libraryName) != 0)
                continue;
            Quorl::AddRefWrapper<Quorl::NodeDefinition> definition = Quorl::NodeDefinition::createNew(kind.name);
            for (const PortTemplate& port : kind.ports)
                definition->addPortTemplate(port);
            library->addNode(definition);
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
    theRuntime->setNodeLibrary(buildNodeLibrary());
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
