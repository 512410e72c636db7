// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "SharedNodes.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace {

using Quorl::AddRefWrapper;
using Quorl::Node;

// The ids of the nodes below `root`, not the root's own.
std::unordered_set<std::string> idsBelow(const AddRefWrapper<Node>& root)
{
    std::unordered_set<std::string> ids;
    // An explicit stack instead of recursion, so deeply nested compounds use heap and not call
    // stack; visiting order doesn't matter for a set.
    std::vector<AddRefWrapper<Node>> pending{root};
    while (!pending.empty()) {
        const AddRefWrapper<Node> node = pending.back();
        pending.pop_back();
        // The root is still expanded below, but two networks whose roots alone share an id count
        // as having none in common.
        if (node != root)
            ids.insert(node->getIdText().data());
        if (const AddRefWrapper<Quorl::Compound> compound = node->getAsCompound())
            for (int i = 0; i < compound->nodes().size(); ++i)
                pending.push_back(compound->nodes()[i]);
    }
    return ids;
}

} // namespace

// The extern declaration in SharedNodes.h gives this const pointer external linkage; without it
// the programs could not link to it.
const char* const kNoSharedNodeHint =
    "the networks have no node in common: files of format version 1 hold no node ids, so each read gives their "
    "nodes new ones; save them once with this version and compare those";

bool shareNoNode(const AddRefWrapper<Node>& first, const AddRefWrapper<Node>& second)
{
    const std::unordered_set<std::string> ids = idsBelow(first);
    const std::unordered_set<std::string> others = idsBelow(second);
    // With an empty side the loop below would find no match and return true, giving the hint for a
    // network that merely has no nodes.
    if (ids.empty() || others.empty())
        return false;
    // One common id settles it: {a, b} against {b, c} returns false at b.
    for (const std::string& id : others)
        if (ids.count(id))
            return false;
    return true;
}
