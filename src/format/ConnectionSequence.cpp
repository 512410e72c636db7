// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "format/ConnectionSequence.h"

#include <cstddef>
#include <functional>
#include <queue>

namespace Quorl {

// Sorts the connections topologically, with a min-heap choosing the lowest number among those
// whose predecessors are all placed. Lists {2, 0} and {0, 1} with a count of 3 give 2, 0, 1. Every
// list entry must lie in 0 .. count-1, since entries index the vectors unchecked.
std::vector<int> connectionSequence(int count, const std::vector<std::vector<int>>& lists)
{
    const auto size = static_cast<std::size_t>(count);
    // Each list orders neighbours: an edge from each entry to the next one.
    std::vector<std::vector<int>> successors(size);
    std::vector<int> waitingFor(size, 0);
    for (const std::vector<int>& list : lists) {
        for (std::size_t i = 1; i < list.size(); ++i) {
            // A pair that two lists share is stored and counted twice; placing its first
            // connection takes both counts off again.
            successors[static_cast<std::size_t>(list[i - 1])].push_back(list[i]);
            ++waitingFor[static_cast<std::size_t>(list[i])];
        }
    }

    std::priority_queue<int, std::vector<int>, std::greater<int>> ready;
    for (int connection = 0; connection < count; ++connection) {
        if (waitingFor[static_cast<std::size_t>(connection)] == 0)
            ready.push(connection);
    }
    std::vector<bool> placed(size, false);
    std::vector<int> sequence;
    sequence.reserve(size);
    int lowestUnplaced = 0;
    while (static_cast<int>(sequence.size()) < count) {
        // With lists {0, 1} and {1, 0} nothing starts out ready, so 0 goes first and releases 1.
        // The scan never has to step back, as placed entries stay placed.
        if (ready.empty()) {
            // The lists ask for a cycle: break it at the lowest connection left.
            while (placed[static_cast<std::size_t>(lowestUnplaced)])
                ++lowestUnplaced;
            ready.push(lowestUnplaced);
        }
        const int connection = ready.top();
        ready.pop();
        if (placed[static_cast<std::size_t>(connection)])
            continue;
        placed[static_cast<std::size_t>(connection)] = true;
        sequence.push_back(connection);
        for (const int next : successors[static_cast<std::size_t>(connection)]) {
            // A connection placed early to break a cycle can still reach zero here and must not be
            // queued again.
            if (--waitingFor[static_cast<std::size_t>(next)] == 0 && !placed[static_cast<std::size_t>(next)])
                ready.push(next);
        }
    }
    return sequence;
}

} // namespace Quorl
