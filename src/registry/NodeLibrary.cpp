// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/NodeDefinition.h>
#include <quorl/NodeLibrary.h>

#include "registry/ReleaseInOrder.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_set>
#include <vector>

namespace Quorl {

namespace {

// Keeps libraries as a graph without cycles, each holding handles to its own node definitions and
// to sub-libraries that several parents may share. Additions are appended to two vectors, and the
// indexed getters answer an index outside them with an empty handle. A sub-library is taken in
// only after reaches has walked down from it without meeting the receiving library. That check
// matters because findLibrary recurses through the children with no visited set, so a cycle could
// keep a search from ending.
bool hasName(const Namable& object, const char* name)
{
    return std::strcmp(object.getName(), name) == 0;
}

// True when `target` is `root` or stands anywhere below it. The visited set
// keeps the walk linear when one library is shared by several branches.
bool reaches(const NodeLibrary& root, const NodeLibrary* target)
{
    // The walk starts with the root itself, so adding a library to itself is caught too. If A
    // holds B, adding A to B asks reaches(A, B): A is popped, B is pushed and then matched, and
    // the addition is dropped.
    std::vector<const NodeLibrary*> pending{&root};
    std::unordered_set<const NodeLibrary*> visited;
    while (!pending.empty()) {
        const NodeLibrary* library = pending.back();
        pending.pop_back();
        if (library == target)
            return true;
        if (!visited.insert(library).second)
            continue;
        for (int i = 0; i < library->getNumberOfSubLibraries(); ++i)
            pending.push_back(library->getSubLibraryAt(i).get());
    }
    return false;
}

// An index equal to the size is refused, so a list of three accepts 0 to 2 and an empty list
// accepts nothing.
template <class T>
bool inRange(const std::vector<T>& list, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

} // namespace

struct NodeLibrary::Impl {
    std::vector<AddRefWrapper<NodeDefinition>> nodes;
    std::vector<AddRefWrapper<NodeLibrary>> subLibraries;
};

// The private state is made without throwing so that createNew can report a
// failed allocation as a null handle.
NodeLibrary::NodeLibrary() : m_impl(new (std::nothrow) Impl) {}

NodeLibrary::~NodeLibrary()
{
    // The state is null when its allocation failed, and then there are no lists to release.
    if (m_impl) {
        releaseInOrder(m_impl->subLibraries);
        releaseInOrder(m_impl->nodes);
    }
    delete m_impl;
}

const AddRefWrapper<NodeLibrary> NodeLibrary::createNew(const char* name)
{
    AddRefWrapper<NodeLibrary> library(new NodeLibrary);
    // Returning here drops the only handle to the half-made library; its destructor copes with the
    // null state.
    if (!library->m_impl)
        return AddRefWrapper<NodeLibrary>();
    library->setName(name);
    return library;
}

void NodeLibrary::addNode(const char* name)
{
    AddRefWrapper<NodeDefinition> definition(new NodeDefinition(name));
    m_impl->nodes.push_back(definition);
}

void NodeLibrary::addNode(AddRefWrapper<NodeDefinition> definition)
{
    if (definition)
        m_impl->nodes.push_back(definition);
}

// An empty handle or one that would close a cycle is dropped silently. The same library may be
// added twice and is then listed twice.
void NodeLibrary::addSubLibrary(AddRefWrapper<NodeLibrary> library)
{
    if (library && !reaches(*library, this))
        m_impl->subLibraries.push_back(library);
}

// Looks at this library, then at all direct children, and only then inside each child. With
// children A and X, where A holds another X, a search for "X" returns the direct child although A
// comes first.
AddRefWrapper<NodeLibrary> NodeLibrary::findLibrary(const char* name)
{
    if (hasName(*this, name))
        return this;
    const std::vector<AddRefWrapper<NodeLibrary>>& children = m_impl->subLibraries;
    for (const AddRefWrapper<NodeLibrary>& child : children) {
        if (hasName(*child, name))
            return child;
    }
    for (const AddRefWrapper<NodeLibrary>& child : children) {
        if (AddRefWrapper<NodeLibrary> found = child->findLibrary(name))
            return found;
    }
    return AddRefWrapper<NodeLibrary>();
}

const AddRefWrapper<NodeDefinition> NodeLibrary::getNodeAt(int index) const
{
    if (!inRange(m_impl->nodes, index))
        return AddRefWrapper<NodeDefinition>();
    return m_impl->nodes[static_cast<std::size_t>(index)];
}

int NodeLibrary::getNumberOfNodes() const
{
    return static_cast<int>(m_impl->nodes.size());
}

int NodeLibrary::getNumberOfSubLibraries() const
{
    return static_cast<int>(m_impl->subLibraries.size());
}

AddRefWrapper<NodeLibrary> NodeLibrary::getSubLibraryAt(int index) const
{
    if (!inRange(m_impl->subLibraries, index))
        return AddRefWrapper<NodeLibrary>();
    return m_impl->subLibraries[static_cast<std::size_t>(index)];
}

void NodeLibrary::removeSubLibraryAt(int index)
{
    if (inRange(m_impl->subLibraries, index))
        m_impl->subLibraries.erase(m_impl->subLibraries.begin() + index);
}

// Reorders this library's own nodes only, so an index taken earlier may now name another node.
// Nodes of one name keep the order in which they were added.
void NodeLibrary::sort()
{
    // strcmp compares bytes as unsigned values, so capitals come before small
    // letters and a prefix before the longer name.
    std::stable_sort(m_impl->nodes.begin(), m_impl->nodes.end(),
                     [](const AddRefWrapper<NodeDefinition>& a, const AddRefWrapper<NodeDefinition>& b) {
                         return std::strcmp(a->getName(), b->getName()) < 0;
                     });
}

} // namespace Quorl
