// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_DOTTEDPATH_H
#define QUORL_DOTTEDPATH_H

#include <string>
#include <string_view>
#include <vector>

namespace Quorl {

/// Reads the names of a dotted path one at a time, without copying them. A
/// leading dot or two adjacent dots give an empty name; a trailing dot adds
/// none; the empty path has no names.
class DottedPathReader {
public:
    /// `path` must not be null and must outlive the reader.
    explicit DottedPathReader(const char* path) : m_rest(path) {}

    /// Stores the next name in `name` and returns true, or returns false at the end.
    bool next(std::string_view& name);

private:
    const char* m_rest;
};

/// Appends the names of a dotted path, in order, to `names`, as DottedPathReader reads them.
void splitDottedPath(const char* path, std::vector<std::string>& names);

} // namespace Quorl

#endif
