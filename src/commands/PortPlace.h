// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PORTPLACE_H
#define QUORL_PORTPLACE_H

#include <quorl/AddRefWrapper.h>

#include <string>

namespace Quorl {

class Container;
class Port;

/// Where a port stands in a container's network, as a text: the position of
/// each node on the way down from the root node, then which list of the last
/// node holds the port (its inputs "i" or outputs "o", its compound's inner
/// inputs "I" or inner outputs "O") and the position there, as in "3/0:i1".
/// Unlike a dotted path it tells namesakes apart: two inputs of one name, a
/// node's port and its compound's inner port of one name, two nodes of one name.
std::string placeOf(Container& container, const Port& port);

/// The port at `place`, or null when the network has none there (or `place`
/// is empty or malformed).
AddRefWrapper<Port> portAtPlace(Container& container, const std::string& place);

} // namespace Quorl

#endif
