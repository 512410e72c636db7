// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FUZZ_NETWORKSNAPSHOT_H
#define QUORL_FUZZ_NETWORKSNAPSHOT_H

#include <quorl/Node.h>

#include <string>

namespace Quorl {
class Metadata;
}

namespace QuorlFuzz {

/// Every entry of `metadata` exactly, " @key=..." each: the kind, then each
/// field (numbers in hexadecimal floating point), so that any difference shows.
std::string metadataText(const Quorl::Metadata& metadata);

/// The structure of the network below `root` as one text: every node with its
/// name, type name, id and port lists, every port with its name, data type, default
/// value, hidden flag and peers, and every compound's inner ports, in list
/// order. Peers are paths in the walk (an inner port marked "^"), sorted, so
/// that the order in which a port's connections were made does not count but
/// their multiplicity does. Only for a network that checkNetwork accepts.
std::string snapshotNetwork(Quorl::Node& root);

/// What a copy of every top-level node of `root` holds, as snapshotNetwork
/// gives it, but for three things a paste of it elsewhere gives anew: the
/// root's own line, the nodes' ids, and the connections to the root's own
/// ports, which cross the copy's edge.
std::string snapshotBelowRoot(Quorl::Node& root);

} // namespace QuorlFuzz

#endif
