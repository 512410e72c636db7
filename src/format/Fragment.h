// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMAT_FRAGMENT_H
#define QUORL_FORMAT_FRAGMENT_H

#include "format/PortListRole.h"

#include <quorl/AddRefWrapper.h>
#include <quorl/Node.h>
#include <quorl/Port.h>
#include <quorl/StatusStr.h>

#include <string>
#include <utility>
#include <vector>

namespace Quorl {

class NetworkFactory;

/// A fragment (copied nodes, see NetworkClipboard) as the reader builds it:
/// its nodes apart from any network, with the connections to make once they
/// stand in one.
struct FragmentReading {
    /// A connection with a port outside the copied nodes, named by the path of
    /// its node, its list and its name.
    struct OutsideConnection {
        AddRefWrapper<Port> port; ///< the pasted end
        std::string path;
        PortListRole role;
        std::string name;
    };

    std::vector<AddRefWrapper<Node>> nodes;
    /// From the delivering end to the receiving one, in the order that
    /// rebuilds every connection list.
    std::vector<std::pair<AddRefWrapper<Port>, AddRefWrapper<Port>>> connections;
    std::vector<OutsideConnection> outside;
};

/// The fragment of `nodes` (distinct nodes of one compound), compact; throws
/// FormatError for nodes the file format cannot hold. (NetworkWriter.cpp)
std::string writeFragment(const std::vector<AddRefWrapper<Node>>& nodes);

/// Reads the fragment `text` with objects from `factory` into `fragment`; on
/// failure the result names the place, and what was built is let go.
/// (NetworkReader.cpp)
StatusStr readFragment(const std::string& text, NetworkFactory& factory, FragmentReading& fragment);

} // namespace Quorl

#endif
