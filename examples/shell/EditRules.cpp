// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "EditRules.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <cctype>
#include <cstring>

namespace QuorlShell {

namespace {

// The compound whose inside a port faces: its own compound for an inner port,
// the compound its node stands in otherwise. Null for the root node's own ports.
Quorl::Compound* compoundFacedBy(const Quorl::Port& port)
{
    if (port.isCompoundInternalPort())
        return port.getParentCompound().get();
    Quorl::AddRefWrapper<Quorl::Node> node = port.getParentNode();
    // The handles here end with the function, so the raw pointer is good only while the network
    // holds the compound; connectionRefusal merely compares it.
    return node ? node->getParentCompound().get() : nullptr;
}

// Ports are told apart by identity, names by exact, case-sensitive text. With a null `except` no
// port is skipped.
bool listHoldsOtherNamed(const Quorl::PortList& list, const char* name, const Quorl::Port* except)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list[i] != except && std::strcmp(list[i]->getName(), name) == 0)
            return true;
    }
    return false;
}

std::string dataTypeName(const Quorl::Port& port)
{
    Quorl::AddRefWrapper<Quorl::PortDataType> type = port.getDataType();
    // Two untyped ports both yield "(none)", so equal names alone do not prove that a type exists.
    return type ? type->getName() : "(none)";
}

} // namespace

std::string nameRefusal(const std::string& name)
{
    if (name.empty())
        return "a name must not be empty";
    // Only a leading # is refused: "#a" fails, "a#1" passes.
    if (name[0] == '#')
        return "the name " + name + " starts with #, which begins a comment in scripts";
    for (char c : name) {
        // The cast matters because isspace is undefined for negative char values, which non-ASCII
        // bytes can have. Tabs and line breaks count as spaces too.
        if (c == '.' || std::isspace(static_cast<unsigned char>(c)))
            return "the name " + name + " contains a dot or a space, which paths cannot hold";
    }
    return {};
}

std::string nodeNameRefusal(Quorl::Compound& compound, const char* name, const Quorl::Node* except)
{
    Quorl::AddRefWrapper<Quorl::Node> existing = compound.nodes()[name];
    // A rename to the node's present name finds the node itself and passes on to nameRefusal.
    if (existing && existing != except)
        return std::string("a node named ") + name + " already stands in " + compound.getName();
    return nameRefusal(name);
}

std::string compoundPortNameRefusal(Quorl::Compound& compound, const char* name, const Quorl::Port* except)
{
    // Both lists are searched, so an inner input "x" also blocks an inner output "x".
    if (listHoldsOtherNamed(compound.innerInputs(), name, except) ||
        listHoldsOtherNamed(compound.innerOutputs(), name, except))
        return std::string(compound.getName()) + " already has a compound port named " + name;
    return nameRefusal(name);
}

std::string connectionRefusal(const Quorl::Port& first, const Quorl::Port& second)
{
    if (first.getPortIOType() == second.getPortIOType())
        return first.getPortIOType() == Quorl::kPortInput ? "both ports receive data" : "both ports send data";
    Quorl::Compound* scope = compoundFacedBy(first);
    // Null is tested first, or two ports of the root node would count as sharing a compound. A
    // compound node's own input and its inner input fail here: one faces outward, the other
    // inward.
    if (!scope || scope != compoundFacedBy(second))
        return "the ports do not face each other inside one compound";
    std::string firstType = dataTypeName(first);
    std::string secondType = dataTypeName(second);
    // Types are compared by name. Testing only the first for null is enough, because an untyped
    // second port reads "(none)" and differs from a typed first.
    if (!first.getDataType() || firstType != secondType)
        return "the data types " + firstType + " and " + secondType + " differ";
    return {};
}

} // namespace QuorlShell
