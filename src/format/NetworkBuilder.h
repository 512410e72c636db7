// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMAT_NETWORKBUILDER_H
#define QUORL_FORMAT_NETWORKBUILDER_H

#include "format/NetworkPlan.h"

#include <quorl/AddRefWrapper.h>
#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/Port.h>

#include <array>
#include <cstddef>
#include <deque>
#include <vector>

namespace Quorl {

class FileElement;
class NetworkFactory;

/// Builds the network a parsed file describes, in fresh objects from the
/// factory, through the operations that ask the owners. It keeps its own
/// record of what each position of the file became, so that connections find
/// their ports by the file's positions whatever the hooks did. Throws
/// FormatError at the first problem; the objects built so far go with the
/// builder.
class NetworkBuilder {
public:
    explicit NetworkBuilder(NetworkFactory& factory);

    /// Checks the format and version, builds the root node and everything
    /// below it, then makes the connections in file order.
    AddRefWrapper<Node> build(const FileElement& file);

private:
    struct BuiltNode {
        AddRefWrapper<Node> node;
        AddRefWrapper<Compound> compound;
        std::array<std::vector<AddRefWrapper<Port>>, 4> ports; ///< by PortListRole
        std::vector<BuiltNode*> children;                      ///< the records of the compound's nodes
    };

    BuiltNode& buildNode(const FileElement& element, int depth);
    void buildPorts(BuiltNode& built, const FileElement& node, const FileElement* compound);
    void addPort(BuiltNode& built, PortListRole role, const FileElement& port);
    void connect(const FileElement& connection);
    Port* findPort(const FileElement& reference, bool delivering);

    NetworkFactory& m_factory;
    std::deque<BuiltNode> m_nodes; ///< the root first; a deque, so that records stay where they are
};

} // namespace Quorl

#endif
