// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_LOCALSTATE_H
#define QUORL_SHELL_LOCALSTATE_H

#include "PortAddress.h"

#include <quorl/AddRefWrapper.h>

#include <functional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace Quorl {
class Compound;
class Node;
class Port;
} // namespace Quorl

namespace QuorlShell {

/// The part of a network one edit changes, at one moment: where some nodes
/// stand (which compound, which position in its list) and, in list order, what
/// some ports are connected to. An edit records the state before and after
/// itself; undo and redo then make the network match one of them again, with
/// every list in its old order, so that the network prints exactly as it did.
/// Its size is that of the nodes and connections the edit touches, never that
/// of the whole network.
class LocalState {
public:
    /// A connection, its delivering end first.
    using Connection = std::pair<Quorl::AddRefWrapper<Quorl::Port>, Quorl::AddRefWrapper<Quorl::Port>>;

    /// Records that `node` stands at `position` in the list of `compound`, or,
    /// with a null compound, outside the network.
    void placeNode(const Quorl::AddRefWrapper<Quorl::Node>& node, const Quorl::AddRefWrapper<Quorl::Compound>& compound,
                   int position);
    /// Records where `node` stands now: its position in its compound's list,
    /// searched from the end, where new nodes are.
    void recordPlacement(const Quorl::AddRefWrapper<Quorl::Node>& node);

    /// Records what `port` is connected to now, and with `withPeers` what each
    /// of those ports is connected to as well.
    void recordConnections(const Quorl::AddRefWrapper<Quorl::Port>& port, bool withPeers);
    /// recordConnections for every port of `node`: its inputs and outputs and,
    /// for a compound node, its compound's inner ports.
    void recordConnectionsOf(Quorl::Node& node, bool withPeers);
    /// Records that every port of `node` (as in recordConnectionsOf) is unconnected.
    void recordUnconnected(Quorl::Node& node);

    /// This state with `node` outside the network and its own ports (not
    /// those of a compound it holds) unconnected: what removing it leads to.
    LocalState withoutNode(const Quorl::AddRefWrapper<Quorl::Node>& node) const;

    /// Makes the network, which is in state `from`, match this state, and has
    /// the nodes concerned announce each change right after it is made: the
    /// connections that go (all those of ports of nodes that move), the nodes
    /// that leave and join compounds, the connections that come, and then puts
    /// every recorded connection list in its recorded order. False when a hook
    /// refused a step; the network is then only partly changed.
    /// With `announce` false nothing is announced.
    bool apply(const LocalState& from, bool announce = true) const;

    /// Puts the connection lists of the recorded ports in their recorded order,
    /// when they hold the same ports; false when one does not.
    bool reorder() const;

    /// The recorded connections, each once, as the ports found at their
    /// addresses now.
    std::vector<Connection> connections() const;

private:
    struct Placement {
        Quorl::AddRefWrapper<Quorl::Node> node;
        Quorl::AddRefWrapper<Quorl::Compound> compound; ///< null: outside the network
        int position;
    };
    struct Connections {
        PortAddress port;
        std::vector<PortAddress> peers; ///< in list order
    };

    using AddressKey = std::tuple<const Quorl::Node*, int, int>;
    static AddressKey keyOf(const PortAddress& port);

    /// Records the connections of `port` unless they are recorded already.
    void addConnections(const Quorl::AddRefWrapper<Quorl::Port>& port);

    std::vector<Placement> m_placements;
    std::vector<Connections> m_connections;
    std::set<AddressKey> m_recorded; ///< the ports of m_connections
};

/// Announces the connections of `was` that `now` lacks as removed, then calls
/// `between` (if any), then announces those of `now` that `was` lacks as added.
/// With the connections before and after an edit that a library command made
/// all at once, this tells the editors what it changed.
void announceConnectionChanges(const std::vector<LocalState::Connection>& was,
                               const std::vector<LocalState::Connection>& now,
                               const std::function<void()>& between = {});

} // namespace QuorlShell

#endif
