// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_DOTTEDPATH_H
#define QUORL_DOTTEDPATH_H

#include <string>
#include <vector>

namespace Quorl {

/// Appends the names of a dotted path, in order, to `names`. A leading dot or
/// two adjacent dots give an empty name; a trailing dot adds none; the empty
/// path adds nothing.
void splitDottedPath(const char* path, std::vector<std::string>& names);

} // namespace Quorl

#endif
