// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Container.h>
#include <quorl/NodeLibrary.h>
#include <quorl/PortDataType.h>
#include <quorl/Runtime.h>

#include "registry/ReleaseInOrder.h"

#include <cstring>
#include <set>
#include <vector>

namespace Quorl {

struct Runtime::Impl {
    AddRefWrapper<NodeLibrary> nodeLibrary;
    // Plain pointers ordered by address: the host owns its containers.
    std::set<Container*> containers;
    std::vector<AddRefWrapper<PortDataType>> dataTypes;
};

Runtime::Runtime() : m_impl(new Impl) {}

Runtime::~Runtime()
{
    releaseInOrder(m_impl->dataTypes);
    m_impl->containers.clear();
    m_impl->nodeLibrary = nullptr;
    delete m_impl;
}

void Runtime::setNodeLibrary(AddRefWrapper<NodeLibrary>& library)
{
    m_impl->nodeLibrary = library;
}

void Runtime::setNodeLibrary(const AddRefWrapper<NodeLibrary>& library)
{
    AddRefWrapper<NodeLibrary> copy = library;
    setNodeLibrary(copy);
}

AddRefWrapper<NodeLibrary> Runtime::getNodeLibrary()
{
    return m_impl->nodeLibrary;
}

AddRefWrapper<NodeLibrary> Runtime::findLibrary(const char* name)
{
    AddRefWrapper<NodeLibrary> library = getNodeLibrary();
    if (!library)
        return AddRefWrapper<NodeLibrary>();
    return library->findLibrary(name);
}

int Runtime::getNumberOfPortDataTypes()
{
    return static_cast<int>(m_impl->dataTypes.size());
}

AddRefWrapper<PortDataType> Runtime::getPortDataType(const char* name)
{
    for (const AddRefWrapper<PortDataType>& type : m_impl->dataTypes) {
        if (std::strcmp(type->getName(), name) == 0)
            return type;
    }
    return AddRefWrapper<PortDataType>();
}

AddRefWrapper<PortDataType> Runtime::getPortDataType(int index)
{
    // A derived runtime may report fewer types than the list holds; the list's
    // own size still bounds the read when it reports more.
    const int count = getNumberOfPortDataTypes();
    if (index < 0 || index >= count || static_cast<std::size_t>(index) >= m_impl->dataTypes.size())
        return AddRefWrapper<PortDataType>();
    return m_impl->dataTypes[static_cast<std::size_t>(index)];
}

AddRefWrapper<PortDataType> Runtime::createPortDataType(const char* name)
{
    if (AddRefWrapper<PortDataType> existing = getPortDataType(name))
        return existing;
    AddRefWrapper<PortDataType> created = PortDataType::createNew(name);
    m_impl->dataTypes.push_back(created);
    return created;
}

void Runtime::registerContainer(Container* container)
{
    if (container)
        m_impl->containers.insert(container);
}

void Runtime::unregisterContainer(Container* container)
{
    m_impl->containers.erase(container);
}

void Runtime::forceRebuildCompounds()
{
    // A container may unregister itself or another one while it rebuilds, so
    // walk a copy and skip those that have left the set by their turn.
    const std::vector<Container*> registered(m_impl->containers.begin(), m_impl->containers.end());
    for (Container* container : registered) {
        if (m_impl->containers.count(container))
            container->rebuildCompounds();
    }
}

} // namespace Quorl
