// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PORTLIST_H
#define QUORL_PORTLIST_H

#include <quorl/AddRefWrapper.h>
#include <quorl/Export.h>
#include <quorl/PortIOType.h>
#include <quorl/ReferenceCounted.h>

namespace Quorl {

/// @addtogroup model
/// @{

class Port;
class PortDataType;
class PortNotification;

/// An ordered sequence of ports, in one of two roles. An owning list has a
/// parent (the node or compound it belongs to): it holds a reference to each
/// entry, makes its parent theirs and asks it before every change. A
/// connection list has no parent: it holds plain pointers and asks nobody.
/// Duplicates are allowed; positions count from 0.
class QUORL_API PortList : public ReferenceCounted {
public:
    /// Empty, without parent, IO type kPortInput.
    PortList();
    /// Same entries, parent and IO type as `other`, at count 0; a copy with a
    /// parent takes its own reference to each entry.
    PortList(const PortList& other);
    /// Releases the references held (if it had a parent), then takes `other`'s
    /// entries, parent and IO type as the copy constructor does; the count stays.
    const PortList& operator=(const PortList& other);

    /// A new empty list in a handle.
    static const AddRefWrapper<PortList> createNew();

    /// Appends `port`. In an owning list sets the port's parent to the list's
    /// parent, then asks it `onPortListPortAdded`; if refused returns false and
    /// leaves the list unchanged (the port keeps that parent). Null gives false.
    bool add(const AddRefWrapper<Port>& port);
    /// Creates a port named `name` with this list's IO type and data type `type`,
    /// and adds it. Returns the new port even when the parent refused it.
    AddRefWrapper<Port> addPort(const char* name, const AddRefWrapper<PortDataType>& type);
    /// Erases every entry identical to `port`, asking the parent
    /// `onPortListPortRemoved` before each; a refusal returns false at once and
    /// keeps what was erased before. In an owning list, a port left without an
    /// entry has left the network: its connections end at both ends, asking
    /// nobody (Port::onParentNodeDeleted). A port not in the list prints
    /// "Quorl::did not find a connection to remove to <path>" and gives false.
    bool remove(const AddRefWrapper<Port>& port);
    /// Moves the port at `from` so that it ends at position `to`, either way.
    /// Asks the parent `onPortListPortMove` first and tells it `onPortListPortMoved`
    /// after; returns false if refused. `from` == `to` returns true and asks
    /// nothing (even at size()); otherwise a position < 0 or >= size() gives false.
    bool movePort(int from, int to);
    /// Position of the first entry identical to `port`; -1 if none or null.
    int findPort(const AddRefWrapper<Port>& port) const;

    /// The entry at `index`, or null when out of range.
    AddRefWrapper<Port> operator[](int index) const;
    /// The first entry named exactly `name`, or null (also for a null name).
    AddRefWrapper<Port> operator[](const char* name) const;
    /// The number of entries.
    int size() const;

    /// The owner asked before changes (not owned); null for a connection list.
    PortNotification* getParent() const;

    /// @name What the library itself calls
    /// Bookkeeping of the owner and of ports that go. A host that calls these
    /// directly keeps the consistency rules itself.
    /// @{

    /// Sets the parent; entries and their parents are not touched. Set it only
    /// while the list is empty, since the references held follow the parent.
    void setParent(PortNotification* parent);
    /// IO type given to ports that addPort creates later; entries keep theirs.
    void setPortIOType(PortIOType type);

    /// Calls Port::onParentNodeDeleted on every entry, front to back.
    void onParentNodeDeleted();
    /// Erases every entry identical to `port`; nothing is asked, no reference changes.
    void onPortDeleted(Port* port);
    /// @}

protected:
    /// An owning list releases its entries; a connection list releases nothing.
    ~PortList() override;

private:
    // Internal code that must read entries without taking handles to them,
    // such as the network check, which meets entries that may dangle.
    friend struct PortListAccess;
    // Looks up names that are part of a longer text, such as a dotted path.
    friend class NameLookup;

    // Puts entries back at their positions as an edit journal replays a change.
    friend struct ModelRestore;

    struct Impl;
    Impl* m_impl;
};

/// @}

} // namespace Quorl

#endif
