// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_CONNECTIONENTRIES_H
#define QUORL_CONNECTIONENTRIES_H

#include <quorl/AddRefWrapper.h>
#include <quorl/Port.h>

#include "model/StructureEdits.h"
#include <vector>

namespace Quorl {

/// One connection as it stands: its two ends and the position at which each
/// end's connection list holds the other. A connection made twice is two of
/// these; a port connected to itself is one, both positions in its own list.
struct ConnectionEntry {
    AddRefWrapper<Port> port;
    AddRefWrapper<Port> peer;
    int portPosition = -1; ///< of the entry for `peer` in the list of `port`
    int peerPosition = -1; ///< of the entry for `port` in the list of `peer`
};

/// The connections of `port`, in the order of its connection list.
std::vector<ConnectionEntry> connectionsOf(const AddRefWrapper<Port>& port);

/// A connection list's entries, held: what a command keeps to put a list back.
using PortSequence = std::vector<AddRefWrapper<Port>>;
/// The entries of `port`'s connection list, in order.
PortSequence peersOf(Port& port);
/// Makes `peers` the entries of `port`'s connection list, asking nobody. The
/// caller sets the lists of both ends of every connection it changes.
void setPeers(Port& port, const PortSequence& peers);

/// Takes every entry between the two ends of each connection out of both
/// lists, asking nobody: for steps that are put back before they count.
void detachConnections(const std::vector<ConnectionEntry>& connections);

/// Appends one entry for the connection at each end; true when it was made.
/// With `askOwner` the deciding end's owner is asked (Port::addConnection),
/// otherwise nobody is: putting back what an abandoned step took out is no new
/// change for an owner to veto. When an owner asked `since` edited, the ends
/// must also still stand in one network, as the hook may have taken one out.
bool joinConnection(const ConnectionEntry& connection, bool askOwner, const OwnerEdits& since);

/// Moves entries appended to connection lists to the positions they are to
/// have. All requests are carried out together, each list in rising position
/// order, so that entries put back into one list from several connections land
/// where they were. Moving entries of a connection list asks nobody.
class EntryPlacement {
public:
    /// `entry` was appended to the connection list of `holder` and belongs at `position`.
    void request(const AddRefWrapper<Port>& holder, Port* entry, int position);
    /// Both ends of a joined connection.
    void requestBoth(const ConnectionEntry& connection);
    void apply();

private:
    struct Request {
        AddRefWrapper<Port> holder;
        Port* entry;
        int position;
    };
    std::vector<Request> m_requests;
};

/// Joins every connection and moves its entries back to their recorded
/// positions; returns how many were refused (with `askOwner` false, those
/// whose ends an owner asked `since` took apart).
int rejoinConnections(const std::vector<ConnectionEntry>& connections, bool askOwner, const OwnerEdits& since);

/// Those of `connections` whose two ends no longer list each other: the ones a
/// removal took out, where a refused removal kept every entry between its ports.
std::vector<ConnectionEntry> takenOut(const std::vector<ConnectionEntry>& connections);

} // namespace Quorl

#endif
