// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_EVERYNODE_H
#define QUORL_SHELL_EVERYNODE_H

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>

#include <functional>
#include <vector>

namespace QuorlShell {

/// Calls `visit(node, depth)` for `top` (depth 0) and for every node inside it,
/// each before the nodes inside it, in the order of their lists. The walk keeps
/// its place on a stack of its own, so that any depth of nesting is walked.
inline void forEveryNode(Quorl::Node& top, const std::function<void(Quorl::Node&, int)>& visit)
{
    struct Open {
        Quorl::AddRefWrapper<Quorl::Compound> compound;
        int next;
    };
    std::vector<Open> open;
    const auto enter = [&](Quorl::Node& node) {
        visit(node, static_cast<int>(open.size()));
        if (node.isCompound())
            open.push_back({node.getAsCompound(), 0});
    };
    enter(top);
    while (!open.empty()) {
        Open& innermost = open.back();
        if (innermost.next == innermost.compound->nodes().size()) {
            open.pop_back();
            continue;
        }
        const Quorl::AddRefWrapper<Quorl::Node> node = innermost.compound->nodes()[innermost.next++];
        enter(*node);
    }
}

} // namespace QuorlShell

#endif
