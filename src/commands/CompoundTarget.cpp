// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "commands/CompoundTarget.h"

#include <quorl/Container.h>
#include <quorl/Node.h>

namespace Quorl {

// Resolves an owner path through the document to a node and takes that node's compound as the
// target.
bool CompoundTarget::choose(Container* document, const char* ownerPath)
{
    if (!document || !ownerPath)
        return false;
    container = document;
    path = ownerPath;
    AddRefWrapper<Node> owner = document->findNodeFromPath(ownerPath);
    // By now path is the new one, while compound may still come from an earlier call.
    if (!owner)
        return true;
    compound = owner->getAsCompound();
    return !compound.isNull();
}

} // namespace Quorl
