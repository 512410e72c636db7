// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// A port with many peers counts the entries of its connection list, so that
// taking one peer out stops at that peer's last entry. This session edits such
// a list at random by every path that changes it, with peers listed several
// times and one-sided entries, and after every edit compares the list and the
// position of every peer with a plain model of it.

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace Quorl;

namespace {

// Long enough for the list to count its entries.
constexpr int kFillers = 24;

struct Peer {
    AddRefWrapper<Port> port;
    AddRefWrapper<Node> node; // null for a port of no node
    bool inCompound = false;  // while the compound lists the node
};

int firstPosition(const std::vector<Port*>& entries, const Port* port)
{
    const auto found = std::find(entries.begin(), entries.end(), port);
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

void eraseAll(std::vector<Port*>& entries, const Port* port)
{
    entries.erase(std::remove(entries.begin(), entries.end(), port), entries.end());
}

// As the library takes out the entries of a leaving peer: one per entry the
// peer has of the hub, each the last one left.
void eraseLast(std::vector<Port*>& entries, const Port* port, int count)
{
    for (; count > 0; --count) {
        const auto last = std::find(entries.rbegin(), entries.rend(), port);
        if (last != entries.rend())
            entries.erase(std::next(last).base());
    }
}

TEST(LongConnectionList, AgreesWithAModelThroughRandomEdits)
{
    const AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
    const AddRefWrapper<Compound> compound = Compound::createNew(root, nullptr);
    const AddRefWrapper<Port> hub = Port::createNew("hub", kPortOutput);
    PortList& list = hub->connectedTo();
    std::vector<Port*> expected;
    // How many entries of the hub each peer's own list holds.
    std::map<const Port*, int> backEntries;
    std::vector<Peer> peers;

    std::mt19937 random(20261225);
    const auto pick = [&random](std::size_t count) { return static_cast<std::size_t>(random() % count); };
    const auto newPeer = [&]() {
        Peer peer;
        if (pick(2) == 0) {
            peer.node = Node::createNew(nullptr, ("n" + std::to_string(peers.size())).c_str());
            peer.inCompound = compound->nodes().add(peer.node);
            peer.port = peer.node->inputs().addPort("in", nullptr);
        } else {
            peer.port = Port::createNew("free", kPortInput);
        }
        peers.push_back(peer);
        return peer.port;
    };
    const auto connect = [&](const AddRefWrapper<Port>& peer) {
        ASSERT_TRUE(hub->addConnection(peer));
        expected.push_back(peer.get());
        ++backEntries[peer.get()];
    };
    for (int index = 0; index < kFillers; ++index)
        connect(newPeer());

    for (int step = 0; step < 6000; ++step) {
        if (peers.empty())
            newPeer();
        AddRefWrapper<Port> peer = peers[pick(peers.size())].port;
        const bool listed = firstPosition(expected, peer.get()) >= 0;
        // Asking for a peer that is not there prints a diagnostic: now and then.
        const bool ask = listed || pick(8) == 0;
        std::string edit;
        switch (pick(10)) {
        case 0:
        case 1:
            connect(pick(4) == 0 ? newPeer() : peer);
            edit = "connect";
            break;
        case 2:
            // An entry the peer does not return.
            list.add(peer);
            expected.push_back(peer.get());
            edit = "one-sided add";
            break;
        case 3:
            if (!ask)
                break;
            // A peer that does not return the hub's entries makes it false.
            EXPECT_EQ(hub->removeConnection(peer), listed && backEntries[peer.get()] > 0);
            if (listed) {
                eraseAll(expected, peer.get());
                backEntries[peer.get()] = 0;
            }
            edit = "removeConnection";
            break;
        case 4:
            if (!ask)
                break;
            EXPECT_EQ(list.remove(peer), listed);
            eraseAll(expected, peer.get());
            edit = "remove";
            break;
        case 5:
            list.onPortDeleted(peer.get());
            eraseAll(expected, peer.get());
            edit = "onPortDeleted";
            break;
        case 6:
            if (!expected.empty()) {
                const int from = static_cast<int>(pick(expected.size()));
                const int to = static_cast<int>(pick(expected.size()));
                EXPECT_TRUE(list.movePort(from, to));
                Port* moved = expected[static_cast<std::size_t>(from)];
                expected.erase(expected.begin() + from);
                expected.insert(expected.begin() + to, moved);
            }
            edit = "move";
            break;
        case 7: {
            // The peer leaves the network, or is destroyed; a peer with
            // one-sided entries would leave them dangling, so it stays.
            const auto holder = std::find_if(peers.begin(), peers.end(),
                                             [&peer](const Peer& candidate) { return candidate.port == peer; });
            const int entries = static_cast<int>(std::count(expected.begin(), expected.end(), peer.get()));
            if (entries != backEntries[peer.get()])
                break;
            eraseLast(expected, peer.get(), entries);
            backEntries[peer.get()] = 0;
            if (holder->inCompound) {
                EXPECT_TRUE(compound->nodes().remove(holder->node));
                holder->inCompound = false;
                edit = "removeNode";
            } else {
                backEntries.erase(peer.get());
                peers.erase(holder);
                peer = AddRefWrapper<Port>();
                edit = "destroy";
            }
            break;
        }
        case 8:
            // Each removal is decided at the hub, which must list the peer.
            if (listed && backEntries[peer.get()] > 0) {
                peer->removeAllConnections();
                eraseAll(expected, peer.get());
                backEntries[peer.get()] = 0;
            }
            edit = "peer removeAllConnections";
            break;
        case 9:
            if (pick(30) == 0) {
                // Every peer goes, one-sided entries too; the hub fills again.
                hub->removeAllConnections();
                for (const Port* listedPeer : expected)
                    backEntries[listedPeer] = 0;
                expected.clear();
                for (int index = 0; index < kFillers; ++index)
                    connect(newPeer());
                edit = "hub removeAllConnections";
            } else if (pick(10) == 0) {
                const AddRefWrapper<PortList> copy(new PortList(list));
                list = *copy;
                edit = "assign";
            }
            break;
        }
        const std::string context = "step " + std::to_string(step) + " " + edit;
        ASSERT_EQ(list.size(), static_cast<int>(expected.size())) << context;
        for (int index = 0; index < list.size(); ++index)
            ASSERT_EQ(list[index].get(), expected[static_cast<std::size_t>(index)]) << context << " at " << index;
        for (const Peer& each : peers)
            ASSERT_EQ(list.findPort(each.port), firstPosition(expected, each.port.get())) << context;
    }
    // One-sided entries would outlive the ports they name.
    for (const Peer& each : peers) {
        each.port->connectedTo().onPortDeleted(hub.get());
        list.onPortDeleted(each.port.get());
    }
}

} // namespace
