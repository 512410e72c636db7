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

/// The key of the list in a node or compound object of the current version:
/// "in" or "out" (a compound's own lists are its inner ones).
const char* listMemberKey(PortListRole role);
/// The full name of the list ("inputs", ..., "innerOutputs"), as version 1
/// node and compound objects key it.
const char* portListKey(PortListRole role);

// Version 1 files also name the lists in their port references.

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
