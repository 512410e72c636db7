// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "model/PathWalker.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include "foundation/DottedPath.h"

namespace Quorl {

PathWalker::PathWalker(Container& container, bool indexNodeLists)
    : m_container(container),
      m_indexNodeLists(indexNodeLists)
{
}

AddRefWrapper<Node> PathWalker::child(NodeList& nodes, const std::string& name)
{
    if (!m_indexNodeLists)
        return nodes[name.c_str()];
    auto indexed = m_indexes.find(&nodes);
    if (indexed == m_indexes.end()) {
        NameIndex& index = m_indexes[&nodes];
        // Front to back, keeping the first node of each name, as a lookup by name finds it.
        for (int position = 0; position < nodes.size(); ++position) {
            const AddRefWrapper<Node> node = nodes[position];
            index.emplace(node->getName(), node.get());
        }
        indexed = m_indexes.find(&nodes);
    }
    const auto found = indexed->second.find(name);
    return found == indexed->second.end() ? AddRefWrapper<Node>() : AddRefWrapper<Node>(found->second);
}

AddRefWrapper<Node> PathWalker::findNode(const std::vector<std::string>& names, std::size_t count)
{
    AddRefWrapper<Node> node = m_container.getRootNode();
    if (!node || names[0] != node->getName())
        return AddRefWrapper<Node>();
    for (std::size_t i = 1; i < count && node; ++i) {
        AddRefWrapper<Compound> compound = node->getAsCompound();
        if (!compound)
            return AddRefWrapper<Node>();
        node = child(compound->nodes(), names[i]);
    }
    return node;
}

AddRefWrapper<Node> PathWalker::findNode(const char* path)
{
    std::vector<std::string> names;
    splitDottedPath(path, names);
    if (names.empty())
        return AddRefWrapper<Node>();
    return findNode(names, names.size());
}

AddRefWrapper<Port> PathWalker::findPort(const char* path, PortIOType type, Container::ESearchMode mode)
{
    std::vector<std::string> names;
    splitDottedPath(path, names);
    if (names.size() < 2)
        return AddRefWrapper<Port>();
    AddRefWrapper<Node> node = findNode(names, names.size() - 1);
    if (!node)
        return AddRefWrapper<Port>();

    const char* portName = names.back().c_str();
    AddRefWrapper<Port> port = type == kPortInput ? node->inputs()[portName] : node->outputs()[portName];
    if (port || mode != Container::eIncludeInnerPorts)
        return port;

    // Inside a compound an inner output receives and an inner input delivers.
    AddRefWrapper<Compound> compound = node->getAsCompound();
    if (!compound)
        return AddRefWrapper<Port>();
    return type == kPortInput ? compound->innerOutputs()[portName] : compound->innerInputs()[portName];
}

} // namespace Quorl
