// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "model/NodeIdIndex.h"

#include "model/LooseChildren.h"
#include "model/NodeIdAccess.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Quorl {

namespace {

// Networks a host looks up ids in at once (two to compare, a third to merge
// into) and a few more; beyond this the index used longest ago goes.
constexpr std::size_t kMaxIndexes = 8;

struct NetworkIndex {
    Node* top = nullptr;
    std::uint64_t madeAt = 0; ///< the joins counted when it was made
    bool stale = false;       ///< a node left it whose id another node may share
    std::unordered_map<NodeId, Node*, NodeIdHash> nodes;
};

// The library is used from one thread, like the model objects themselves. The
// record is never destroyed: nodes that static objects hold may go after it would.
struct IndexRecord {
    std::uint64_t joins = 0;
    std::vector<std::unique_ptr<NetworkIndex>> indexes; ///< the one used last at the end
};

IndexRecord& record()
{
    static auto* indexes = new IndexRecord;
    return *indexes;
}

// The node whose compound lists `node`, or null for a node listed nowhere.
Node* listingNode(const Node& node)
{
    const AddRefWrapper<Compound> parent = node.getParentCompound();
    if (!parent || isLooseNode(node))
        return nullptr;
    Node* owner = parent->getAsNode().get();
    return owner && owner->getAsCompound() == parent ? owner : nullptr;
}

Node& topOf(Node& node)
{
    Node* top = &node;
    while (Node* above = listingNode(*top))
        top = above;
    return *top;
}

bool isAtOrBelow(const Node& node, const Node& root)
{
    for (const Node* step = &node; step; step = listingNode(*step)) {
        if (step == &root)
            return true;
    }
    return false;
}

void fill(NetworkIndex& index)
{
    index.nodes.clear();
    index.madeAt = record().joins;
    index.stale = false;
    std::vector<Node*> waiting{index.top};
    while (!waiting.empty()) {
        Node* node = waiting.back();
        waiting.pop_back();
        index.nodes.try_emplace(NodeIdAccess::idOf(*node), node);
        if (const AddRefWrapper<Compound> compound = node->getAsCompound()) {
            NodeList& nodes = compound->nodes();
            for (int i = nodes.size() - 1; i >= 0; --i)
                waiting.push_back(nodes[i].get());
        }
    }
}

NetworkIndex& indexOf(Node& top)
{
    std::vector<std::unique_ptr<NetworkIndex>>& indexes = record().indexes;
    for (auto index = indexes.begin(); index != indexes.end(); ++index) {
        if ((*index)->top == &top) {
            std::unique_ptr<NetworkIndex> used = std::move(*index);
            indexes.erase(index);
            indexes.push_back(std::move(used));
            return *indexes.back();
        }
    }
    if (indexes.size() == kMaxIndexes)
        indexes.erase(indexes.begin());
    indexes.push_back(std::make_unique<NetworkIndex>());
    indexes.back()->top = &top;
    fill(*indexes.back());
    return *indexes.back();
}

// Takes `node`'s entry under `id`, if it has one, out of every index.
void eraseEntry(const Node& node, const NodeId& id)
{
    for (const std::unique_ptr<NetworkIndex>& index : record().indexes) {
        const auto entry = index->nodes.find(id);
        if (entry != index->nodes.end() && entry->second == &node) {
            index->nodes.erase(entry);
            index->stale = true;
        }
    }
}

} // namespace

Node* findIndexedNode(Node& root, const NodeId& id)
{
    NetworkIndex& index = indexOf(topOf(root));
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto entry = index.nodes.find(id);
        if (entry != index.nodes.end() && isAtOrBelow(*entry->second, root))
            return entry->second;
        if (!index.stale && index.madeAt == record().joins)
            return nullptr;
        fill(index);
    }
    return nullptr;
}

void noteIdIndexStale()
{
    ++record().joins;
}

void noteIdChanged(const Node& node, const NodeId& previous)
{
    IndexRecord& indexes = record();
    if (indexes.indexes.empty())
        return;
    eraseEntry(node, previous);
    ++indexes.joins; // the node may be found under its new id only after a new reading
}

void forgetIndexedNode(const Node& node)
{
    std::vector<std::unique_ptr<NetworkIndex>>& indexes = record().indexes;
    if (indexes.empty())
        return;
    for (auto index = indexes.begin(); index != indexes.end();) {
        if ((*index)->top == &node)
            index = indexes.erase(index);
        else
            ++index;
    }
    eraseEntry(node, NodeIdAccess::idOf(node));
}

} // namespace Quorl
