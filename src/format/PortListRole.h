// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMAT_PORTLISTROLE_H
#define QUORL_FORMAT_PORTLISTROLE_H

#include <quorl/PortIOType.h>

namespace Quorl {

/// The four port lists a node of the file may have, in the order they are
/// numbered: its own inputs and outputs, and its compound's inner lists.
enum class PortListRole { Inputs, Outputs, InnerInputs, InnerOutputs };

/// The key of the list in a node or compound object ("inputs", ..., "innerOutputs").
const char* portListKey(PortListRole role);
/// The key that names the list in a connection's port reference, the singular
/// ("input", ..., "innerOutput").
const char* portReferenceKey(PortListRole role);
/// How a message names the list a port reference points into ("the node's
/// inputs", ...); a fixed text, so that reading a reference makes none.
const char* portListDescription(PortListRole role);
/// True for the two lists of a compound.
bool isInnerList(PortListRole role);
/// The direction of the ports of the list: inner inputs deliver to the inner
/// nodes (kPortOutput), inner outputs receive from them (kPortInput).
PortIOType listDirection(PortListRole role);

} // namespace Quorl

#endif
