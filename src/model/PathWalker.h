// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PATHWALKER_H
#define QUORL_PATHWALKER_H

#include <quorl/AddRefWrapper.h>
#include <quorl/Container.h>
#include <quorl/PortIOType.h>

namespace Quorl {

class Node;
class Port;

/// Resolves dotted paths in one container: the first name is the root node's,
/// each further one a node in the compound of the one before. Node lists index
/// their names, so a lookup costs one step per name and copies nothing.
class PathWalker {
public:
    explicit PathWalker(Container& container);

    /// As Container::findNodeFromPath.
    AddRefWrapper<Node> findNode(const char* path);
    /// As Container::findPortFromPath.
    AddRefWrapper<Port> findPort(const char* path, PortIOType type, Container::ESearchMode mode);

private:
    Container& m_container;
};

} // namespace Quorl

#endif
