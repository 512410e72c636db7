// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "PortText.h"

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
        ports.emplace_back(list[i]->getName(), type ? type->getName() : "?");
    }
    return ports;
}

NamedTypes namedTypes(const PortSpec* table, int count)
{
    NamedTypes ports;
    for (int i = 0; i < count; ++i)
        ports.emplace_back(table[i].name, table[i].dataType);
    return ports;
}

} // namespace

std::string portSignature(const Quorl::PortList& inputs, const Quorl::PortList& outputs)
{
    return joined(namedTypes(inputs)) + " -> " + joined(namedTypes(outputs));
}

std::string portSignature(const NodeKindSpec& kind)
{
    return joined(namedTypes(kind.inputs, kind.inputCount)) + " -> " +
           joined(namedTypes(kind.outputs, kind.outputCount));
}

} // namespace QuorlShell
