// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Container.h>

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/Port.h>

#include "foundation/DiagnosticOutput.h"
#include "model/PathWalker.h"

#include <map>
#include <string>

namespace Quorl {

namespace {

// Built on first use, so it exists before any caller; it only holds plain
// pointers, so destroying it at unload calls nothing.
std::map<std::string, Container*>& uuidRegistry()
{
    static std::map<std::string, Container*> registry;
    return registry;
}

// A path names an output in preference to an input of the same name.
AddRefWrapper<Port> findEitherPort(Container& container, const char* path)
{
    AddRefWrapper<Port> port = container.findPortFromPath(path, kPortOutput, Container::eNodePortsOnly);
    if (!port)
        port = container.findPortFromPath(path, kPortInput, Container::eNodePortsOnly);
    return port;
}

// True when `inner` stands directly in the compound that `outer` owns.
bool directlyContains(const AddRefWrapper<Node>& outer, const AddRefWrapper<Node>& inner)
{
    if (!outer || !inner)
        return false;
    AddRefWrapper<Compound> compound = outer->getAsCompound();
    return compound && inner->getParentCompound() == compound;
}

// Two ports of one direction can only meet where one node holds the other:
// the container's port is replaced by its counterpart inside its compound.
// Fails when neither node holds the other, or the compound lacks that
// counterpart, which leaves no connectable pair.
bool substituteInnerCounterpart(AddRefWrapper<Port>& first, AddRefWrapper<Port>& second)
{
    AddRefWrapper<Node> firstNode = first->getParentNode();
    AddRefWrapper<Node> secondNode = second->getParentNode();
    AddRefWrapper<Port>* outerPort = nullptr;
    AddRefWrapper<Node> outerNode;
    if (directlyContains(firstNode, secondNode)) {
        outerPort = &first;
        outerNode = firstNode;
    } else if (directlyContains(secondNode, firstNode)) {
        outerPort = &second;
        outerNode = secondNode;
    } else {
        return false;
    }
    AddRefWrapper<Port> counterpart = outerNode->getAsCompound()->getReversePort(*outerPort);
    if (!counterpart)
        return false;
    *outerPort = counterpart;
    return true;
}

} // namespace

Container::~Container() = default;

AddRefWrapper<Node> Container::findNodeFromPath(const char* path)
{
    return PathWalker(*this).findNode(path);
}

AddRefWrapper<Port> Container::findPortFromPath(const char* path, PortIOType type, ESearchMode mode)
{
    return PathWalker(*this).findPort(path, type, mode);
}

bool Container::findPortsForConnection(const char* firstPath, const char* secondPath, AddRefWrapper<Port>* source,
                                       AddRefWrapper<Port>* sink)
{
    AddRefWrapper<Port> first = findEitherPort(*this, firstPath);
    if (!first)
        return false;
    AddRefWrapper<Port> second = findEitherPort(*this, secondPath);
    if (!second)
        return false;

    if (first->getPortIOType() == second->getPortIOType() && !substituteInnerCounterpart(first, second)) {
        printDiagnostic("bad set of ports in findPortsForConnection: %s and %s\n", firstPath, secondPath);
        return false;
    }

    if (first->getPortIOType() == kPortInput) {
        *source = second;
        *sink = first;
    } else {
        *source = first;
        *sink = second;
    }
    return true;
}

Container* Container::getFromUUID(const char* uuid)
{
    const auto& registry = uuidRegistry();
    auto entry = registry.find(uuid);
    return entry == registry.end() ? nullptr : entry->second;
}

void Container::registerWithUUID(const char* uuid, Container* container)
{
    uuidRegistry()[uuid] = container;
}

} // namespace Quorl
