// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FUZZ_EXACTSNAPSHOT_H
#define QUORL_FUZZ_EXACTSNAPSHOT_H

#include <quorl/Node.h>

#include <string>

namespace QuorlFuzz {

/// The network below `root` exactly as it stands, as one text: every node and
/// port by identity (its address) with its name, type name, data type,
/// default value, hidden flag and parent pointers, every list in its order and
/// every connection list in its order, every node id and every metadata entry. Two snapshots are equal only when the
/// very same objects stand in the same places, so that an undo that brought
/// back copies, or put a connection at another position, shows.
std::string exactSnapshot(Quorl::Node& root);

} // namespace QuorlFuzz

#endif
