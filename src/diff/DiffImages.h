// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_DIFF_DIFFIMAGES_H
#define QUORL_DIFF_DIFFIMAGES_H

#include "diff/ChangeRecord.h"
#include "diff/NetworkImage.h"

#include <vector>

namespace Quorl {

/// The changes that turn `before` into `after`, in the order NetworkDiff documents.
std::vector<ChangeRecord> diffImages(const NetworkImage& before, const NetworkImage& after);

} // namespace Quorl

#endif
