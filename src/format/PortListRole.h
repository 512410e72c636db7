// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMAT_PORTLISTROLE_H
#define QUORL_FORMAT_PORTLISTROLE_H

#include <quorl/PortIOType.h>

namespace Quorl {

class Compound;
class Node;
class PortList;

/// The four port lists a node of the file may have, in the order they are
/// numbered: its own inputs and outputs, and its compound's inner lists.
enum class PortListRole { Inputs, Outputs, InnerInputs, InnerOutputs };

/// The key of the list in a node or compound object: "in" or "out" (a
/// compound's own lists are its inner ones).
const char* portListKey(PortListRole role);

// Version 1 files, which name the lists in full and reference ports by them.

/// The key of the list in a version 1 node or compound object ("inputs", ..., "innerOutputs").
const char* versionOneListKey(PortListRole role);
/// The key that names the list in a version 1 port reference, the singular
/// ("input", ..., "innerOutput").
const char* portReferenceKey(PortListRole role);
/// How a message names the list a version 1 port reference points into ("the
/// node's inputs", ...); a fixed text, so that reading a reference makes none.
const char* portListDescription(PortListRole role);
/// True for the two lists of a compound.
bool isInnerList(PortListRole role);
/// The direction of the ports of the list: inner inputs deliver to the inner
/// nodes (kPortOutput), inner outputs receive from them (kPortInput).
PortIOType listDirection(PortListRole role);
/// The list of `node`, or for an inner role of `compound`, its compound.
PortList& listOf(Node& node, Compound* compound, PortListRole role);

} // namespace Quorl

#endif
