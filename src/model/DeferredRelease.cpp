// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "model/DeferredRelease.h"

#include <quorl/Node.h>

namespace Quorl {

namespace {

struct PendingReleases {
    std::vector<AddRefWrapper<Node>> nodes;
    bool draining = false;
};

// A drained queue that grew past this many entries gives its memory back.
constexpr std::size_t kKeptQueueCapacity = 1024;

// The library is used from one thread, like the model objects themselves.
PendingReleases& pending()
{
    static PendingReleases releases;
    return releases;
}

} // namespace

void releaseNodes(std::vector<AddRefWrapper<Node>>& nodes)
{
    PendingReleases& releases = pending();
    releases.nodes.insert(releases.nodes.end(), nodes.begin(), nodes.end());
    nodes.clear();
    if (releases.draining)
        return;
    releases.draining = true;
    while (!releases.nodes.empty()) {
        // Taken out of the queue before it is released, since its destruction adds to the queue.
        AddRefWrapper<Node> node = releases.nodes.back();
        releases.nodes.pop_back();
        node = AddRefWrapper<Node>();
    }
    releases.draining = false;
    // The queue of a large network's nodes goes back once they are released.
    if (releases.nodes.capacity() > kKeptQueueCapacity)
        std::vector<AddRefWrapper<Node>>().swap(releases.nodes);
}

} // namespace Quorl
