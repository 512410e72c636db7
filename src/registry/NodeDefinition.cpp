// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/NodeDefinition.h>

namespace Quorl {

struct NodeDefinition::Impl {};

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

} // namespace Quorl
