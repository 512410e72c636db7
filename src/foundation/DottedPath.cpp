// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "foundation/DottedPath.h"

#include <cstring>

namespace Quorl {

// Walks one pointer along the caller's characters. splitDottedPath drains a reader over the path,
// so both give the same names: "a..b." yields "a", "" and "b".
bool DottedPathReader::next(std::string_view& name)
{
    if (!*m_rest)
        return false;
    const char* dot = std::strchr(m_rest, '.');
    if (!dot) {
        name = m_rest;
        // Stops on the terminator, not past it, so the following call returns false.
        m_rest += name.size();
        return true;
    }
    name = std::string_view(m_rest, static_cast<std::size_t>(dot - m_rest));
    m_rest = dot + 1;
    return true;
}

void splitDottedPath(const char* path, std::vector<std::string>& names)
{
    DottedPathReader reader(path);
    std::string_view name;
    while (reader.next(name))
        names.emplace_back(name);
}

} // namespace Quorl
