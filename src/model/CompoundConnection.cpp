// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Compound.h>

#include <quorl/Node.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include "model/EditRecorder.h"

namespace Quorl {

StatusStr Compound::makeConnection(AddRefWrapper<Node> first, const char* firstPort, AddRefWrapper<Node> second,
                                   const char* secondPort)
{
    if (!first)
        return StatusStr("Missing first node in makeConnection");
    if (!second)
        return StatusStr("Missing second node in makeConnection");

    // The owner node stands for the inside of this compound: it delivers
    // through the inner inputs and receives through the inner outputs.
    const AddRefWrapper<Node> owner = getAsNode();
    const ChangeScope change(recorderOf(*this), "Connect");
    AddRefWrapper<Port> source = first == owner ? innerInputs()[firstPort] : first->outputs()[firstPort];
    if (!source)
        return StatusStr("Can't find port %s on %s in makeConnection", firstPort, first->getName());
    AddRefWrapper<Port> sink = second == owner ? innerOutputs()[secondPort] : second->inputs()[secondPort];
    if (!sink)
        return StatusStr("Can't find port %s on %s in makeConnection", secondPort, second->getName());

    if (!sink->addConnection(source)) {
        const Namable sourcePath = source->getFullPathName();
        const Namable sinkPath = sink->getFullPathName();
        return StatusStr("Can't connect %s to %s in makeConnection", sourcePath.getName(), sinkPath.getName());
    }
    return StatusStr();
}

} // namespace Quorl
