// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "foundation/DottedPath.h"

#include <cstring>

namespace Quorl {

void splitDottedPath(const char* path, std::vector<std::string>& names)
{
    const char* start = path;
    while (*start) {
        const char* dot = std::strchr(start, '.');
        if (!dot) {
            names.emplace_back(start);
            return;
        }
        names.emplace_back(start, dot);
        start = dot + 1;
    }
}

} // namespace Quorl
