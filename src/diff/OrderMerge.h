// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_DIFF_ORDERMERGE_H
#define QUORL_DIFF_ORDERMERGE_H

#include <functional>
#include <vector>

namespace Quorl {

/// The order of a merged list (the nodes of one compound, the ports of one
/// list) from the orders of the base and both sides. Items are numbers that
/// stand at most once in each sequence.
struct MergedOrder {
    std::vector<int> items;
    bool reordered = false;     ///< both sides reordered the common items differently; ours' order kept
    std::vector<int> misplaced; ///< items both sides put at different places; ours' place kept
};

/// Merges the three orders of the items `keep` accepts. The items all three
/// hold keep the order of the side that changed it (ours' if both did,
/// differently). Every other item follows the item it follows in the side
/// that holds it; where both sides put items after one item, the two runs
/// stand in the order of `less` on their items, so the result does not depend
/// on which side is ours unless they conflict.
MergedOrder mergeOrder(const std::vector<int>& base, const std::vector<int>& ours, const std::vector<int>& theirs,
                       const std::function<bool(int)>& keep, const std::function<bool(int, int)>& less);

} // namespace Quorl

#endif
