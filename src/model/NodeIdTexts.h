// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NODEIDTEXTS_H
#define QUORL_NODEIDTEXTS_H

#include "model/NodeId.h"

namespace Quorl {

class Node;

// A node holds its id as 16 bytes. Node::getId hands out a text that must stay
// valid while the node keeps that id, so the texts it has handed out are kept
// here, by node, rather than 37 bytes in every node: only the nodes whose id
// text was asked for cost more.

/// The kept text of `node`, whose id is `id`; made at the first request.
const char* keptIdText(const Node& node, const NodeId& id);
/// `node` now has `id`: a kept text is rewritten in place, so that a pointer
/// handed out earlier reads the current id.
void idTextChanged(const Node& node, const NodeId& id);
/// `node` is being destroyed.
void forgetIdText(const Node& node);

} // namespace Quorl

#endif
