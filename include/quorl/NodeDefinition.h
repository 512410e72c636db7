// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NODEDEFINITION_H
#define QUORL_NODEDEFINITION_H

#include <quorl/AddRefWrapper.h>
#include <quorl/Export.h>
#include <quorl/Namable.h>
#include <quorl/PortIOType.h>
#include <quorl/ReferenceCounted.h>
#include <quorl/StatusStr.h>

namespace Quorl {

/// @addtogroup registry
/// @{

class Container;
class Node;
class Runtime;

/// One port that nodes of a kind are made with. Plain data: a definition copies
/// the texts when the template is added.
struct PortTemplate {
    PortIOType direction;     ///< kPortInput for an input; any other value makes an output
    const char* name;         ///< the port's name; not null
    const char* dataType;     ///< the name of one of the runtime's port data types; null or "" for none
    const char* defaultValue; ///< the port's default value; null or "" for none
};

/// One kind of node that a runtime offers, an entry of a node library: a name
/// and the templates of the ports its nodes have, in order.
class QUORL_API NodeDefinition : public Namable, public ReferenceCounted {
public:
    /// Empty name.
    NodeDefinition();
    /// Named `name`, which must not be null.
    explicit NodeDefinition(const char* name);
    NodeDefinition(const NodeDefinition&) = delete;
    NodeDefinition& operator=(const NodeDefinition&) = delete;

    /// A new definition in a handle; a null name leaves the name empty.
    static const AddRefWrapper<NodeDefinition> createNew(const char* name);

    /// Appends a copy of `port` to the port templates. False, with nothing
    /// added, for a null name.
    bool addPortTemplate(const PortTemplate& port);
    /// How many port templates there are.
    int getNumberOfPortTemplates() const;
    /// The template at `index`, its texts owned by this definition and valid
    /// while it lives (never null: "" where none was given). Out of range, an
    /// input with every text "".
    PortTemplate getPortTemplate(int index) const;

    /// Adds a port for each template to `node`, inputs to its inputs and
    /// outputs to its outputs, in template order, with the data type that
    /// `runtime.getPortDataType` finds for the name and the default value.
    /// Every data type is looked up first: an unknown one returns
    /// `Unknown port data type "T" for port "P" of node kind "K"` and adds
    /// nothing. Each port, already carrying its data type and default value, is
    /// put to the node's `onPortListPortAdded` as PortList::add does (no other
    /// hook is asked); a refused port returns `Node "N" refused port "P"`, the
    /// ports before it staying added.
    StatusStr addPortsTo(Node& node, Runtime& runtime) const;
    /// A new plain node of this kind for `container`: named `name` (this
    /// definition's name when null), with this definition's name as its node type
    /// name and the ports addPortsTo gives it. Sets `node` on success; on failure
    /// leaves it unchanged and returns addPortsTo's error.
    StatusStr createNode(Runtime& runtime, Container* container, const char* name, AddRefWrapper<Node>& node) const;

protected:
    ~NodeDefinition() override;

private:
    struct Impl;
    Impl* m_impl;
};

/// @}

} // namespace Quorl

#endif
