// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_PORT_H
#define QUORL_PORT_H

#include <quorl/AddRefWrapper.h>
#include <quorl/Export.h>
#include <quorl/Namable.h>
#include <quorl/PortIOType.h>
#include <quorl/ReferenceCounted.h>

namespace Quorl {

/// @addtogroup model
/// @{

class Compound;
class Metadata;
class Node;
class PortDataType;
class PortList;
class PortNotification;

/// One named input or output of a node, or an inner port of a compound. The
/// owner of the list that holds it is its parent, which it asks before every
/// change. Connections are symmetric and do not keep the peers alive.
class QUORL_API Port : public Namable, public ReferenceCounted {
public:
    /// An unconnected port without parent or data type; a null name leaves it empty.
    Port(const char* name, PortIOType type);
    /// Takes the port out of every peer's connection list, then releases the data
    /// type and the connection list, so that no port lists a destroyed one.
    ~Port() override;
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    /// A new port in a handle.
    static const AddRefWrapper<Port> createNew(const char* name, PortIOType type);

    /// The direction given at construction.
    PortIOType getPortIOType() const;

    /// The owner of the list that holds the port (null until a list adds it; not
    /// owned); a list that removes the port does not reset it, but the owner's
    /// destruction does, so it never points to a destroyed owner.
    PortNotification* getParent() const;
    /// The parent node, or for an inner port the compound's owner node; null otherwise.
    AddRefWrapper<Node> getParentNode() const;
    /// The parent if it is a compound, else null.
    AddRefWrapper<Compound> getParentCompound() const;
    /// True when the parent is a compound, i.e. this is one of its inner ports.
    bool isCompoundInternalPort() const;

    /// The data type, null if none was set.
    AddRefWrapper<PortDataType> getDataType() const;
    /// Stores `type`. Asks the parent `onPortSetDataType` first, even for the
    /// type already held; returns false and keeps the old type if it refuses.
    bool setDataType(const AddRefWrapper<PortDataType>& type);

    /// The parent's `onPortGetDefaultValue` if that is not null, else the stored
    /// value (empty at first, never null).
    const char* getPortDefaultValue();
    /// Stores `value` (not null). Asks the parent `onPortSetDefaultValue` first;
    /// keeps the old value if it refuses.
    void setPortDefaultValue(const char* value);

    /// Stores the hidden flag and returns its previous value; nothing is asked.
    bool hidePort(bool hide);
    /// The flag hidePort stored; false for a new port.
    bool isPortHidden() const;

    /// The connection list: plain pointers to the peers, no references, no parent.
    PortList& connectedTo();
    /// True when the connection list has an entry.
    bool isConnected() const;

    /// Connects to `other`, recording each port in the other's list (null gives false).
    /// Only the initiating end's parent is asked (`onPortAddConnection`): the
    /// compound-internal end if exactly one is, else the output end, else this
    /// port. Returns false with nothing changed when it refuses, and without
    /// asking anybody for two inner ports or two non-internal inputs.
    bool addConnection(const AddRefWrapper<Port>& other);
    /// Removes the connection with `other` (null gives false), every entry of it,
    /// from both lists. Asks the initiating end's parent `onPortRemoveConnection` (a
    /// non-internal input hands the call to `other`); returns false with nothing
    /// changed when it refuses, and without asking anybody for two non-internal
    /// inputs. A missing entry prints a line with the looked-for port's path and
    /// gives false.
    bool removeConnection(const AddRefWrapper<Port>& other);
    /// Removes each connection in turn, last entry first; entries whose removal
    /// is refused stay.
    void removeAllConnections();
    /// The parent's path prefix, ".", and the name; just the name without parent.
    Namable getFullPathName() const;

    /// The port's own metadata, made at the first call; its changes are
    /// announced to the editors of the parent node (getParentNode).
    Metadata& metadata();
    /// The port's metadata, or an empty map if none was made; makes nothing.
    const Metadata& metadata() const;

    /// Renames the port. A null or unchanged name does nothing; otherwise asks
    /// the parent `onPortSetName` first and keeps the old name if it refuses.
    void setName(const char* name) override;
    /// Appends `text` to the name; nothing is asked. A null text does nothing.
    void appendString(const char* text) override;

    /// @name What the library itself calls
    /// Bookkeeping that keeps the network consistent. A host that calls these
    /// directly keeps the consistency rules itself.
    /// @{

    /// Sets the parent pointer; nothing is asked. Owning port lists call it.
    void setParent(PortNotification* parent);
    /// Ends every connection of this port without asking or printing, at both
    /// ends, except one with itself. Called when the port leaves the network.
    void onParentNodeDeleted();
    /// @}

protected:
    /// Erases every entry of `port` from this port's connection list; nothing is asked.
    void removeFromConnectedList(Port* port);

private:
    // Puts values back as an edit journal replays a change.
    friend struct ModelRestore;
    // The library's own access to what the public calls do not show.
    friend struct PortAccess;
    // Reads the compound a port stands in, for connections across compound levels.
    friend struct CrossingMarks;

    struct Impl;
    Impl* m_impl;
};

/// @}

} // namespace Quorl

#endif
