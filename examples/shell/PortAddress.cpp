// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "PortAddress.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

namespace QuorlShell {

// Turns a port into a lasting address and back. addressOf works out the node, the side and the
// index of a port, and resolve follows these to whatever port stands there at the time of the
// call. Both go through portListOf, so they agree on which list a side means.
Quorl::PortList* portListOf(Quorl::Node& node, PortAddress::Side side)
{
    switch (side) {
    case PortAddress::kInputs:
        return &node.inputs();
    case PortAddress::kOutputs:
        return &node.outputs();
    default:
        break;
    }
    // Only the two inner sides get this far, and they exist only on a node that is also a
    // compound.
    Quorl::AddRefWrapper<Quorl::Compound> compound = node.getAsCompound();
    if (!compound)
        return nullptr;
    return side == PortAddress::kInnerInputs ? &compound->innerInputs() : &compound->innerOutputs();
}

Quorl::AddRefWrapper<Quorl::Port> PortAddress::resolve() const
{
    // A default address has no node and resolves to a null handle without touching any list.
    Quorl::PortList* list = node ? portListOf(*node, side) : nullptr;
    return list ? (*list)[position] : Quorl::AddRefWrapper<Quorl::Port>();
}

bool PortAddress::operator==(const PortAddress& other) const
{
    return node == other.node && side == other.side && position == other.position;
}

PortAddress addressOf(const Quorl::AddRefWrapper<Quorl::Port>& port)
{
    PortAddress address;
    bool input = port->getPortIOType() == Quorl::kPortInput;
    if (port->isCompoundInternalPort()) {
        // An inner port is recorded under the node that owns the compound, because portListOf
        // starts from a node and asks it for its compound.
        address.node = port->getParentCompound()->getAsNode();
        // An inner input delivers (kPortOutput) to the nodes inside.
        address.side = input ? PortAddress::kInnerOutputs : PortAddress::kInnerInputs;
    } else {
        address.node = port->getParentNode();
        address.side = input ? PortAddress::kInputs : PortAddress::kOutputs;
    }
    Quorl::PortList* list = address.node ? portListOf(*address.node, address.side) : nullptr;
    // Without a list the position stays at -1, the same value a default address has.
    address.position = list ? list->findPort(port) : -1;
    return address;
}

} // namespace QuorlShell
