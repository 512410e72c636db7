// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMAT_CONNECTIONSEQUENCE_H
#define QUORL_FORMAT_CONNECTIONSEQUENCE_H

#include <vector>

namespace Quorl {

/// The order in which to make connections 0 .. count-1 so that each port's
/// connection list comes out as saved. Connecting appends to the lists of
/// both ends, so each list (given as the connections it holds, in its order)
/// asks for its connections in that order. The result meets every list when
/// some order does, preferring lower numbers; otherwise, where the lists ask
/// for a cycle, it takes the lowest connection left and goes on. Every
/// connection is in the result once.
std::vector<int> connectionSequence(int count, const std::vector<std::vector<int>>& lists);

} // namespace Quorl

#endif
