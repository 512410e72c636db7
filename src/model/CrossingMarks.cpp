// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "model/CrossingMarks.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include "model/CompoundImpl.h"
#include "model/NetworkDetach.h"
#include "model/PortAccess.h"
#include "model/PortListImpl.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace Quorl {

namespace {

// Set once a connection list is edited by hand, for the rest of the process.
bool editedByHand = false;

// The compounds one end's chain has passed, in order. A short chain is read,
// a long one also kept in a set, so that a connection across many levels costs
// in proportion to them.
class Passed {
public:
    bool holds(const Compound* compound) const
    {
        if (m_set.empty())
            return std::find(m_order.begin(), m_order.end(), compound) != m_order.end();
        return m_set.count(compound) != 0;
    }
    void add(Compound* compound)
    {
        m_order.push_back(compound);
        if (!m_set.empty() || m_order.size() > kReadSize)
            m_set.insert(m_order.begin() + static_cast<std::ptrdiff_t>(m_set.size()), m_order.end());
    }
    // In the order passed.
    const std::vector<Compound*>& order() const { return m_order; }

private:
    static constexpr std::size_t kReadSize = 16;
    std::vector<Compound*> m_order;
    std::unordered_set<const Compound*> m_set;
};

} // namespace

Compound* CrossingMarks::parentOf(const Compound& compound)
{
    const Node* owner = compound.m_impl->owner;
    return owner ? parentOf(*owner) : nullptr;
}

std::vector<Compound*> CrossingMarks::crossedBy(const Port& port, const Port& peer)
{
    Compound* ends[2] = {holderOf(port), holderOf(peer)};
    if (ends[0] == ends[1])
        return {};
    // Up both chains in turn, until one reaches a compound the other has
    // passed: the chains meet there, and what each passed below it is crossed.
    // Chains that never meet (ends in two networks) are crossed to the top; a
    // chain that comes back to itself (a network made to hold itself) ends.
    Passed passed[2];
    const Compound* meeting = nullptr;
    while ((ends[0] || ends[1]) && !meeting) {
        for (int side = 0; side < 2 && !meeting; ++side) {
            Compound* at = ends[side];
            if (!at)
                continue;
            if (passed[1 - side].holds(at)) {
                meeting = at;
            } else if (passed[side].holds(at)) {
                ends[side] = nullptr;
            } else {
                passed[side].add(at);
                ends[side] = parentOf(*at);
            }
        }
    }
    // The side that reached the meeting point did not pass it; the other did.
    std::vector<Compound*> crossed;
    for (const Passed& side : passed) {
        for (Compound* compound : side.order()) {
            if (compound == meeting)
                break;
            crossed.push_back(compound);
        }
    }
    return crossed;
}

void CrossingMarks::mark(const Port& port, const Port& peer)
{
    if (holderOf(port) == holderOf(peer))
        return;
    for (Compound* compound : crossedBy(port, peer))
        compound->m_impl->crossed = true;
}

const Compound* CrossingMarks::unmarkedCrossing(const Port& port, const Port& peer)
{
    if (editedByHand || holderOf(port) == holderOf(peer))
        return nullptr;
    for (const Compound* compound : crossedBy(port, peer)) {
        if (!compound->m_impl->crossed)
            return compound;
    }
    return nullptr;
}

void CrossingMarks::markConnections(Port& port)
{
    for (const Port* peer : PortAccess::connectionEntries(port))
        mark(port, *peer);
}

void CrossingMarks::nodeMoved(Node& node)
{
    for (PortList* ports : {&node.inputs(), &node.outputs()}) {
        for (Port* port : PortListAccess::entries(*ports))
            markConnections(*port);
    }
    if (!node.isCompound())
        return;
    const AddRefWrapper<Compound> compound = node.getAsCompound();
    if (!mayBeCrossed(*compound))
        return;
    for (Port* port : portsCrossingOut(*compound))
        markConnections(*port);
}

void CrossingMarks::clearIfUncrossed(Compound& compound)
{
    const auto staysInside = [&compound](Port& port) {
        for (const Port* peer : PortAccess::connectionEntries(port)) {
            if (holderOf(*peer) != &compound)
                return false;
        }
        return true;
    };
    const auto allStayInside = [&staysInside](const PortList& ports) {
        for (Port* port : PortListAccess::entries(ports)) {
            if (!staysInside(*port))
                return false;
        }
        return true;
    };
    if (!compound.m_impl->crossed || !allStayInside(compound.innerInputs()) || !allStayInside(compound.innerOutputs()))
        return;
    NodeList& nodes = compound.nodes();
    for (int position = 0; position < nodes.size(); ++position) {
        const AddRefWrapper<Node> node = nodes[position];
        const AddRefWrapper<Compound> inner = node->getAsCompound();
        if ((inner && inner->m_impl->crossed) || !allStayInside(node->inputs()) || !allStayInside(node->outputs()))
            return;
    }
    compound.m_impl->crossed = false;
}

bool CrossingMarks::mayBeCrossed(const Compound& compound)
{
    return compound.m_impl->crossed || editedByHand;
}

void CrossingMarks::listEditedByHand()
{
    editedByHand = true;
}

} // namespace Quorl
