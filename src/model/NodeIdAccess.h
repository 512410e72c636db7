// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NODEIDACCESS_H
#define QUORL_NODEIDACCESS_H

#include "model/NodeId.h"

namespace Quorl {

class Node;

/// A node's id as its 16 bytes, for the model's own index and checks, which
/// compare ids without making their texts.
struct NodeIdAccess {
    static const NodeId& idOf(const Node& node);
};

} // namespace Quorl

#endif
