// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/UniqueNodeName.h>

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>

#include "commands/FreeNodeName.h"

namespace Quorl {

// Picks a free name by trying the wanted one unchanged, then with 1, 2 and so on appended to it:
// when "a" and "a1" are taken, the result is "a2".
std::string firstFreeName(const std::string& name, const std::function<bool(const std::string&)>& taken)
{
    std::string candidate = name;
    for (unsigned long number = 1; taken(candidate); ++number)
        candidate = name + std::to_string(number);
    return candidate;
}

std::string uniqueNodeName(Compound& compound, const char* name)
{
    NodeList& nodes = compound.nodes();
    // A null name is treated as empty, since building a std::string from a null pointer is
    // undefined.
    return firstFreeName(name ? name : "",
                         [&nodes](const std::string& candidate) { return !nodes[candidate.c_str()].isNull(); });
}

} // namespace Quorl
