// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_DOCUMENTNODE_H
#define QUORL_SHELL_DOCUMENTNODE_H

#include <quorl/Node.h>

namespace QuorlShell {

/// The node class of the shell's documents: a plain node that refuses the
/// connections the host's rules forbid (see connectionRefusal). A node's
/// outputs are asked about their connections, so this is where the rule
/// applies to connections between nodes.
class DocumentNode : public Quorl::Node {
public:
    static Quorl::AddRefWrapper<Quorl::Node> createNew(Quorl::Container* container, const char* name);

    bool onPortAddConnection(const Quorl::AddRefWrapper<Quorl::Port>& port,
                             const Quorl::AddRefWrapper<Quorl::Port>& other) override;

private:
    explicit DocumentNode(Quorl::Container* container);
    ~DocumentNode() override = default;
};

} // namespace QuorlShell

#endif
