// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "model/RecordingOwners.h"

#include <quorl/Compound.h>
#include <quorl/NetworkCheck.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace Quorl;
using namespace QuorlTest;

namespace {

// Tests how a compound and its owner node stay in step. A compound port is a pair, one port in the
// owner's list and one in the compound's inner list, at the same position, with the same name and
// opposite directions. The tests create, map and delete such pairs, read the recorded hook calls
// to see who was asked in what order, and let either side refuse to show that a half-done change
// is undone. The last tests turn to the name shared with the owner, removal of nodes by name, and
// assignment.
std::vector<std::string> namesOf(const PortList& list)
{
    std::vector<std::string> names;
    for (int index = 0; index < list.size(); ++index)
        names.push_back(list[index]->getName());
    return names;
}

// The pairing every compound keeps: the owner's ports and the inner ports
// stand at the same positions with the same names.
void expectPaired(Compound& compound)
{
    // The plain reference counts for nothing, so something else must keep the owner node alive
    // while it is used.
    Node& owner = *compound.getAsNode();
    EXPECT_EQ(namesOf(owner.inputs()), namesOf(compound.innerInputs()));
    EXPECT_EQ(namesOf(owner.outputs()), namesOf(compound.innerOutputs()));
}

// Every entry of the owner's two lists and the compound's two inner lists.
std::vector<std::vector<Port*>> allEntries(Compound& compound)
{
    Node& owner = *compound.getAsNode();
    // Pointers compare by identity, so a port replaced by another of the same name still shows as
    // a difference.
    return {entriesOf(owner.inputs()), entriesOf(owner.outputs()), entriesOf(compound.innerInputs()),
            entriesOf(compound.innerOutputs())};
}

} // namespace

TEST(CompoundPort, PairIsCreatedOwnerSideFirstWithTheInnerDirectionReversed)
{
    struct Case {
        PortIOType type;
        PortIOType nodeSideType;  // the owner's port
        PortIOType innerSideType; // the inner port, seen from inside
    };
    const Case cases[] = {
        {kPortInput, kPortInput, kPortOutput},
        {kPortOutput, kPortOutput, kPortInput},
        {static_cast<PortIOType>(7), kPortOutput, kPortInput}, // any other type means an output
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(static_cast<int>(row.type));
        SampleNetwork net; // Sub already has the pair in/out
        const AddRefWrapper<PortDataType> type = PortDataType::createNew("float");
        // Decided by the expected side, not by row.type: the value 7 is not kPortInput, yet its
        // pair has to land in the output lists.
        const bool input = row.nodeSideType == kPortInput;
        PortList& nodeSide = input ? net.sub->inputs() : net.sub->outputs();
        PortList& innerSide = input ? net.subCompound->innerInputs() : net.subCompound->innerOutputs();

        // The result is the position of the new pair. Sub's existing pair holds position 0, so "x"
        // gives 1 and "y" gives 2.
        EXPECT_EQ(net.subCompound->createCompoundPort(row.type, "x", type), 1);
        EXPECT_EQ(net.subCompound->createCompoundPort(row.type, "y", type), 2);

        // Two pairs with two questions each make four calls. Calls 0 and 1 belong to "x", the
        // owner node being asked before the compound.
        ASSERT_EQ(net.log.hooks(), (std::vector<Hook>(4, Hook::PortAdded)));
        EXPECT_EQ(net.log.calls[0].owner, asOwner(net.sub.get()));
        EXPECT_EQ(net.log.calls[0].list, &nodeSide);
        EXPECT_EQ(net.log.calls[1].owner, asOwner(net.subCompound.get()));
        EXPECT_EQ(net.log.calls[1].list, &innerSide);
        expectPaired(*net.subCompound);

        const AddRefWrapper<Port> nodePort = nodeSide[1];
        const AddRefWrapper<Port> innerPort = innerSide[1];
        EXPECT_STREQ(innerPort->getName(), "x");
        EXPECT_EQ(nodePort->getPortIOType(), row.nodeSideType);
        EXPECT_EQ(innerPort->getPortIOType(), row.innerSideType);
        EXPECT_FALSE(nodePort->isCompoundInternalPort());
        EXPECT_TRUE(innerPort->isCompoundInternalPort());
        EXPECT_EQ(nodePort->getDataType(), type);
        EXPECT_EQ(innerPort->getDataType(), type);
    }
}

TEST(CompoundPort, ReversePortMapsByPositionBothWays)
{
    SampleNetwork net;
    net.subCompound->createCompoundPort(kPortInput, "in2", AddRefWrapper<PortDataType>());
    // Same name on purpose: the mapping goes by position only.
    net.subCompound->createCompoundPort(kPortOutput, "out", AddRefWrapper<PortDataType>());
    Compound& compound = *net.subCompound;
    struct Case {
        AddRefWrapper<Port> nodePort;
        AddRefWrapper<Port> innerPort;
    };
    // The last row holds the second of two outputs named "out"; a lookup by name would stop at
    // position 0 and return the wrong port.
    const Case cases[] = {
        {net.sub->inputs()[0], compound.innerInputs()[0]},
        {net.sub->inputs()[1], compound.innerInputs()[1]},
        {net.sub->outputs()[1], compound.innerOutputs()[1]},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.nodePort->getName());
        EXPECT_EQ(compound.getReversePort(row.nodePort), row.innerPort);
        EXPECT_EQ(compound.getReversePort(row.innerPort), row.nodePort);
    }

    // An owner port without inner counterpart, and ports of neither side.
    const AddRefWrapper<Port> unpaired = net.sub->inputs().addPort("extra", AddRefWrapper<PortDataType>());
    // The extra port went straight into the owner's list at position 2, while the inner list ends
    // at position 1, so nothing stands opposite it.
    EXPECT_TRUE(compound.getReversePort(unpaired).isNull());
    EXPECT_TRUE(compound.getReversePort(net.port("A.out")).isNull());
    EXPECT_TRUE(compound.getReversePort(net.port("Inner.i")).isNull());
    EXPECT_TRUE(compound.getReversePort(AddRefWrapper<Port>()).isNull());
}

TEST(CompoundPort, DeleteRemovesTheCounterpartAtTheSamePositionInnerSideFirst)
{
    SampleNetwork net;
    Compound& compound = *net.subCompound;
    // Two more pairs share one name, so only the position tells which owner port belongs to the
    // inner port at index 2.
    compound.createCompoundPort(kPortInput, "x", AddRefWrapper<PortDataType>());
    compound.createCompoundPort(kPortInput, "x", AddRefWrapper<PortDataType>());
    const AddRefWrapper<Port> firstX = net.sub->inputs()[1];
    const AddRefWrapper<Port> secondX = net.sub->inputs()[2];
    net.log.clear();

    // Returns the position the pair had. The owner's list must keep firstX and lose secondX.
    EXPECT_EQ(compound.deleteCompoundPort(compound.innerInputs()[2]), 2);

    EXPECT_EQ(entriesOf(net.sub->inputs()), (std::vector<Port*>{net.port("Sub.in").get(), firstX.get()}));
    expectPaired(compound);
    ASSERT_EQ(net.log.hooks(), (std::vector<Hook>{Hook::PortRemoved, Hook::PortRemoved}));
    EXPECT_EQ(net.log.calls[0].owner, asOwner(net.subCompound.get()));
    EXPECT_EQ(net.log.calls[1].owner, asOwner(net.sub.get()));
    EXPECT_EQ(net.log.calls[1].port, secondX.get());

    // The call is given no direction, so the port itself has to lead to the output lists.
    EXPECT_EQ(compound.deleteCompoundPort(compound.innerOutputs()[0]), 0);
    EXPECT_EQ(net.sub->outputs().size(), 0);
    EXPECT_EQ(compound.innerOutputs().size(), 0);
}

TEST(CompoundPort, DeleteOfAPortThatIsNoInnerPortGivesMinusOneAndAsksNobody)
{
    SampleNetwork net;
    // Gives the root compound an inner port with the same name as Sub's, so a match by name alone
    // would be caught below.
    net.rootCompound->createCompoundPort(kPortInput, "in", AddRefWrapper<PortDataType>());
    net.log.clear();
    const auto before = allEntries(*net.subCompound);
    const AddRefWrapper<Port> notInner[] = {
        net.port("Sub.in"),                 // the owner's own port
        net.port("Inner.i"),                // a port of an inner node
        net.rootCompound->innerInputs()[0], // another compound's inner port
        AddRefWrapper<Port>(),
    };
    for (const AddRefWrapper<Port>& port : notInner)
        EXPECT_EQ(net.subCompound->deleteCompoundPort(port), -1);
    EXPECT_EQ(allEntries(*net.subCompound), before);
    EXPECT_TRUE(net.log.calls.empty());
}

TEST(CompoundPort, RefusedHalfLeavesBothSidesAsTheyWere)
{
    struct Case {
        const char* what;
        bool create; // else delete Sub's inner input "in", which stands before "x"
        std::set<Hook> nodeRefuses;
        std::set<Hook> compoundRefuses;
        std::vector<Hook> asked; // putting back a half asks nobody
    };
    // The last column shows the order of asking: creation asks the owner node first, deletion the
    // compound first. A refusal by the first one asked therefore leaves one call, a refusal by the
    // second leaves two. In the last row the compound would also refuse an addition or a move, so
    // the inner port can only return if it is put back without asking.
    const Case cases[] = {
        {"owner refuses the new port", true, {Hook::PortAdded}, {}, {Hook::PortAdded}},
        {"compound refuses the new inner port", true, {}, {Hook::PortAdded}, {Hook::PortAdded, Hook::PortAdded}},
        {"compound refuses the removal", false, {}, {Hook::PortRemoved}, {Hook::PortRemoved}},
        {"owner refuses the removal", false, {Hook::PortRemoved}, {}, {Hook::PortRemoved, Hook::PortRemoved}},
        {"owner refuses the removal, compound every addition or move",
         false,
         {Hook::PortRemoved},
         {Hook::PortAdded, Hook::PortMove},
         {Hook::PortRemoved, Hook::PortRemoved}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        SampleNetwork net;
        Compound& compound = *net.subCompound;
        // With "x" behind "in", a port put back at the end instead of at its old position would
        // change the order and fail the comparison with before.
        compound.createCompoundPort(kPortInput, "x", AddRefWrapper<PortDataType>());
        const AddRefWrapper<Port> inner = compound.innerInputs()[0];
        // Taken while the test holds its own reference. A different count after the refusal would
        // mean that undoing the change leaked a reference or dropped one too many.
        const int innerCount = inner->getRefCount();
        const auto before = allEntries(compound);
        net.log.clear();
        net.sub->answers.refused = row.nodeRefuses;
        net.subCompound->answers.refused = row.compoundRefuses;

        const int result = row.create ? compound.createCompoundPort(kPortInput, "new", AddRefWrapper<PortDataType>())
                                      : compound.deleteCompoundPort(inner);

        EXPECT_EQ(result, -1);
        EXPECT_EQ(allEntries(compound), before);
        EXPECT_EQ(inner->getRefCount(), innerCount);
        EXPECT_EQ(net.log.hooks(), row.asked);
    }
}

TEST(CompoundPort, RefusedDeletionKeepsEveryConnectionInPlace)
{
    struct Case {
        const char* what;
        bool ownerRefuses; // else the compound refuses
        // Counted from 1, over the PortRemoved questions only.
        int refusedAsk;    // which of the refusing list's questions is refused
        bool doubledInner; // the inner port is listed twice
        bool doubledNode;  // the owner's port is listed twice
    };
    // A port listed twice is asked about once per entry. With refusedAsk 2 the first entry has
    // already been granted when the second is refused, so the granted one has to come back too.
    const Case cases[] = {
        {"compound refuses", false, 1, false, false},
        {"owner refuses", true, 1, false, false},
        {"compound refuses the second of a doubled inner entry", false, 2, true, false},
        {"owner refuses with the inner port listed twice", true, 1, true, false},
        {"owner refuses the second of a doubled entry", true, 2, false, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        SampleNetwork net;
        Compound& compound = *net.subCompound;
        compound.createCompoundPort(kPortInput, "x", AddRefWrapper<PortDataType>());
        // The colon names the inner port of the pair, the dot the owner's port.
        const AddRefWrapper<Port> inner = net.port("Sub:in");
        const AddRefWrapper<Port> nodePort = net.port("Sub.in");
        if (row.doubledInner) {
            ASSERT_TRUE(compound.innerInputs().add(inner));
        }
        if (row.doubledNode) {
            ASSERT_TRUE(net.sub->inputs().add(nodePort));
        }
        // Both halves connected, the pair's entries standing between others in
        // their peers' lists, and one connection doubled.
        const AddRefWrapper<Port> out = net.port("A.out");
        // A.out is connected to B.in, Sub.in, B.in2 and Sub.in in that order. Undoing the deletion
        // has to restore both Sub.in entries at their places between the others, not just their
        // number.
        ASSERT_TRUE(out->addConnection(net.port("B.in")));
        ASSERT_TRUE(out->addConnection(nodePort));
        ASSERT_TRUE(out->addConnection(net.port("B.in2")));
        ASSERT_TRUE(out->addConnection(nodePort));
        ASSERT_TRUE(net.port("A.out2")->addConnection(nodePort));
        ASSERT_TRUE(inner->addConnection(net.port("Inner.i")));
        ASSERT_TRUE(net.port("Inner.o")->addConnection(net.port("Inner.i")));
        // Holds both ends of each connection, because a restore that mended the pair's own lists
        // but not those of its peers would otherwise go unseen.
        const std::vector<AddRefWrapper<Port>> ports = {inner,
                                                        nodePort,
                                                        out,
                                                        net.port("A.out2"),
                                                        net.port("B.in"),
                                                        net.port("B.in2"),
                                                        net.port("Inner.i"),
                                                        net.port("Inner.o")};
        const auto connections = [&ports] {
            std::vector<std::vector<Port*>> lists;
            // A port without connections is recorded as an empty list, and connectedTo is not
            // called on it.
            for (const AddRefWrapper<Port>& port : ports)
                lists.push_back(port->isConnected() ? entriesOf(port->connectedTo()) : std::vector<Port*>());
            return lists;
        };
        const auto entriesBefore = allEntries(compound);
        const auto connectionsBefore = connections();
        const int innerCount = inner->getRefCount();
        const int nodeCount = nodePort->getRefCount();
        int asked = 0;
        (row.ownerRefuses ? net.sub->answers : net.subCompound->answers).refuseWhen = [&](const HookCall& call) {
            // The && stops at the first false operand, so other hooks don't advance the counter.
            return call.hook == Hook::PortRemoved && ++asked == row.refusedAsk;
        };
        // Drops the calls made while connecting, so the count of connection hooks below covers the
        // deletion alone.
        net.log.clear();

        EXPECT_EQ(compound.deleteCompoundPort(inner), -1);

        // Asking must stop at the refusal: one more question would push the counter past
        // refusedAsk.
        EXPECT_EQ(asked, row.refusedAsk);
        EXPECT_EQ(allEntries(compound), entriesBefore);
        EXPECT_EQ(connections(), connectionsBefore);
        EXPECT_EQ(inner->getRefCount(), innerCount);
        EXPECT_EQ(nodePort->getRefCount(), nodeCount);
        // Whatever happens to the connections on the way, their owners are not asked about it.
        EXPECT_EQ(net.log.count(Hook::AddConnection) + net.log.count(Hook::RemoveConnection), 0);
        // A doubled entry breaks the pairing by itself, so only the others can pass the check.
        if (!row.doubledInner && !row.doubledNode) {
            const StatusStr status = checkNetwork(*net.root);
            EXPECT_FALSE(!status) << status.getErrorString();
        }
    }
}

TEST(CompoundPort, DeletedPairIsTakenOutOfItsPeersLists)
{
    SampleNetwork net;
    // These wrappers keep the two peers alive, so their lists can be inspected after the pair is
    // gone.
    const AddRefWrapper<Port> source = net.port("A.out");
    const AddRefWrapper<Port> sink = net.port("Inner.i");
    ASSERT_TRUE(source->addConnection(net.port("Sub.in")));
    ASSERT_TRUE(net.port("Sub:in")->addConnection(sink));
    net.log.clear();

    // The pair is reached through a temporary and no wrapper for it is kept: a held reference
    // would keep the port alive and could hide a stale entry in a peer's list.
    EXPECT_EQ(net.subCompound->deleteCompoundPort(net.port("Sub:in")), 0);

    // Both ports of the pair are gone now; their peers must not list them.
    EXPECT_EQ(net.log.count(Hook::RemoveConnection), 0);
    EXPECT_FALSE(source->isConnected());
    EXPECT_FALSE(sink->isConnected());
    // Goes through the peers' lists once more, where a leftover entry would lead to a port that no
    // longer exists.
    source->removeAllConnections();
    sink->removeAllConnections();
}

TEST(Compound, NameAndPathAreTheOwnerNodes)
{
    const AddRefWrapper<Node> owner = Node::createNew(nullptr, "Owner");
    const AddRefWrapper<Compound> unnamed = Compound::createNew(owner, nullptr);
    // A null name leaves the owner's name as it was, whereas "Group" below renames the owner node.
    EXPECT_STREQ(unnamed->getName(), "Owner");

    const AddRefWrapper<Compound> compound = Compound::createNew(owner, "Group");
    EXPECT_EQ(owner->getAsCompound(), compound); // the new compound replaces the old one
    // Only the test's own wrapper is left, so the owner let go of the compound it replaced.
    EXPECT_EQ(unnamed->getRefCount(), 1);
    EXPECT_STREQ(owner->getName(), "Group");
    owner->setName("ByNode");
    EXPECT_STREQ(compound->getName(), "ByNode");
    compound->setName("ByCompound");
    EXPECT_STREQ(owner->getName(), "ByCompound");

    // appendString works on the compound's own hidden name, which nothing shows.
    compound->appendString("-tail");
    EXPECT_STREQ(owner->getName(), "ByCompound");
    EXPECT_STREQ(compound->getName(), "ByCompound");

    EXPECT_STREQ(compound->onGetParentFullPathName().getName(), "ByCompound");
    EXPECT_STREQ(compound->getSpecializedCompoundTypeName(), "Compound");
    EXPECT_EQ(compound->getAsNode(), owner);
}

TEST(Compound, RemoveNodeByName)
{
    SampleNetwork net;
    // An unknown name and a null one both give a null result before any owner is asked.
    EXPECT_TRUE(net.rootCompound->removeNode("Missing").isNull());
    EXPECT_TRUE(net.rootCompound->removeNode(nullptr).isNull());
    EXPECT_TRUE(net.log.calls.empty());

    // The removed node comes back to the caller, and a single NodeRemove question is asked.
    EXPECT_EQ(net.rootCompound->removeNode("B"), net.b);
    EXPECT_TRUE(net.rootCompound->nodes()["B"].isNull());
    EXPECT_EQ(net.log.hooks(), std::vector<Hook>{Hook::NodeRemove});
}

TEST(Compound, AssignmentRenamesTheOwnerAndSharesTheSourcesLists)
{
    SampleNetwork net;
    const AddRefWrapper<Node> fresh = Node::createNew(nullptr, "Fresh");
    const AddRefWrapper<Compound> target = Compound::createNew(fresh, nullptr);

    *target = *net.subCompound;

    // The rename reaches the node that target belonged to before the assignment. Afterwards target
    // reports net.sub as its node, so fresh carries the name "Sub" without being that node.
    EXPECT_STREQ(fresh->getName(), "Sub");
    EXPECT_EQ(target->getAsNode(), net.sub);
    // Equal addresses mean shared lists: a node added through target would also appear in Sub's
    // compound. The lists still name that compound as their parent.
    EXPECT_EQ(&target->nodes(), &net.subCompound->nodes());
    EXPECT_EQ(&target->innerInputs(), &net.subCompound->innerInputs());
    EXPECT_EQ(target->innerInputs().getParent(), asOwner(net.subCompound.get()));
    // The reference count is not taken over from the source: the two references are the test's
    // wrapper and the one fresh holds on its compound.
    EXPECT_EQ(target->getRefCount(), 2);
}
