// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/NetworkQueries.h>
#include <quorl/Node.h>

#include "model/NodeId.h"
#include "model/NodeIdIndex.h"

#include <optional>

namespace Quorl {

// Parses the text into a NodeId and looks that up from `root`, answering with a counted reference.
AddRefWrapper<Node> findNodeById(const AddRefWrapper<Node>& root, const char* id)
{
    const std::optional<NodeId> wanted = NodeId::parse(id);
    // Both are dereferenced below, so a null root or text that does not parse ends here with a
    // null reference.
    if (!root || !wanted)
        return AddRefWrapper<Node>();
    return AddRefWrapper<Node>(findIndexedNode(*root, *wanted));
}

} // namespace Quorl
