// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/PropertyList.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace Quorl {

// Stores string pairs and named child lists in the order they were added, and finds them by index
// or by a search from the front. Duplicate keys and names are kept, and a search returns the
// first. The strings and child lists handed out are the list's own, not copies.
struct PropertyList::Impl {
    std::vector<std::pair<std::string, std::string>> pairs;
    // A deque keeps handed-out child pointers valid while siblings are appended.
    std::deque<std::pair<std::string, PropertyList>> children;
};

PropertyList::PropertyList() : m_impl(new Impl) {}

// Copying the children runs this constructor for each of them, so the whole tree is duplicated.
PropertyList::PropertyList(const PropertyList& other) : m_impl(new Impl(*other.m_impl)) {}

PropertyList::~PropertyList()
{
    delete m_impl;
}

const PropertyList& PropertyList::operator=(const PropertyList& other)
{
    if (this == &other)
        return *this;
    // Copy first: `other` may be a child of this list, which the assignment drops.
    Impl copy = *other.m_impl;
    // The old contents move into `copy` and are destroyed on return, so child pointers handed out
    // earlier end here.
    std::swap(*m_impl, copy);
    return *this;
}

void PropertyList::addStringPair(const char* key, const char* value)
{
    // Growing the vector may move the strings, so text pointers obtained earlier must not be used
    // after this call.
    m_impl->pairs.emplace_back(key, value);
}

PropertyList* PropertyList::addChildList(const char* name)
{
    m_impl->children.emplace_back(name, PropertyList());
    return &m_impl->children.back().second;
}

PropertyList* PropertyList::getChildList(const char* name)
{
    for (auto& child : m_impl->children) {
        if (child.first == name)
            return &child.second;
    }
    return nullptr;
}

int PropertyList::getNumberOfChildList() const
{
    return static_cast<int>(m_impl->children.size());
}

bool PropertyList::getChildListAt(int index, const char** name, PropertyList** list)
{
    // An index out of range leaves `name` and `list` untouched.
    if (index < 0 || index >= getNumberOfChildList())
        return false;
    auto& child = m_impl->children[static_cast<std::size_t>(index)];
    *name = child.first.c_str();
    *list = &child.second;
    return true;
}

int PropertyList::getNumberOfPairs() const
{
    return static_cast<int>(m_impl->pairs.size());
}

bool PropertyList::getStringPairAt(int index, const char** key, const char** value) const
{
    if (index < 0 || index >= getNumberOfPairs())
        return false;
    const auto& pair = m_impl->pairs[static_cast<std::size_t>(index)];
    *key = pair.first.c_str();
    *value = pair.second.c_str();
    return true;
}

const char* PropertyList::getStringPairValue(const char* key) const
{
    for (const auto& pair : m_impl->pairs) {
        if (pair.first == key)
            return pair.second.c_str();
    }
    // Null means the key is absent; a key stored with an empty value gives "" instead.
    return nullptr;
}

void PropertyList::removeAll()
{
    m_impl->pairs.clear();
    // Destroys the child lists, and with them every pointer addChildList or getChildList returned.
    m_impl->children.clear();
}

} // namespace Quorl
