// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_RUNTIME_H
#define QUORL_RUNTIME_H

#include <quorl/AddRefWrapper.h>
#include <quorl/Export.h>
#include <quorl/Namable.h>

namespace Quorl {

/// @addtogroup registry
/// @{

class Container;
class NodeLibrary;
class PortDataType;

/// What a plug-in registers with the host: a named holder of a node library,
/// the registry of port data types of its kind of network, and the set of
/// containers that use it. Owned by its plug-in, not reference counted; plug-ins
/// may derive from it and override any virtual operation. Not copyable.
class QUORL_API Runtime : public Namable {
public:
    /// Unnamed, with no node library, data types or containers.
    Runtime();
    /// Releases the data types, forgets the containers (without telling them),
    /// then releases the node library.
    ~Runtime() override;
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// Makes `library` the node library, releasing the previous one; an empty
    /// handle clears it.
    virtual void setNodeLibrary(AddRefWrapper<NodeLibrary>& library);
    /// setNodeLibrary() for a handle the caller does not need back, such as
    /// NodeLibrary::createNew() passed directly; calls the virtual one, so a
    /// derived runtime's override still decides. A derived class that overrides
    /// the virtual one brings this one back with `using Runtime::setNodeLibrary;`.
    void setNodeLibrary(const AddRefWrapper<NodeLibrary>& library);
    /// The node library, null if none is set.
    virtual AddRefWrapper<NodeLibrary> getNodeLibrary();
    /// NodeLibrary::findLibrary on getNodeLibrary(); null without a node library.
    virtual AddRefWrapper<NodeLibrary> findLibrary(const char* name);
    /// The number of registered port data types.
    virtual int getNumberOfPortDataTypes();
    /// The first data type named exactly `name` (not null), or null.
    virtual AddRefWrapper<PortDataType> getPortDataType(const char* name);
    /// The data type at `index` in order of creation; null when out of the range of
    /// getNumberOfPortDataTypes() or of the list itself.
    virtual AddRefWrapper<PortDataType> getPortDataType(int index);
    /// The type that getPortDataType(name) finds, or a new one appended to the
    /// list; `name` must not be null.
    virtual AddRefWrapper<PortDataType> createPortDataType(const char* name);

    /// Adds `container` to the set unless it is already there or null; the set
    /// keeps a plain pointer, so the container must unregister before it is destroyed.
    void registerContainer(Container* container);
    /// Removes `container` from the set if it is there.
    void unregisterContainer(Container* container);
    /// Calls rebuildCompounds() once on every registered container, in address
    /// order. A container unregistered by an earlier one's rebuild is skipped.
    void forceRebuildCompounds();

private:
    struct Impl;
    Impl* m_impl;
};

/// @}

} // namespace Quorl

#endif
