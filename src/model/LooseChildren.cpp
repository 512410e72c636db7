// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "model/LooseChildren.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/Port.h>

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace Quorl {

namespace {

// Loose children by owner, and the owner each child was recorded with, so that
// a child that goes first is found again whatever it names by then. The order
// of an owner's children does not matter, so a child leaves in constant time.
template <class Child, class Owner>
class LooseRecord {
public:
    void add(Child& child, const Owner* owner)
    {
        remove(child);
        std::vector<Child*>& children = m_children[owner];
        m_placeOf[&child] = Place{owner, children.size()};
        children.push_back(&child);
    }

    void remove(const Child& child)
    {
        if (m_placeOf.empty())
            return;
        const auto found = m_placeOf.find(&child);
        if (found == m_placeOf.end())
            return;
        const auto children = m_children.find(found->second.owner);
        std::vector<Child*>& list = children->second;
        // The last child takes the place of the one that leaves.
        Child* last = list.back();
        list[found->second.position] = last;
        m_placeOf[last].position = found->second.position;
        list.pop_back();
        if (list.empty())
            m_children.erase(children);
        m_placeOf.erase(found);
    }

    bool holds(const Child& child) const { return !m_placeOf.empty() && m_placeOf.count(&child) > 0; }

    // Forgets every child of `owner` and returns them.
    std::vector<Child*> take(const Owner* owner)
    {
        if (m_children.empty())
            return {};
        const auto found = m_children.find(owner);
        if (found == m_children.end())
            return {};
        std::vector<Child*> children = std::move(found->second);
        m_children.erase(found);
        for (Child* child : children)
            m_placeOf.erase(child);
        return children;
    }

private:
    struct Place {
        const Owner* owner;
        std::size_t position; // in the owner's list of children
    };

    std::unordered_map<const Child*, Place> m_placeOf;
    std::unordered_map<const Owner*, std::vector<Child*>> m_children;
};

// The library is used from one thread, like the model objects themselves.
LooseRecord<Port, PortNotification>& loosePorts()
{
    static LooseRecord<Port, PortNotification> record;
    return record;
}

LooseRecord<Node, Compound>& looseNodes()
{
    static LooseRecord<Node, Compound> record;
    return record;
}

} // namespace

void noteLoosePort(Port& port)
{
    if (PortNotification* parent = port.getParent())
        loosePorts().add(port, parent);
}

void noteSettledPort(const Port& port)
{
    loosePorts().remove(port);
}

void releaseLoosePorts(const PortNotification* owner)
{
    for (Port* port : loosePorts().take(owner)) {
        if (port->getParent() == owner)
            port->setParent(nullptr);
    }
}

void noteLooseNode(Node& node)
{
    const AddRefWrapper<Compound> parent = node.getParentCompound();
    if (parent)
        looseNodes().add(node, parent.get());
}

void noteSettledNode(const Node& node)
{
    looseNodes().remove(node);
}

bool isLooseNode(const Node& node)
{
    return looseNodes().holds(node);
}

std::vector<Node*> takeLooseNodes(const Compound* compound)
{
    return looseNodes().take(compound);
}

} // namespace Quorl
