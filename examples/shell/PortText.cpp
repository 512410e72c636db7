// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "PortText.h"

#include <quorl/NodeDefinition.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <utility>
#include <vector>

namespace QuorlShell {

namespace {

using NamedTypes = std::vector<std::pair<std::string, std::string>>;

std::string joined(const NamedTypes& ports)
{
    // The text holds just the parenthesis until the first port is added, so a size above 1 means a
    // comma is due. No ports give "()", and two give "(a:float, b:float)".
    std::string text = "(";
    for (const auto& [name, type] : ports)
        text += (text.size() > 1 ? ", " : "") + name + ":" + type;
    return text + ")";
}

NamedTypes namedTypes(const Quorl::PortList& list)
{
    NamedTypes ports;
    for (int i = 0; i < list.size(); ++i) {
        Quorl::AddRefWrapper<Quorl::PortDataType> type = list[i]->getDataType();
        // A port without a data type is still listed, as "a:?", so the ports after it keep their
        // place in the signature.
        ports.emplace_back(list[i]->getName(), type ? type->getName() : "?");
    }
    return ports;
}

// The templates of one direction.
NamedTypes namedTypes(const Quorl::NodeDefinition& kind, Quorl::PortIOType direction)
{
    NamedTypes ports;
    for (int i = 0; i < kind.getNumberOfPortTemplates(); ++i) {
        const Quorl::PortTemplate port = kind.getPortTemplate(i);
        // Both directions share one run of template indexes, so the other direction is skipped
        // here; the order within a direction is kept.
        if (port.direction == direction)
            ports.emplace_back(port.name, port.dataType);
    }
    return ports;
}

} // namespace

std::string portSignature(const Quorl::PortList& inputs, const Quorl::PortList& outputs)
{
    return joined(namedTypes(inputs)) + " -> " + joined(namedTypes(outputs));
}

std::string portSignature(const Quorl::NodeDefinition& kind)
{
    // Goes through the templates twice, once per direction, and ends in the same form as the
    // signature of an actual node.
    return joined(namedTypes(kind, Quorl::kPortInput)) + " -> " + joined(namedTypes(kind, Quorl::kPortOutput));
}

} // namespace QuorlShell
