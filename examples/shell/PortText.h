// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_PORTTEXT_H
#define QUORL_SHELL_PORTTEXT_H

#include <string>

namespace Quorl {
class NodeDefinition;
class PortList;
}

namespace QuorlShell {

// How the shell writes the ports of a node or a node kind in its listings:
// "(a:float, b:float) -> (sum:float)".

/// The signature of a node's (or a compound's) inputs and outputs.
std::string portSignature(const Quorl::PortList& inputs, const Quorl::PortList& outputs);

/// The signature of the ports a node kind's templates give its nodes.
std::string portSignature(const Quorl::NodeDefinition& kind);

} // namespace QuorlShell

#endif
