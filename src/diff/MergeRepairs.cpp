// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "diff/Merger.h"

#include <unordered_map>

namespace Quorl::Merging {

// A side removes subtrees of the base: each is kept whole, as ours has it,
// when the other side changed anything in it or put a node into it.
void Merger::resolveRemovals(int side)
{
    const int keeper = side == kOurs ? kTheirs : kOurs;
    std::vector<int> group(m_nodes.size(), -1);
    std::vector<int> roots;
    const NetworkImage& base = *m_images[kBase];
    for (std::size_t i = 0; i < base.nodes.size(); ++i) {
        const int m = mergedOf(kBase, static_cast<int>(i));
        if (!removedBy(side, m) || group[at(m)] >= 0)
            continue;
        const int root = static_cast<int>(roots.size());
        roots.push_back(m);
        std::vector<int> pending{static_cast<int>(i)};
        while (!pending.empty()) {
            const int baseIndex = pending.back();
            pending.pop_back();
            group[at(mergedOf(kBase, baseIndex))] = root;
            for (const int child : base.nodes[at(baseIndex)].children)
                if (removedBy(side, mergedOf(kBase, child)))
                    pending.push_back(child);
        }
    }
    std::vector<bool> kept(roots.size(), false);
    std::vector<std::vector<int>> members(roots.size());
    for (std::size_t m = 0; m < m_nodes.size(); ++m) {
        if (group[m] < 0)
            continue;
        members[at(group[m])].push_back(static_cast<int>(m));
        if (m_nodes[m].changed[at(keeper)])
            kept[at(group[m])] = true;
    }
    // A node that lives on inside a removed subtree keeps it; a subtree kept
    // so (theirs' removals only: ours' stand) lets its nodes live on, which
    // may keep another subtree they were put into. Each subtree is kept once.
    std::vector<int> newlyKept;
    const auto keepParentsGroup = [&](int m) {
        const int parent = m_nodes[at(m)].value.parent;
        if (parent < 0 || group[at(parent)] < 0 || group[at(parent)] == group[at(m)] || kept[at(group[at(parent)])])
            return;
        kept[at(group[at(parent)])] = true;
        newlyKept.push_back(group[at(parent)]);
    };
    for (std::size_t m = 0; m < m_nodes.size(); ++m)
        if (group[m] < 0 && m_nodes[m].alive && !(side == kTheirs && removedBy(kOurs, static_cast<int>(m))))
            keepParentsGroup(static_cast<int>(m));
    if (side == kTheirs) {
        newlyKept.clear();
        for (std::size_t r = 0; r < roots.size(); ++r)
            if (kept[r])
                newlyKept.push_back(static_cast<int>(r));
        while (!newlyKept.empty()) {
            const int keptGroup = newlyKept.back();
            newlyKept.pop_back();
            for (const int m : members[at(keptGroup)])
                if (!removedBy(kOurs, m))
                    keepParentsGroup(m);
        }
    }
    for (std::size_t m = 0; m < m_nodes.size(); ++m) {
        if (group[m] < 0)
            continue;
        const bool keep = side == kTheirs && kept[at(group[m])];
        m_nodes[m].alive = m_nodes[m].alive && keep && !removedBy(keeper, static_cast<int>(m));
    }
    for (std::size_t r = 0; r < roots.size(); ++r) {
        if (!kept[r])
            continue;
        const bool byOurs = side == kOurs;
        conflict(byOurs ? NetworkConflict::kRemovedByOurs : NetworkConflict::kRemovedByTheirs, roots[r], "node ", "",
                 byOurs ? " was removed in ours and changed in theirs; left removed"
                        : " was removed in theirs and changed in ours; kept");
    }
}

// A live node needs a live compound node as its parent: theirs' moves and
// additions into a node that is gone are left out.
bool Merger::repairParents()
{
    bool repaired = false;
    for (std::size_t m = 1; m < m_nodes.size(); ++m) {
        MergedNode& node = m_nodes[m];
        if (!node.alive)
            continue;
        const int parent = node.value.parent;
        if (parent >= 0 && m_nodes[at(parent)].alive && m_nodes[at(parent)].value.isCompound)
            continue;
        repaired = true;
        if (parent >= 0 && m_nodes[at(parent)].alive && m_nodes[at(parent)].compoundFromTheirs) {
            MergedNode& compound = m_nodes[at(parent)];
            compound.value.isCompound = true;
            compound.compoundFromTheirs = false;
            conflict(NetworkConflict::kRemovedByTheirs, parent, "compound of node ", "",
                     " was removed in theirs while ours changed a node in it; kept");
        } else if (node.at[kOurs] >= 0 && parentIn(node, kOurs) != parent) {
            node.value.parent = parentIn(node, kOurs);
            node.parentFromTheirs = false;
        } else {
            node.alive = false;
        }
    }
    return repaired;
}

void Merger::revertToOurs(int m)
{
    MergedNode& node = m_nodes[at(m)];
    if (node.at[kOurs] < 0) {
        node.alive = false;
        return;
    }
    const NodeImage& ours = *sideNode(node, kOurs);
    node.value.parent = mergedOf(kOurs, ours.parent);
    node.value.name = ours.name;
    node.parentFromTheirs = false;
}

// Every loop found in one walk of the nodes is repaired in that walk; a move
// left out can close no loop that ours has not, so the next walk finds none
// unless theirs' moves made loops through each other.
bool Merger::repairCompoundLoops()
{
    bool repaired = false;
    std::vector<char> state(m_nodes.size(), 0); // 0 unseen, 1 on the current walk, 2 done
    for (std::size_t start = 0; start < m_nodes.size(); ++start) {
        std::vector<int> walk;
        int m = static_cast<int>(start);
        while (m >= 0 && m_nodes[at(m)].alive && state[at(m)] == 0) {
            state[at(m)] = 1;
            walk.push_back(m);
            m = m_nodes[at(m)].value.parent;
        }
        if (m >= 0 && m_nodes[at(m)].alive && state[at(m)] == 1) {
            // The walk closed a loop through m: leave out theirs' move on it.
            int culprit = m;
            for (int k = m_nodes[at(m)].value.parent;; k = m_nodes[at(k)].value.parent) {
                if (m_nodes[at(k)].parentFromTheirs)
                    culprit = k;
                if (k == m)
                    break;
            }
            conflict(NetworkConflict::kCompoundLoop, culprit, "node ", "",
                     " would hold itself after both sides' moves; theirs' move left out");
            revertToOurs(culprit);
            repaired = true;
        }
        for (const int seen : walk)
            state[at(seen)] = 2;
    }
    return repaired;
}

// Siblings of one name are left as they are where one side already had
// them so; otherwise theirs' renames, moves and additions among them go.
bool Merger::repairNameClashes()
{
    std::unordered_map<int, std::unordered_map<std::string, std::vector<int>>> byParent;
    for (std::size_t m = 1; m < m_nodes.size(); ++m)
        if (m_nodes[m].alive)
            byParent[m_nodes[m].value.parent][m_nodes[m].value.name].push_back(static_cast<int>(m));
    bool repaired = false;
    for (const auto& [parent, names] : byParent) {
        for (const auto& [name, siblings] : names) {
            if (siblings.size() < 2 || sameIn(kOurs, siblings) || sameIn(kTheirs, siblings))
                continue;
            for (const int m : siblings) {
                if (placedAs(kOurs, m))
                    continue;
                conflict(NetworkConflict::kNameClash, m, "node ", "",
                         " would share the name " + quoted(name) + " with a sibling; theirs' change left out");
                revertToOurs(m);
                repaired = true;
            }
        }
    }
    return repaired;
}

bool Merger::placedAs(int version, int m) const
{
    const MergedNode& node = m_nodes[at(m)];
    const NodeImage* own = sideNode(node, version);
    return own && own->name == node.value.name && mergedOf(version, own->parent) == node.value.parent;
}

bool Merger::sameIn(int version, const std::vector<int>& siblings) const
{
    for (const int m : siblings)
        if (!placedAs(version, m))
            return false;
    return true;
}

} // namespace Quorl::Merging
