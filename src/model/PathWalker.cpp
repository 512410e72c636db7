// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "model/PathWalker.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include "foundation/DottedPath.h"
#include "model/NameLookup.h"

#include <string_view>

namespace Quorl {

namespace {

// The root node if it is named `name`, else null.
AddRefWrapper<Node> rootNamed(Container& container, std::string_view name)
{
    AddRefWrapper<Node> root = container.getRootNode();
    return root && name == root->getName() ? root : AddRefWrapper<Node>();
}

// The first node named `name` in the compound of `node`, or null.
Node* child(Node& node, std::string_view name)
{
    const AddRefWrapper<Compound> compound = node.getAsCompound();
    return compound ? NameLookup::find(compound->nodes(), name) : nullptr;
}

} // namespace

PathWalker::PathWalker(Container& container) : m_container(container) {}

AddRefWrapper<Node> PathWalker::findNode(const char* path)
{
    DottedPathReader reader(path);
    std::string_view name;
    if (!reader.next(name))
        return AddRefWrapper<Node>();
    // The root holds every node below it for the whole walk.
    const AddRefWrapper<Node> root = rootNamed(m_container, name);
    Node* node = root.get();
    while (node && reader.next(name))
        node = child(*node, name);
    return AddRefWrapper<Node>(node);
}

AddRefWrapper<Port> PathWalker::findPort(const char* path, PortIOType type, Container::ESearchMode mode)
{
    // Every name but the last is a node; `portName` is one name behind the reader.
    DottedPathReader reader(path);
    std::string_view name;
    std::string_view portName;
    if (!reader.next(name) || !reader.next(portName))
        return AddRefWrapper<Port>();
    const AddRefWrapper<Node> root = rootNamed(m_container, name);
    Node* node = root.get();
    while (node && reader.next(name)) {
        node = child(*node, portName);
        portName = name;
    }
    if (!node)
        return AddRefWrapper<Port>();

    Port* port = NameLookup::find(type == kPortInput ? node->inputs() : node->outputs(), portName);
    if (port || mode != Container::eIncludeInnerPorts)
        return AddRefWrapper<Port>(port);

    // Inside a compound an inner output receives and an inner input delivers.
    const AddRefWrapper<Compound> compound = node->getAsCompound();
    if (!compound)
        return AddRefWrapper<Port>();
    return AddRefWrapper<Port>(
        NameLookup::find(type == kPortInput ? compound->innerOutputs() : compound->innerInputs(), portName));
}

} // namespace Quorl
