// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "diff/OrderMerge.h"

#include <unordered_map>
#include <unordered_set>

namespace Quorl {

namespace {

using Run = std::vector<int>;

// Merges three orders of the same kind of items into one. mergeOrder() picks as anchors the items
// that all three sequences hold, in the order of the side that changed them, and cuts both sides
// into the runs that stand between anchors. Runs at the same anchor are then joined, with items
// found in both acting as further dividing points. The steps before the joining make sure an item
// is left in one slot only, so that it appears once in the result.
std::unordered_set<int> setOf(const std::vector<int>& items)
{
    return std::unordered_set<int>(items.begin(), items.end());
}

Run filtered(const std::vector<int>& items, const std::unordered_set<int>& accepted)
{
    Run out;
    for (const int item : items)
        if (accepted.count(item))
            out.push_back(item);
    return out;
}

// The items of `sequence` that are no anchors, by the anchor they follow:
// runs[k] holds those after anchors[k - 1] (runs[0] those before the first).
std::vector<Run> runsBetween(const std::vector<int>& sequence, const std::unordered_map<int, int>& anchorIndex,
                             std::size_t anchors, const std::function<bool(int)>& keep)
{
    // One run more than there are anchors, for the items before the first. With anchors 1, 2 the
    // sequence 1, 9, 2, 8 gives {}, {9}, {8}.
    std::vector<Run> runs(anchors + 1);
    std::size_t slot = 0;
    for (const int item : sequence) {
        // The slot follows the anchor met last, so a sequence may meet the anchors in another
        // order: 2, 8, 1, 9 still puts 8 in the run of 2 and 9 in the run of 1. Items before any
        // anchor go to slot 0.
        const auto anchor = anchorIndex.find(item);
        if (anchor != anchorIndex.end())
            slot = static_cast<std::size_t>(anchor->second) + 1;
        else if (keep(item))
            runs[slot].push_back(item);
    }
    return runs;
}

// Lexicographic by `less`; a prefix comes first; a tie keeps `a` first.
bool runBefore(const Run& a, const Run& b, const std::function<bool(int, int)>& less)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (less(a[i], b[i]))
            return true;
        // Neither item less than the other counts as equal, and the next pair decides.
        if (less(b[i], a[i]))
            return false;
    }
    return a.size() <= b.size();
}

// Keeps each run whole instead of interleaving the items, so neighbours from one side stay
// together.
void appendPair(Run& out, const Run& first, const Run& second, const std::function<bool(int, int)>& less)
{
    const bool firstLeads = runBefore(first, second, less);
    const Run& lead = firstLeads ? first : second;
    const Run& follow = firstLeads ? second : first;
    out.insert(out.end(), lead.begin(), lead.end());
    out.insert(out.end(), follow.begin(), follow.end());
}

// Two runs after one anchor: the items both hold stay in ours' order and split
// the runs further; what lies between them comes from either side.
void appendRuns(Run& out, const Run& ours, const Run& theirs, const std::function<bool(int, int)>& less,
                MergedOrder& result)
{
    if (ours.empty() || theirs.empty()) {
        const Run& only = ours.empty() ? theirs : ours;
        out.insert(out.end(), only.begin(), only.end());
        return;
    }
    const std::unordered_set<int> inTheirs = setOf(theirs);
    Run shared;
    for (const int item : ours)
        if (inTheirs.count(item))
            shared.push_back(item);
    // Both sides hold the shared items here, so a difference can lie in their order alone. Ours 5,
    // 6 against theirs 6, 5 reports both as misplaced and keeps 5, 6.
    if (filtered(theirs, setOf(shared)) != shared)
        result.misplaced.insert(result.misplaced.end(), shared.begin(), shared.end());
    std::unordered_map<int, int> sharedIndex;
    for (std::size_t i = 0; i < shared.size(); ++i)
        sharedIndex.emplace(shared[i], static_cast<int>(i));
    // The runs were already filtered by `keep` when mergeOrder() cut them, so everything is
    // accepted here.
    const auto any = [](int) { return true; };
    const std::vector<Run> oursRuns = runsBetween(ours, sharedIndex, shared.size(), any);
    const std::vector<Run> theirsRuns = runsBetween(theirs, sharedIndex, shared.size(), any);
    // Shared items are in none of the smaller runs and are written once, between them. Ours 7, 5
    // and theirs 5, 8 share 5 and give 7, 5, 8.
    for (std::size_t k = 0; k <= shared.size(); ++k) {
        appendPair(out, oursRuns[k], theirsRuns[k], less);
        if (k < shared.size())
            out.push_back(shared[k]);
    }
}

} // namespace

MergedOrder mergeOrder(const std::vector<int>& base, const std::vector<int>& ours, const std::vector<int>& theirs,
                       const std::function<bool(int)>& keep, const std::function<bool(int, int)>& less)
{
    MergedOrder result;
    // Sides that agree on the order of every item kept need no more.
    Run oursKept;
    for (const int item : ours)
        if (keep(item))
            oursKept.push_back(item);
    Run theirsKept;
    for (const int item : theirs)
        if (keep(item))
            theirsKept.push_back(item);
    // The base is not consulted here, and neither a reordering nor a misplaced item is reported.
    if (oursKept == theirsKept) {
        result.items = std::move(oursKept);
        return result;
    }
    const std::unordered_set<int> inOurs = setOf(ours);
    const std::unordered_set<int> inTheirs = setOf(theirs);
    std::unordered_set<int> common;
    for (const int item : base)
        if (inOurs.count(item) && inTheirs.count(item) && keep(item))
            common.insert(item);
    const Run baseOrder = filtered(base, common);
    const Run oursOrder = filtered(ours, common);
    const Run theirsOrder = filtered(theirs, common);
    // The three filtered orders hold the same items, so they can differ in order alone. With base
    // and ours 1, 2, 3 and theirs 3, 1, 2, theirs supplies the anchors. When both sides made the
    // same change, ours serves for both and nothing is reported.
    Run anchors = oursOrder;
    if (oursOrder == baseOrder)
        anchors = theirsOrder;
    else if (theirsOrder != baseOrder && theirsOrder != oursOrder)
        result.reordered = true;

    std::unordered_map<int, int> anchorIndex;
    for (std::size_t i = 0; i < anchors.size(); ++i)
        anchorIndex.emplace(anchors[i], static_cast<int>(i));
    // Items missing from the base or from one side land in these runs too, if `keep` accepts them;
    // whether a removed item survives is thus the caller's decision.
    const std::vector<Run> oursRuns = runsBetween(ours, anchorIndex, anchors.size(), keep);
    std::vector<Run> theirsRuns = runsBetween(theirs, anchorIndex, anchors.size(), keep);

    // An item both sides hold after different anchors stays where ours put it.
    std::unordered_map<int, std::size_t> oursSlot;
    for (std::size_t k = 0; k < oursRuns.size(); ++k)
        for (const int item : oursRuns[k])
            oursSlot.emplace(item, k);
    for (std::size_t k = 0; k < theirsRuns.size(); ++k) {
        Run kept;
        for (const int item : theirsRuns[k]) {
            const auto slot = oursSlot.find(item);
            // If ours has 9 after anchor 1 and theirs has it after anchor 2, theirs' copy is
            // dropped and reported, or 9 would appear twice. In the same slot it stays, and
            // appendRuns() merges the two copies.
            if (slot == oursSlot.end() || slot->second == k)
                kept.push_back(item);
            else
                result.misplaced.push_back(item);
        }
        theirsRuns[k] = std::move(kept);
    }

    // Runs up to and including anchors.size() for the run after the last anchor. Base 1, 2 with
    // ours 1, 9, 2 and theirs 1, 2, 8, all kept, gives 1, 9, 2, 8.
    for (std::size_t k = 0; k <= anchors.size(); ++k) {
        appendRuns(result.items, oursRuns[k], theirsRuns[k], less, result);
        if (k < anchors.size())
            result.items.push_back(anchors[k]);
    }
    return result;
}

} // namespace Quorl
