// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "HostCompound.h"

#include "DocumentNode.h"
#include "EditRules.h"
#include "NetworkFile.h"

#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>
#include <quorl/UniqueNodeName.h>

#include <string>

namespace QuorlShell {

namespace {

// Builds compounds whose inner ports copy the owner's names and data types in order, and holds
// edits to the host's rules. Making a nested compound creates the node, attaches a compound to it
// and only then adds it here. The hooks ask a rule function for a refusal and allow the change
// when its text is empty.
void mirrorPorts(Quorl::PortList& ownerPorts, Quorl::PortList& innerPorts)
{
    for (int i = 0; i < ownerPorts.size(); ++i)
        innerPorts.addPort(ownerPorts[i]->getName(), ownerPorts[i]->getDataType());
}

} // namespace

HostCompound::HostCompound(const Quorl::AddRefWrapper<Quorl::Node>& owner) : Quorl::Compound(owner) {}

Quorl::AddRefWrapper<Quorl::Compound> HostCompound::attachTo(const Quorl::AddRefWrapper<Quorl::Node>& owner)
{
    Quorl::AddRefWrapper<Quorl::Compound> compound(new HostCompound(owner));
    mirrorPorts(owner->inputs(), compound->innerInputs());
    mirrorPorts(owner->outputs(), compound->innerOutputs());
    return compound;
}

Quorl::AddRefWrapper<Quorl::Compound> HostCompound::createNewCompound(const char* name)
{
    // The name is made unique first, since onNodeAdd can refuse the node because of its name.
    Quorl::AddRefWrapper<Quorl::Node> node =
        DocumentNode::createNew(getAsNode()->getContainer(), Quorl::uniqueNodeName(*this, name).c_str());
    Quorl::AddRefWrapper<Quorl::Compound> compound = attachTo(node);
    // A refused node gives an empty wrapper, so callers must test the result.
    if (!nodes().add(node))
        return {};
    return compound;
}

const char* HostCompound::getSpecializedCompoundTypeName()
{
    return "HostCompound";
}

bool HostCompound::saveAs(const char* target)
{
    // A null target fails before anything is written, and !! turns the status of the save into a
    // bool.
    return target && !!saveNetworkFile(getAsNode(), target);
}

bool HostCompound::onNodeAdd(const Quorl::AddRefWrapper<Quorl::Node>& node)
{
    return nodeNameRefusal(*this, node->getName(), node.get()).empty();
}

bool HostCompound::onPortAddConnection(const Quorl::AddRefWrapper<Quorl::Port>& port,
                                       const Quorl::AddRefWrapper<Quorl::Port>& other)
{
    return connectionRefusal(*port, *other).empty();
}

bool HostCompound::onPortSetName(const Quorl::AddRefWrapper<Quorl::Port>& port, const char* name)
{
    return compoundPortNameRefusal(*this, name, port.get()).empty();
}

} // namespace QuorlShell
