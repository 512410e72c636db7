// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_CONNECTCOMMAND_H
#define QUORL_CONNECTCOMMAND_H

#include <quorl/AddRefWrapper.h>
#include <quorl/Export.h>
#include <quorl/PropertyList.h>

namespace Quorl {

/// @addtogroup commands
/// @{

class Container;
class Port;

/// Connects two ports, disconnects them, or disconnects all of one port, as an
/// undoable edit. It holds no model handles: its record keeps the full paths of
/// the ports ("Output", "Input") and of the input side's earlier sources (child
/// list "Connections"), and undo and redo look them up again in the container.
/// Where a path would lead to another port (an inner port, a namesake) the
/// record also keeps the port's place, its positions from the root node, and
/// the port is looked for there only. Undo gives back exactly what the edit
/// took out, each connection as often as it was made and at its old position
/// in both ends' lists, and takes out exactly what it made.
/// Copies are independent (the record is copied deeply).
///
/// Connecting two ports found by path, then undoing and redoing it:
/// @snippet ReferenceSnippets.cpp connect-command
class QUORL_API ConnectCommand {
public:
    /// No container, empty record, connect mode.
    ConnectCommand();
    /// Copies the container, the mode and the whole record.
    ConnectCommand(const ConnectCommand& other);
    /// Replaces this command's container, mode and record by copies of `other`'s.
    ConnectCommand& operator=(const ConnectCommand& other);
    ~ConnectCommand();

    /// Performs the edit of the current mode, rewriting the record first. Disconnect
    /// all acts on `second`; the other modes exchange the caller's handles when
    /// `first` is an input.
    /// Connecting replaces the input's earlier sources, asking `onPortRemoveConnection`
    /// for each and `onPortAddConnection` for the new one; disconnecting all asks the
    /// former. If any owner refuses, what was taken out is put back where it stood
    /// and the result is false with the network as before; the record is written
    /// all the same, and undoing it changes nothing. False, with nothing changed and
    /// the record as it was, for a null container or empty handle. Undoable.
    bool connect(Container* container, AddRefWrapper<Port>& first, AddRefWrapper<Port>& second);
    /// Sets disconnect mode, which stays, then removes the connection as connect does. Undoable.
    bool disconnect(Container* container, AddRefWrapper<Port>& first, AddRefWrapper<Port>& second);
    /// Sets disconnect-all mode, which stays, then removes every connection of
    /// `port`, which may be an input, an output or a compound's inner port. Undoable.
    bool disconnectAll(Container* container, AddRefWrapper<Port>& port);

    /// connect() for handles the caller does not need back, such as the results
    /// of Container::findPortFromPath passed directly: it acts on copies, so the
    /// exchange of the ports is not seen. Same result. Undoable.
    bool connect(Container* container, const AddRefWrapper<Port>& first, const AddRefWrapper<Port>& second);
    /// disconnect() for handles the caller does not need back. Same result. Undoable.
    bool disconnect(Container* container, const AddRefWrapper<Port>& first, const AddRefWrapper<Port>& second);
    /// disconnectAll() for a handle the caller does not need back. Same result. Undoable.
    bool disconnectAll(Container* container, const AddRefWrapper<Port>& port);
    /// Reverses the recorded edit in `container`: takes out the connection it made
    /// and makes again, asking the owners, those recorded connections the port
    /// lacks, each at its old position at both ends. An edit that changed nothing
    /// is undone by changing nothing. False, with nothing changed, when there is no
    /// container, no record or a path no longer resolves; refusals on the way are
    /// ignored.
    bool undo(Container* container);
    /// Performs the recorded edit again from the ports the record resolves to,
    /// recording afresh. False as undo is.
    bool redo(Container* container);

protected:
    /// Looks the recorded ports up in the remembered container; in disconnect-all
    /// mode both handles get the one port. False, writing nothing, if they do not resolve.
    bool resolvePorts(AddRefWrapper<Port>& outputPort, AddRefWrapper<Port>& inputPort);

private:
    Container* m_container; ///< the document last acted on; not owned
    PropertyList m_record;  ///< what undo and redo need
    int m_mode;             ///< 1 connect, 2 disconnect, 3 disconnect all
};

/// @}

} // namespace Quorl

#endif
