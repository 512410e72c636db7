// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace Quorl {

struct NodeList::Impl {
    std::vector<AddRefWrapper<Node>> entries;
    Compound* parentCompound = nullptr;
};

namespace {

using Entries = std::vector<AddRefWrapper<Node>>;

Entries::iterator findEntry(Entries& entries, const Node* node)
{
    return std::find_if(entries.begin(), entries.end(),
                        [node](const AddRefWrapper<Node>& entry) { return entry.get() == node; });
}

} // namespace

NodeList::NodeList() : m_impl(new Impl) {}

NodeList::NodeList(const NodeList& other) : ReferenceCounted(other), m_impl(new Impl)
{
    m_impl->entries = other.m_impl->entries;
}

const NodeList& NodeList::operator=(const NodeList& other)
{
    // The old entries go only after the new ones are held.
    Entries entries = other.m_impl->entries;
    std::swap(entries, m_impl->entries);
    return *this;
}

NodeList::~NodeList()
{
    delete m_impl;
}

const AddRefWrapper<NodeList> NodeList::createNew()
{
    return AddRefWrapper<NodeList>(new NodeList);
}

bool NodeList::add(const AddRefWrapper<Node>& node)
{
    Compound* compound = m_impl->parentCompound;
    if (!compound || !node)
        return false;
    const AddRefWrapper<Compound> previous = node->getParentCompound();
    // The compound already sees the node as its own when it is asked.
    node->setParentCompound(compound);
    if (!compound->onNodeAdd(node)) {
        node->setParentCompound(previous.get());
        return false;
    }
    m_impl->entries.push_back(node);
    return true;
}

bool NodeList::remove(const AddRefWrapper<Node>& node)
{
    Compound* compound = m_impl->parentCompound;
    if (!compound || !node)
        return false;
    Entries& entries = m_impl->entries;
    const std::ptrdiff_t index = findEntry(entries, node.get()) - entries.begin();
    if (index == static_cast<std::ptrdiff_t>(entries.size()))
        return false;
    // Our own handle: the caller's may be reset by the hook.
    const AddRefWrapper<Node> leaving = node;
    if (!compound->onNodeRemove(leaving))
        return false;
    leaving->onThisNodeDeleted();
    // The hook may have changed the list; look again unless the entry is still in place.
    const bool inPlace =
        index < static_cast<std::ptrdiff_t>(entries.size()) && entries[static_cast<std::size_t>(index)] == leaving;
    const auto entry = inPlace ? entries.begin() + index : findEntry(entries, leaving.get());
    if (entry == entries.end())
        return false;
    entries.erase(entry);
    return true;
}

AddRefWrapper<Node> NodeList::operator[](int index) const
{
    if (index < 0 || index >= size())
        return AddRefWrapper<Node>();
    return m_impl->entries[static_cast<std::size_t>(index)];
}

AddRefWrapper<Node> NodeList::operator[](const char* name) const
{
    if (!name)
        return AddRefWrapper<Node>();
    for (const AddRefWrapper<Node>& node : m_impl->entries) {
        if (std::strcmp(node->getName(), name) == 0)
            return node;
    }
    return AddRefWrapper<Node>();
}

int NodeList::size() const
{
    return static_cast<int>(m_impl->entries.size());
}

AddRefWrapper<Compound> NodeList::getParentCompound() const
{
    return AddRefWrapper<Compound>(m_impl->parentCompound);
}

void NodeList::setParentCompound(Compound* compound)
{
    m_impl->parentCompound = compound;
    for (const AddRefWrapper<Node>& node : m_impl->entries)
        node->setParentCompound(compound);
}

} // namespace Quorl
