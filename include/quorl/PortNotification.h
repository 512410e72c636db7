// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PORTNOTIFICATION_H
#define QUORL_PORTNOTIFICATION_H

#include <quorl/AddRefWrapper.h>
#include <quorl/Export.h>
#include <quorl/Namable.h>

namespace Quorl {

/// @addtogroup model
/// @{

class Port;
class PortDataType;
class PortList;

/// The owner of ports and owning port lists (a node or a compound). Ports and
/// lists ask it before every change, and a false answer refuses the change.
/// It also supplies default values and the path prefix of its ports.
///
/// Node and Compound, the two owners, give every hook the same default: each
/// `bool` hook allows the change, onPortListPortMoved does nothing, and
/// onPortGetDefaultValue answers null, so ports use their stored default value.
/// A host overrides only the hooks it wants to answer otherwise.
class QUORL_API PortNotification {
public:
    PortNotification() = default;
    /// The interface holds no state; a derived owner decides what a copy keeps.
    PortNotification(const PortNotification&) = default;
    /// The interface holds no state; a derived owner decides what a copy keeps.
    PortNotification& operator=(const PortNotification&) = default;
    virtual ~PortNotification();

    /// Asked before a connection is recorded; `port` is the initiating end.
    virtual bool onPortAddConnection(const AddRefWrapper<Port>& port, const AddRefWrapper<Port>& other) = 0;
    /// Asked before a connection is removed; `port` is the initiating end.
    virtual bool onPortRemoveConnection(const AddRefWrapper<Port>& port, const AddRefWrapper<Port>& other) = 0;
    /// Asked before a data type is stored, even the one already held.
    virtual bool onPortSetDataType(const AddRefWrapper<Port>& port, const AddRefWrapper<PortDataType>& type) = 0;
    /// Asked before `port` is appended (its parent is already set to this owner).
    virtual bool onPortListPortAdded(const PortList& list, const AddRefWrapper<Port>& port) = 0;
    /// Asked before each matching entry of `port` is erased.
    virtual bool onPortListPortRemoved(const PortList& list, const AddRefWrapper<Port>& port) = 0;
    /// Asked before a port moves from `from` to `to`.
    virtual bool onPortListPortMove(const PortList& list, int from, int to) = 0;
    /// Told after a port moved from `from` to `to`.
    virtual void onPortListPortMoved(const PortList& list, int from, int to) = 0;
    /// A default value that overrides the port's stored one, or null to use it.
    virtual const char* onPortGetDefaultValue(const AddRefWrapper<Port>& port) = 0;
    /// Asked before a default value is stored.
    virtual bool onPortSetDefaultValue(const AddRefWrapper<Port>& port, const char* value) = 0;
    /// Asked before a new (different) name is stored.
    virtual bool onPortSetName(const AddRefWrapper<Port>& port, const char* name) = 0;
    /// The path prefix of this owner's ports.
    virtual Namable onGetParentFullPathName() = 0;
};

/// @}

} // namespace Quorl

#endif
