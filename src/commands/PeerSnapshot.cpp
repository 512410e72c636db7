// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "commands/PeerSnapshot.h"

#include <quorl/PortList.h>

#include <algorithm>

namespace Quorl {

std::vector<AddRefWrapper<Port>> connectedPeers(Port& port)
{
    PortList& connections = port.connectedTo();
    std::vector<AddRefWrapper<Port>> peers;
    peers.reserve(static_cast<std::size_t>(connections.size()));
    for (int i = 0; i < connections.size(); ++i)
        peers.push_back(connections[i]);
    return peers;
}

void reconnectMissing(const AddRefWrapper<Port>& port, const std::vector<AddRefWrapper<Port>>& peers)
{
    // What is still listed was never removed; each entry accounts for one peer.
    std::vector<AddRefWrapper<Port>> stillListed = connectedPeers(*port);
    for (const AddRefWrapper<Port>& peer : peers) {
        auto listed = std::find(stillListed.begin(), stillListed.end(), peer);
        if (listed != stillListed.end())
            stillListed.erase(listed);
        else
            port->addConnection(peer);
    }
}

} // namespace Quorl
