// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "NodeKindCatalog.h"

#include <cstring>

namespace QuorlShell {

// Gathers pointers to port descriptions and finds one by scanning them in the order they were
// added, comparing all three names exactly and with case. Nothing is copied, so an array given to
// add has to outlive the catalog. If two entries share all three names, the one added first is
// returned.
void NodeKindCatalog::add(const NodeKindSpec* kinds, int count)
{
    for (int i = 0; i < count; ++i)
        m_kinds.push_back(&kinds[i]);
}

const NodeKindSpec* NodeKindCatalog::find(const char* runtime, const char* library, const char* name) const
{
    for (const NodeKindSpec* kind : m_kinds) {
        if (std::strcmp(kind->runtime, runtime) == 0 && std::strcmp(kind->library, library) == 0 &&
            std::strcmp(kind->name, name) == 0)
            return kind;
    }
    return nullptr;
}

} // namespace QuorlShell
