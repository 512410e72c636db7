// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NETWORKFACTORY_H
#define QUORL_NETWORKFACTORY_H

#include <quorl/AddRefWrapper.h>
#include <quorl/FormatExport.h>

namespace Quorl {

/// @addtogroup format
/// @{

class Compound;
class Container;
class Node;
class PortDataType;

/// Makes the objects of a network that NetworkReader loads, so that a host gets
/// its own subclasses of Node and Compound (and with them its owner hooks) and
/// the data types of its document's runtime. The base makes plain library
/// objects; a host overrides what it needs. The reader asks the factory for
/// each node and compound in file order, before it adds any port to them.
class QUORL_FORMAT_API NetworkFactory {
public:
    /// A factory for networks of `container` (may be null), which the nodes are
    /// made for and whose runtime resolves the data types.
    explicit NetworkFactory(Container* container);
    virtual ~NetworkFactory();
    NetworkFactory(const NetworkFactory&) = delete;
    NetworkFactory& operator=(const NetworkFactory&) = delete;

    /// The container given at construction.
    Container* getContainer() const;

    /// A new node without ports or compound. The reader gives it the name
    /// `name` and the node type name `typeName` itself if it does not have them
    /// already. Default: a plain Node made for the container and named `name`.
    /// Null refuses the node, and the load fails.
    virtual AddRefWrapper<Node> createNode(const char* name, const char* typeName);
    /// A new empty compound that `owner` owns (its Compound constructor makes
    /// it `owner`'s). Default: a plain Compound. Null refuses it, and the load
    /// fails.
    virtual AddRefWrapper<Compound> createCompound(const AddRefWrapper<Node>& owner);
    /// The data type named `name`. Default: the container's runtime's
    /// getPortDataType(name); without a container or runtime, one new data type
    /// per name, shared by every port that names it. Null means the type is
    /// unknown, and the load fails.
    virtual AddRefWrapper<PortDataType> findDataType(const char* name);

private:
    struct Impl;
    Impl* m_impl;
};

/// @}

} // namespace Quorl

#endif
