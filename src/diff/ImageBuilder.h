// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_DIFF_IMAGEBUILDER_H
#define QUORL_DIFF_IMAGEBUILDER_H

#include "diff/NetworkImage.h"

#include <quorl/AddRefWrapper.h>
#include <quorl/StatusStr.h>

#include <vector>

namespace Quorl {

class NetworkFactory;
class Node;

/// The network an image describes, and the connections it could not make.
struct BuiltNetwork {
    AddRefWrapper<Node> root;
    std::vector<std::size_t> refused; ///< indices into the image's connections
    std::vector<bool> loops;          ///< for each refused one: left out because it would close a loop
};

/// Builds the network of `image` in fresh objects from `factory`, through the
/// operations that ask the owners, as NetworkReader does: a node or port the
/// owners refuse, or a data type the factory does not know, fails the build.
/// Connections are made in the image's order; one the owners refuse is left
/// out and listed, and so is one from position `checkLoopsFrom` on that would
/// let data flow in a loop.
StatusStr buildNetwork(const NetworkImage& image, NetworkFactory& factory, std::size_t checkLoopsFrom,
                       BuiltNetwork* built);

} // namespace Quorl

#endif
