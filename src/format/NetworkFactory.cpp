// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/NetworkFactory.h>

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/Node.h>
#include <quorl/PortDataType.h>
#include <quorl/Runtime.h>

#include <map>
#include <string>

namespace Quorl {

// Supplies the plain nodes, compounds and data types from which a network is built. Nodes are
// created in the factory's container, which may be null. Data types come from the container's
// runtime if there is one, and otherwise from a map kept here.
struct NetworkFactory::Impl {
    Container* container;
    /// The data types made for names when there is no runtime to ask.
    std::map<std::string, AddRefWrapper<PortDataType>> madeTypes;
};

NetworkFactory::NetworkFactory(Container* container) : m_impl(new Impl{container, {}}) {}

NetworkFactory::~NetworkFactory()
{
    delete m_impl;
}

Container* NetworkFactory::getContainer() const
{
    return m_impl->container;
}

AddRefWrapper<Node> NetworkFactory::createNode(const char* name, const char*)
{
    return Node::createNew(m_impl->container, name);
}

AddRefWrapper<Compound> NetworkFactory::createCompound(const AddRefWrapper<Node>& owner)
{
    return Compound::createNew(owner, nullptr);
}

AddRefWrapper<PortDataType> NetworkFactory::findDataType(const char* name)
{
    Runtime* runtime = m_impl->container ? m_impl->container->getRuntime() : nullptr;
    if (runtime)
        return runtime->getPortDataType(name);
    // Indexing the map inserts an empty entry for a new name, and `made` refers to that entry, so
    // the assignment below fills it. Later requests for the same name get the same data type
    // object.
    AddRefWrapper<PortDataType>& made = m_impl->madeTypes[name];
    if (!made)
        made = PortDataType::createNew(name);
    return made;
}

} // namespace Quorl
