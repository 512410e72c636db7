// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_DIFF_MERGEIMAGES_H
#define QUORL_DIFF_MERGEIMAGES_H

#include "diff/ConflictRecord.h"
#include "diff/NetworkImage.h"

#include <vector>

namespace Quorl {

/// The merged network, as an image to build, and what did not merge.
struct MergedImage {
    NetworkImage image;
    /// How many of image.connections come first because ours has them; the
    /// rest are theirs' additions, which a merge that refuses loops checks.
    std::size_t oursConnections = 0;
    std::vector<ConflictRecord> conflicts;
};

/// Applies the changes from `base` to `ours` and from `base` to `theirs` to
/// `base`, by node id. Where both sides change one thing differently, where
/// one removes what the other changed, or where the result would hold two
/// siblings of one name or a compound inside itself, ours' side is taken and
/// the conflict listed.
MergedImage mergeImages(const NetworkImage& base, const NetworkImage& ours, const NetworkImage& theirs);

} // namespace Quorl

#endif
