// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "format/PortListRole.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>

namespace Quorl {

namespace {

// Translates a port list's role into the texts that name it, the direction of its ports and the
// list object itself. The three text getters each read one field of the record keysOf builds, so
// the names of a role stand together in one place. The functions keep no state and can be called
// in any order; listOf alone touches a node or compound.
struct RoleKeys {
    const char* list;
    const char* reference;
    const char* described;
};

RoleKeys keysOf(PortListRole role)
{
    switch (role) {
    case PortListRole::Inputs:
        return {"inputs", "input", "the node's inputs"};
    case PortListRole::Outputs:
        return {"outputs", "output", "the node's outputs"};
    case PortListRole::InnerInputs:
        return {"innerInputs", "innerInput", "the node's innerInputs"};
    case PortListRole::InnerOutputs:
        // The last role leaves the switch for the return below it, so control cannot run off the
        // end of the function.
        break;
    }
    return {"innerOutputs", "innerOutput", "the node's innerOutputs"};
}

} // namespace

const char* listMemberKey(PortListRole role)
{
    return role == PortListRole::Inputs || role == PortListRole::InnerInputs ? "in" : "out";
}

const char* portListKey(PortListRole role)
{
    return keysOf(role).list;
}

const char* portReferenceKey(PortListRole role)
{
    return keysOf(role).reference;
}

const char* portListDescription(PortListRole role)
{
    return keysOf(role).described;
}

bool isInnerList(PortListRole role)
{
    return role == PortListRole::InnerInputs || role == PortListRole::InnerOutputs;
}

PortIOType listDirection(PortListRole role)
{
    return role == PortListRole::Outputs || role == PortListRole::InnerInputs ? kPortOutput : kPortInput;
}

// `compound` is dereferenced for the inner roles only: it may be null for Inputs and Outputs, but
// not for the other two.
PortList& listOf(Node& node, Compound* compound, PortListRole role)
{
    switch (role) {
    case PortListRole::Inputs:
        return node.inputs();
    case PortListRole::Outputs:
        return node.outputs();
    case PortListRole::InnerInputs:
        return compound->innerInputs();
    case PortListRole::InnerOutputs:
        break;
    }
    return compound->innerOutputs();
}

} // namespace Quorl
