// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "model/RecordingOwners.h"

#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quorl;
using namespace QuorlTest;

namespace {

// The owner a table row expects to be asked: a node's name, "Sub:" for Sub's
// compound, or "" for nobody.
const PortNotification* ownerFor(const SampleNetwork& net, const std::string& key)
{
    if (key == "Sub:")
        return asOwner(net.subCompound.get());
    if (key == "A")
        return asOwner(net.a.get());
    if (key == "Inner")
        return asOwner(net.inner.get());
    // A key not listed above also ends here, so a table row that names another owner needs a
    // branch of its own first.
    return nullptr;
}

// Lists the peers in their stored order with duplicates kept, so a comparison checks positions and
// repeated entries as well. The raw pointers hold no references.
std::vector<Port*> peersOf(const AddRefWrapper<Port>& port)
{
    std::vector<Port*> peers;
    for (int index = 0; index < port->connectedTo().size(); ++index)
        peers.push_back(port->connectedTo()[index].get());
    return peers;
}

// The ends are given by name, not as ports, because each row looks them up in a network of its
// own. "Sub.in" is the port on the node Sub, "Sub:in" the inner port of its compound.
struct EndsCase {
    const char* first; // the port the call is made on
    const char* second;
    const char* owner;     // who is asked; "" when the call is refused without asking
    const char* initiator; // the port passed to the owner as the initiating end
};

// Connecting: the compound-internal end decides when exactly one end is inner,
// else the output end, else the port called; nobody decides for two inner ports
// or two plain inputs.
const EndsCase kConnectCases[] = {
    {"A.out", "B.in", "A", "A.out"},
    {"B.in", "A.out", "A", "A.out"},
    {"A.out", "A.out2", "A", "A.out"},
    {"A.out2", "A.out", "A", "A.out2"},
    {"A.out", "Sub.in", "A", "A.out"},
    {"Sub.in", "A.out", "A", "A.out"},
    {"Inner.o", "Sub:out", "Sub:", "Sub:out"},
    {"Sub:out", "Inner.o", "Sub:", "Sub:out"},
    {"Sub:in", "Inner.i", "Sub:", "Sub:in"},
    {"Inner.i", "Sub:in", "Sub:", "Sub:in"},
    {"Sub:in", "Sub:out", "", ""},
    {"B.in", "B.in2", "", ""},
    {"B.in", "Sub.in", "", ""},
};

} // namespace

// Each pair is tried from both sides where the side could matter, to show that the deciding end
// depends on the ports and not on who was called, except between two outputs.
TEST(PortConnection, ConnectAsksTheInitiatingEndsOwnerOnly)
{
    for (const EndsCase& row : kConnectCases) {
        SCOPED_TRACE(std::string(row.first) + " -> " + row.second);
        SampleNetwork net;
        const AddRefWrapper<Port> first = net.port(row.first);
        const AddRefWrapper<Port> second = net.port(row.second);
        // A row without an owner name expects a refusal made before anyone is asked.
        const bool decided = *row.owner != '\0';

        EXPECT_EQ(first->addConnection(second), decided);

        if (!decided) {
            EXPECT_TRUE(net.log.calls.empty());
            EXPECT_FALSE(first->isConnected());
            EXPECT_FALSE(second->isConnected());
            continue;
        }
        // Exactly one call: the owner of the other end is neither asked nor told.
        ASSERT_EQ(net.log.calls.size(), 1u);
        const HookCall& call = net.log.calls[0];
        EXPECT_EQ(call.hook, Hook::AddConnection);
        EXPECT_EQ(call.owner, ownerFor(net, row.owner));
        // Looking the name up again yields the same port, so it can be compared with the two
        // handles above.
        const AddRefWrapper<Port> initiator = net.port(row.initiator);
        EXPECT_EQ(call.port, initiator.get());
        // The other end is whichever port did not initiate. For B.in called with A.out the
        // initiator is A.out, so B.in is reported as the other.
        EXPECT_EQ(call.other, initiator == first ? second.get() : first.get());
        // Whoever decided, both ends record the connection, once each.
        EXPECT_EQ(peersOf(first), std::vector<Port*>{second.get()});
        EXPECT_EQ(peersOf(second), std::vector<Port*>{first.get()});
    }
}

TEST(PortConnection, RefusedConnectLeavesBothListsEmpty)
{
    for (const EndsCase& row : kConnectCases) {
        // Rows that nobody decides have no owner who could refuse.
        if (*row.owner == '\0')
            continue;
        SCOPED_TRACE(std::string(row.first) + " -> " + row.second);
        SampleNetwork net;
        // These are the three owners the table can name, so each row meets a refusal without
        // working out which one applies.
        net.a->answers.refused.insert(Hook::AddConnection);
        net.inner->answers.refused.insert(Hook::AddConnection);
        net.subCompound->answers.refused.insert(Hook::AddConnection);
        const AddRefWrapper<Port> first = net.port(row.first);
        const AddRefWrapper<Port> second = net.port(row.second);

        EXPECT_FALSE(first->addConnection(second));
        // A refusal is final: the question is not passed on to the other end's owner.
        EXPECT_EQ(net.log.calls.size(), 1u);
        EXPECT_FALSE(first->isConnected());
        EXPECT_FALSE(second->isConnected());
    }
}

TEST(PortConnection, DisconnectAsksTheInitiatingEndsOwnerOnly)
{
    // A plain input hands the removal to the other end without looking at
    // whether that end is inner, so an inner node's output decides for itself.
    const EndsCase cases[] = {
        {"A.out", "B.in", "A", "A.out"},
        {"B.in", "A.out", "A", "A.out"},
        {"Inner.o", "Sub:out", "Inner", "Inner.o"},
        {"Sub:out", "Inner.o", "Sub:", "Sub:out"},
        {"Sub:in", "Inner.i", "Sub:", "Sub:in"},
        {"Inner.i", "Sub:in", "Sub:", "Sub:in"},
        {"B.in", "B.in2", "", ""},
    };
    for (const EndsCase& row : cases) {
        SCOPED_TRACE(std::string(row.first) + " -x- " + row.second);
        SampleNetwork net;
        const AddRefWrapper<Port> first = net.port(row.first);
        const AddRefWrapper<Port> second = net.port(row.second);
        // Recorded by hand, so that the pair of inputs has entries to keep too.
        first->connectedTo().add(second);
        // Connection lists ask nobody, so the log is still empty here and the one call counted
        // below is the removal itself.
        second->connectedTo().add(first);
        const bool decided = *row.owner != '\0';

        bool removed = false;
        // Empty output means that the entry was found at both ends, as a failed search prints a
        // message.
        EXPECT_EQ(captureStdout([&] { removed = first->removeConnection(second); }), "");
        EXPECT_EQ(removed, decided);

        if (!decided) {
            EXPECT_TRUE(net.log.calls.empty());
            // With two plain inputs neither end decides, so the entries made by hand stay.
            EXPECT_EQ(peersOf(first), std::vector<Port*>{second.get()});
            EXPECT_EQ(peersOf(second), std::vector<Port*>{first.get()});
            continue;
        }
        ASSERT_EQ(net.log.calls.size(), 1u);
        EXPECT_EQ(net.log.calls[0].hook, Hook::RemoveConnection);
        EXPECT_EQ(net.log.calls[0].owner, ownerFor(net, row.owner));
        // The initiator can differ from the connecting case: for Inner.o called with Sub:out it is
        // Inner.o, whereas connecting the same pair is decided by Sub:out.
        EXPECT_EQ(net.log.calls[0].port, net.port(row.initiator).get());
        EXPECT_FALSE(first->isConnected());
        EXPECT_FALSE(second->isConnected());
    }
}

TEST(PortConnection, RefusedDisconnectKeepsBothLists)
{
    SampleNetwork net;
    const AddRefWrapper<Port> out = net.port("A.out");
    const AddRefWrapper<Port> in = net.port("B.in");
    // Made from the input's side, yet A.out initiates as the output, so it is A's refusal below
    // that counts and not B's.
    ASSERT_TRUE(in->addConnection(out));
    net.a->answers.refused.insert(Hook::RemoveConnection);

    EXPECT_FALSE(in->removeConnection(out));
    // The owner is asked before either list is touched, so no half connection is left.
    EXPECT_EQ(peersOf(out), std::vector<Port*>{in.get()});
    EXPECT_EQ(peersOf(in), std::vector<Port*>{out.get()});
}

TEST(PortConnection, ConnectingTwiceRecordsTwiceAndOneRemovalTakesBoth)
{
    SampleNetwork net;
    const AddRefWrapper<Port> out = net.port("A.out");
    const AddRefWrapper<Port> in = net.port("B.in");
    ASSERT_TRUE(out->addConnection(in));
    // A repeated connection is not recognised as one: each call adds an entry to both lists.
    ASSERT_TRUE(in->addConnection(out));
    EXPECT_EQ(peersOf(out), (std::vector<Port*>{in.get(), in.get()}));
    EXPECT_EQ(peersOf(in), (std::vector<Port*>{out.get(), out.get()}));

    // Removal takes out each entry of the peer, so it does not undo the two connections one at a
    // time.
    EXPECT_TRUE(out->removeConnection(in));
    EXPECT_FALSE(out->isConnected());
    EXPECT_FALSE(in->isConnected());
}

TEST(PortConnection, AnOutputConnectedToItselfIsDisconnectedWithTrue)
{
    // Both entries of the connection stand in the port's one list.
    SampleNetwork net;
    const AddRefWrapper<Port> out = net.port("A.out");
    ASSERT_TRUE(out->addConnection(out));
    EXPECT_EQ(peersOf(out), (std::vector<Port*>{out.get(), out.get()}));
    EXPECT_TRUE(out->removeConnection(out));
    EXPECT_FALSE(out->isConnected());
}

TEST(PortConnection, MissingConnectionPrintsThePathOfThePortLookedFor)
{
    struct Case {
        const char* first;
        const char* second;
        const char* printed;
    };
    const Case cases[] = {
        {"A.out", "B.in", "Root.B.in"},
        {"B.in", "A.out", "Root.B.in"}, // handed to A.out, which looks for B.in
        {"Sub:in", "Inner.i", "Root.Sub.Inner.i"},
        {"Inner.i", "Sub:in", "Root.Sub.Inner.i"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.first) + " -x- " + row.second);
        SampleNetwork net;
        // Preset to true, so that the false below has to come from the call.
        bool removed = true;
        const std::string printed =
            captureStdout([&] { removed = net.port(row.first)->removeConnection(net.port(row.second)); });
        EXPECT_FALSE(removed);
        // The message names the port that was searched for, not the one whose list was searched.
        // With Inner.i and Sub:in, the inner port decides from either side, so Inner.i is named
        // both times.
        EXPECT_EQ(printed, std::string("Quorl::did not find a connection to remove to ") + row.printed + "\n");
    }
}

TEST(PortConnection, NullPeerIsRefused)
{
    SampleNetwork net;
    EXPECT_FALSE(net.port("A.out")->addConnection(AddRefWrapper<Port>()));
    EXPECT_FALSE(net.port("A.out")->removeConnection(AddRefWrapper<Port>()));
    // Both null calls are turned down before the owner hears of them.
    EXPECT_TRUE(net.log.calls.empty());
}

TEST(PortConnection, RemoveAllSkipsRefusedPeersAndTakesDuplicatesAtOnce)
{
    SampleNetwork net;
    const AddRefWrapper<Port> out = net.port("A.out");
    const AddRefWrapper<Port> in = net.port("B.in");
    const AddRefWrapper<Port> in2 = net.port("B.in2");
    const AddRefWrapper<Port> subIn = net.port("Sub.in");
    // out lists: in, in, in2, subIn
    out->addConnection(in);
    out->addConnection(in);
    out->addConnection(in2);
    out->addConnection(subIn);
    net.log.clear();
    // Installed after the connections were made: the test looks at the peer and not at the hook,
    // so earlier it would have refused to connect in2 as well.
    net.a->answers.refuseWhen = [&](const HookCall& call) { return call.other == in2.get(); };

    // No message may appear: a duplicate already taken along must not be searched for a second
    // time.
    EXPECT_EQ(captureStdout([&] { out->removeAllConnections(); }), "");

    // From the last index down: subIn, in2 (refused), in (both entries), then
    // index 0, which now holds in2 again (refused).
    std::vector<Port*> asked;
    for (const HookCall& call : net.log.calls)
        asked.push_back(call.other);
    EXPECT_EQ(asked, (std::vector<Port*>{subIn.get(), in2.get(), in.get(), in2.get()}));
    // Only the refused peer is left, with one entry at each end; the second refusal changed
    // nothing.
    EXPECT_EQ(peersOf(out), std::vector<Port*>{in2.get()});
    EXPECT_EQ(peersOf(in2), std::vector<Port*>{out.get()});
    EXPECT_FALSE(in->isConnected());
    EXPECT_FALSE(subIn->isConnected());
}

TEST(PortConnection, RemoveAllFollowsAnOwnerThatConnectsMoreOnTheWay)
{
    SampleNetwork net;
    const AddRefWrapper<Port> out = net.port("A.out");
    const std::vector<AddRefWrapper<Port>> peers = {net.port("B.in"), net.port("B.in2"), net.port("Sub.in")};
    for (const AddRefWrapper<Port>& peer : peers)
        out->addConnection(peer);
    // Asked about B.in2, after Sub.in has gone, the owner connects B.in a second
    // time, at the end of out's list: removing B.in later must take both entries.
    bool connected = false;
    // The flag limits the extra connection to one. The hook is tested too because the
    // addConnection inside brings this callback a call of its own.
    net.a->answers.refuseWhen = [&](const HookCall& call) {
        if (call.hook == Hook::RemoveConnection && call.other == peers[1].get() && !connected) {
            connected = true;
            // The list is now B.in, B.in2, B.in. Once B.in2 is gone, two entries for B.in remain,
            // and the last removal clears both.
            out->addConnection(peers[0]);
        }
        return false;
    };
    net.log.clear();

    EXPECT_EQ(captureStdout([&] { out->removeAllConnections(); }), "");

    std::vector<Port*> asked;
    // The log also holds the AddConnection made on the way, which is left out here.
    for (const HookCall& call : net.log.calls) {
        if (call.hook == Hook::RemoveConnection)
            asked.push_back(call.other);
    }
    // Three questions for four entries, as the two for B.in are settled by one.
    EXPECT_EQ(asked, (std::vector<Port*>{peers[2].get(), peers[1].get(), peers[0].get()}));
    EXPECT_FALSE(out->isConnected());
    for (const AddRefWrapper<Port>& peer : peers)
        EXPECT_FALSE(peer->isConnected());
}

TEST(PortConnection, RemoveAllFromAnInputWithADuplicatedSource)
{
    SampleNetwork net;
    const AddRefWrapper<Port> out = net.port("A.out");
    const AddRefWrapper<Port> in = net.port("B.in");
    in->addConnection(out);
    // The same source stands twice in the input's list, and the input twice in the output's; the
    // call has to clear both lists without searching in vain.
    in->addConnection(out);

    EXPECT_EQ(captureStdout([&] { in->removeAllConnections(); }), "");
    EXPECT_FALSE(in->isConnected());
    EXPECT_FALSE(out->isConnected());
}

TEST(PortConnection, ParentNodeDeletedEndsEveryConnectionButOneWithItself)
{
    SampleNetwork net;
    const AddRefWrapper<Port> out = net.port("A.out");
    const AddRefWrapper<Port> in = net.port("B.in");
    const AddRefWrapper<Port> in2 = net.port("B.in2");
    out->addConnection(in);
    out->addConnection(in2);
    // Adds two entries for out itself, so its list reads in, in2, out, out.
    out->addConnection(out);
    net.log.clear();

    out->onParentNodeDeleted();

    // The owner is not asked, so this path cannot be refused, unlike removeAllConnections.
    EXPECT_TRUE(net.log.calls.empty());
    EXPECT_EQ(peersOf(out), (std::vector<Port*>{out.get(), out.get()}));
    EXPECT_FALSE(in->isConnected());
    EXPECT_FALSE(in2->isConnected());
}

TEST(PortOwner, ChangesAskTheOwnerAndRefusalsKeepTheOldValue)
{
    SampleNetwork net;
    const AddRefWrapper<Port> port = net.port("B.in");
    const AddRefWrapper<PortDataType> oldType = PortDataType::createNew("float");
    const AddRefWrapper<PortDataType> newType = PortDataType::createNew("int");
    // Sets the starting values while B still agrees, then clears the log so that it holds the two
    // rounds below and nothing else.
    port->setDataType(oldType);
    port->setPortDefaultValue("1");
    net.log.clear();

    net.b->answers.refused = {Hook::SetDataType, Hook::SetName, Hook::SetDefaultValue};
    EXPECT_FALSE(port->setDataType(newType));
    port->setName("renamed");
    port->setPortDefaultValue("2");
    // The name and the default value are judged by reading them back, since the calls above do not
    // check a result for them.
    EXPECT_EQ(port->getDataType(), oldType);
    EXPECT_STREQ(port->getName(), "in");
    EXPECT_STREQ(port->getPortDefaultValue(), "1");

    net.b->answers.refused.clear();
    EXPECT_TRUE(port->setDataType(newType));
    port->setName("renamed");
    port->setPortDefaultValue("2");
    EXPECT_EQ(port->getDataType(), newType);
    EXPECT_STREQ(port->getName(), "renamed");
    EXPECT_STREQ(port->getPortDefaultValue(), "2");

    // One round is three setters and the read of the default value, which asks the owner too.
    // Reading the type or the name leaves no entry.
    const std::vector<Hook> round = {Hook::SetDataType, Hook::SetName, Hook::SetDefaultValue, Hook::GetDefaultValue};
    std::vector<Hook> expected = round;
    // Refused and accepted rounds must log the same calls, eight in all.
    expected.insert(expected.end(), round.begin(), round.end());
    ASSERT_EQ(net.log.hooks(), expected);
    for (const HookCall& call : net.log.calls) {
        EXPECT_EQ(call.owner, asOwner(net.b.get()));
        EXPECT_EQ(call.port, port.get());
    }
    // Entries 0 to 3 belong to the refused round, so 4, 5 and 6 are the accepted setters, each
    // carrying the proposed new value.
    EXPECT_EQ(net.log.calls[4].type, newType.get());
    EXPECT_EQ(net.log.calls[5].text, "renamed");
    EXPECT_EQ(net.log.calls[6].text, "2");
}

TEST(PortOwner, WhenTheOwnerIsAskedOrNot)
{
    SampleNetwork net;
    const AddRefWrapper<Port> port = net.port("Sub:in");
    const AddRefWrapper<PortDataType> type = PortDataType::createNew("float");
    port->setDataType(type);
    net.log.clear();

    port->setName("in"); // unchanged: nobody is asked
    port->setName(nullptr);
    EXPECT_TRUE(net.log.calls.empty());
    EXPECT_TRUE(port->setDataType(type)); // the type already held is still put to the owner
    EXPECT_EQ(net.log.hooks(), std::vector<Hook>{Hook::SetDataType});
    // For an inner port the compound is asked, not the node Sub that owns it.
    EXPECT_EQ(net.log.calls[0].owner, asOwner(net.subCompound.get()));

    // The result is the previous state, not success: false on the first call, true on the second.
    EXPECT_FALSE(port->hidePort(true));
    EXPECT_TRUE(port->hidePort(true));
    EXPECT_TRUE(port->isPortHidden());
    // Still the single SetDataType call, so hiding a port is not put to the owner.
    EXPECT_EQ(net.log.calls.size(), 1u);
}

TEST(PortOwner, OwnerCanOverrideTheStoredDefaultValue)
{
    SampleNetwork net;
    const AddRefWrapper<Port> port = net.port("A.out");
    // With nothing stored and no answer from the owner, the value is an empty string and not null.
    EXPECT_STREQ(port->getPortDefaultValue(), "");
    port->setPortDefaultValue("stored");
    EXPECT_STREQ(port->getPortDefaultValue(), "stored");
    net.a->answers.defaultValue = "from owner";
    // The owner's answer takes precedence over the value stored in the port.
    EXPECT_STREQ(port->getPortDefaultValue(), "from owner");
    // Each of the three reads asks the owner anew, so a changed answer takes effect at once.
    EXPECT_EQ(net.log.count(Hook::GetDefaultValue), 3);
}

TEST(PortOwner, ParentQueriesForNodePortsInnerPortsAndFreePorts)
{
    SampleNetwork net;
    const AddRefWrapper<Port> nodePort = net.port("Sub.in");
    EXPECT_EQ(nodePort->getParentNode(), net.sub.get());
    // Null although Sub itself sits in the root's compound: the query is about the compound that
    // owns the port, not the one around its node.
    EXPECT_TRUE(nodePort->getParentCompound().isNull());
    EXPECT_FALSE(nodePort->isCompoundInternalPort());

    const AddRefWrapper<Port> innerPort = net.port("Sub:in");
    // An inner port belongs to a compound and reports that compound's owner node as its parent
    // node, so the parent node alone does not tell the two kinds of port apart.
    EXPECT_EQ(innerPort->getParentNode(), net.sub.get());
    EXPECT_EQ(innerPort->getParentCompound(), net.subCompound.get());
    EXPECT_TRUE(innerPort->isCompoundInternalPort());

    // Without an owner the queries return null or stored values, and the path is just the port's
    // own name.
    const AddRefWrapper<Port> freePort = Port::createNew("free", kPortOutput);
    EXPECT_TRUE(freePort->getParentNode().isNull());
    EXPECT_TRUE(freePort->getParentCompound().isNull());
    EXPECT_FALSE(freePort->isCompoundInternalPort());
    EXPECT_STREQ(freePort->getFullPathName().getName(), "free");
    EXPECT_STREQ(freePort->getPortDefaultValue(), "");
    EXPECT_TRUE(freePort->getDataType().isNull());
    // A null name becomes an empty one, as it does for nodes.
    EXPECT_STREQ(Port::createNew(nullptr, kPortInput)->getName(), "");
}
