// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PATHWALKER_H
#define QUORL_PATHWALKER_H

#include <quorl/AddRefWrapper.h>
#include <quorl/Container.h>
#include <quorl/PortIOType.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace Quorl {

class Node;
class NodeList;
class Port;

/// Resolves dotted paths in one container: the first name is the root node's,
/// each further one a node in the compound of the one before.
///
/// A walker that indexes node lists looks each list it passes through up by
/// name once and then answers from that index, so that resolving many paths in
/// a row costs no scan of a large compound per path. Such a walker is valid
/// only while no node is added, removed or renamed; make a new one after.
class PathWalker {
public:
    PathWalker(Container& container, bool indexNodeLists);

    /// The node named by the first `count` names, or null.
    AddRefWrapper<Node> findNode(const std::vector<std::string>& names, std::size_t count);
    /// As Container::findNodeFromPath.
    AddRefWrapper<Node> findNode(const char* path);
    /// As Container::findPortFromPath.
    AddRefWrapper<Port> findPort(const char* path, PortIOType type, Container::ESearchMode mode);

private:
    // The first node of `nodes` named `name`, or null.
    AddRefWrapper<Node> child(NodeList& nodes, const std::string& name);

    using NameIndex = std::unordered_map<std::string, Node*>;

    Container& m_container;
    bool m_indexNodeLists;
    std::unordered_map<const NodeList*, NameIndex> m_indexes;
};

} // namespace Quorl

#endif
