// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/NodeDefinition.h>

#include <quorl/Node.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>
#include <quorl/Runtime.h>

#include <deque>
#include <string>
#include <vector>

namespace Quorl {

namespace {

struct StoredPortTemplate {
    PortIOType direction;
    std::string name;
    std::string dataType;
    std::string defaultValue;
};

std::string textOrEmpty(const char* text)
{
    return text ? text : "";
}

} // namespace

struct NodeDefinition::Impl {
    // A deque keeps every template where it is as more are added, so the texts
    // getPortTemplate handed out stay valid for the definition's life.
    std::deque<StoredPortTemplate> ports;
};

NodeDefinition::NodeDefinition() : m_impl(new Impl) {}

NodeDefinition::NodeDefinition(const char* name) : Namable(name), m_impl(new Impl) {}

NodeDefinition::~NodeDefinition()
{
    delete m_impl;
}

const AddRefWrapper<NodeDefinition> NodeDefinition::createNew(const char* name)
{
    AddRefWrapper<NodeDefinition> definition(new NodeDefinition);
    definition->setName(name);
    return definition;
}

bool NodeDefinition::addPortTemplate(const PortTemplate& port)
{
    if (!port.name)
        return false;
    const PortIOType direction = port.direction == kPortInput ? kPortInput : kPortOutput;
    m_impl->ports.push_back({direction, port.name, textOrEmpty(port.dataType), textOrEmpty(port.defaultValue)});
    return true;
}

int NodeDefinition::getNumberOfPortTemplates() const
{
    return static_cast<int>(m_impl->ports.size());
}

PortTemplate NodeDefinition::getPortTemplate(int index) const
{
    if (index < 0 || index >= getNumberOfPortTemplates())
        return {kPortInput, "", "", ""};
    const StoredPortTemplate& port = m_impl->ports[static_cast<std::size_t>(index)];
    return {port.direction, port.name.c_str(), port.dataType.c_str(), port.defaultValue.c_str()};
}

StatusStr NodeDefinition::addPortsTo(Node& node, Runtime& runtime) const
{
    // All types are resolved before the node changes, so an unknown one leaves it as it was.
    std::vector<AddRefWrapper<PortDataType>> types;
    types.reserve(m_impl->ports.size());
    for (const StoredPortTemplate& port : m_impl->ports) {
        AddRefWrapper<PortDataType> type;
        if (!port.dataType.empty()) {
            type = runtime.getPortDataType(port.dataType.c_str());
            if (!type)
                return StatusStr(("Unknown port data type \"" + port.dataType + "\" for port \"" + port.name +
                                  "\" of node kind \"" + getName() + "\"")
                                     .c_str());
        }
        types.push_back(type);
    }
    for (std::size_t index = 0; index < m_impl->ports.size(); ++index) {
        const StoredPortTemplate& port = m_impl->ports[index];
        // The port is complete before it is listed, so the node's owner decides on
        // it as a whole and a default value cannot be refused on its own unseen.
        const AddRefWrapper<Port> made = Port::createNew(port.name.c_str(), port.direction);
        made->setDataType(types[index]);
        made->setPortDefaultValue(port.defaultValue.c_str());
        PortList& list = port.direction == kPortInput ? node.inputs() : node.outputs();
        if (!list.add(made))
            return StatusStr(
                ("Node \"" + std::string(node.getName()) + "\" refused port \"" + port.name + "\"").c_str());
    }
    return StatusStr();
}

StatusStr NodeDefinition::createNode(Runtime& runtime, Container* container, const char* name,
                                     AddRefWrapper<Node>& node) const
{
    const AddRefWrapper<Node> created = Node::createNew(container, name ? name : getName());
    created->setNodeTypeName(getName());
    const StatusStr status = addPortsTo(*created, runtime);
    if (!status)
        return status;
    node = created;
    return status;
}

} // namespace Quorl
