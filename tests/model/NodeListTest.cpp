// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "model/RecordingOwners.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>

#include <gtest/gtest.h>

#include <vector>

using namespace Quorl;
using namespace QuorlTest;

// Add and remove both fail when the list has no compound to ask, and the node's own parent is left
// as it was.
TEST(NodeList, ListWithoutParentCompoundAcceptsAndRemovesNothing)
{
    SampleNetwork net;
    const AddRefWrapper<NodeList> loose = NodeList::createNew();
    EXPECT_FALSE(loose->add(net.a));
    EXPECT_FALSE(loose->remove(net.a));
    EXPECT_EQ(loose->size(), 0);
    EXPECT_EQ(net.a->getParentCompound(), net.rootCompound);

    // A copy of a compound's list holds the same nodes but belongs to no compound.
    const int before = net.a->getRefCount();
    // The copy takes one more handle on each node but not the parent compound, so it refuses
    // changes just as the loose list does.
    const AddRefWrapper<NodeList> copy(new NodeList(net.rootCompound->nodes()));
    EXPECT_EQ(copy->size(), 3);
    EXPECT_EQ((*copy)[0], net.a);
    EXPECT_EQ(net.a->getRefCount(), before + 1);
    EXPECT_TRUE(copy->getParentCompound().isNull());
    EXPECT_FALSE(copy->remove(net.a));
    EXPECT_FALSE(copy->add(net.inner));

    *copy = net.subCompound->nodes();
    // Assignment replaces the three entries with the single one from Sub's compound and gives up
    // the handle on A, which brings its count back to the earlier value.
    EXPECT_EQ(copy->size(), 1);
    EXPECT_EQ(net.a->getRefCount(), before);
    EXPECT_TRUE(copy->getParentCompound().isNull());
    EXPECT_TRUE(net.log.calls.empty());
}

// The hook sees the node's parent already pointing at the asking compound. If it refuses, the
// former parent is put back, be it another compound or none.
TEST(NodeList, AddAsksTheCompoundWithTheParentAlreadySetAndRestoresItOnRefusal)
{
    SampleNetwork net;
    const AddRefWrapper<RecordingNode> loose = makeNode(net.log, "Loose");
    const AddRefWrapper<Node> nodes[] = {net.a, loose}; // one from another compound, one from none
    // Matches nodes by index: the parent each one must have again after the refusal.
    const AddRefWrapper<Compound> previous[] = {net.rootCompound, AddRefWrapper<Compound>()};
    net.subCompound->answers.refused.insert(Hook::NodeAdd);

    for (int index = 0; index < 2; ++index) {
        net.log.clear();
        EXPECT_FALSE(net.subCompound->nodes().add(nodes[index]));
        // A single call is expected, so A's current compound is not consulted when another one is
        // asked to take the node.
        ASSERT_EQ(net.log.hooks(), std::vector<Hook>{Hook::NodeAdd});
        EXPECT_EQ(net.log.calls[0].owner, asOwner(net.subCompound.get()));
        EXPECT_EQ(net.log.calls[0].node, nodes[index].get());
        // This was captured inside the hook, so it shows the parent during the question, not after
        // it.
        EXPECT_EQ(net.log.calls[0].nodeParent, net.subCompound.get());
        EXPECT_EQ(nodes[index]->getParentCompound(), previous[index]);
        EXPECT_EQ(net.subCompound->nodes().size(), 1);
    }

    net.subCompound->answers.refused.clear();
    const int before = loose->getRefCount();
    EXPECT_TRUE(net.subCompound->nodes().add(loose));
    EXPECT_EQ(loose->getParentCompound(), net.subCompound);
    EXPECT_EQ(net.subCompound->nodes()[1], loose);
    // The list holds exactly one handle on an added node.
    EXPECT_EQ(loose->getRefCount(), before + 1);
    EXPECT_FALSE(net.subCompound->nodes().add(AddRefWrapper<Node>()));
}

TEST(NodeList, RemoveEndsTheNodesConnectionsAtBothEndsAndKeepsItsParentCompound)
{
    SampleNetwork net;
    const AddRefWrapper<Port> out = net.port("A.out");
    const AddRefWrapper<Port> in = net.port("B.in");
    out->addConnection(in);
    const int before = net.b->getRefCount();
    // Drops the calls logged while connecting, so that only those made by the removal are
    // compared.
    net.log.clear();

    EXPECT_TRUE(net.rootCompound->nodes().remove(net.b));

    // The connection ends without any onPortRemoveConnection call, so an owner cannot keep a node
    // in place by refusing to disconnect its ports.
    ASSERT_EQ(net.log.hooks(), std::vector<Hook>{Hook::NodeRemove});
    EXPECT_EQ(net.log.calls[0].node, net.b.get());
    EXPECT_TRUE(net.rootCompound->nodes()["B"].isNull());
    EXPECT_EQ(net.b->getRefCount(), before - 1);
    // The parent compound alone does not prove membership: a removed node still names it, and only
    // the list tells whether the node is in it.
    EXPECT_EQ(net.b->getParentCompound(), net.rootCompound);
    EXPECT_FALSE(out->isConnected());
    EXPECT_FALSE(in->isConnected());

    // Not in the list any more: nobody is asked.
    net.log.clear();
    EXPECT_FALSE(net.rootCompound->nodes().remove(net.b));
    EXPECT_FALSE(net.rootCompound->nodes().remove(AddRefWrapper<Node>()));
    EXPECT_TRUE(net.log.calls.empty());
}

TEST(NodeList, RefusedRemoveChangesNothing)
{
    SampleNetwork net;
    const AddRefWrapper<Port> out = net.port("A.out");
    out->addConnection(net.port("B.in"));
    net.rootCompound->answers.refused.insert(Hook::NodeRemove);

    // The compound is asked before anything is undone, which is why the entry and the connection
    // both survive a refusal.
    EXPECT_FALSE(net.rootCompound->nodes().remove(net.b));
    EXPECT_EQ(net.rootCompound->nodes()[1], net.b);
    EXPECT_TRUE(out->isConnected());
    // Removal by name reports a refusal as a null handle.
    EXPECT_TRUE(net.rootCompound->removeNode("B").isNull());
    EXPECT_EQ(net.rootCompound->nodes().size(), 3);
}

TEST(NodeList, DuplicatesAndLookups)
{
    SampleNetwork net;
    NodeList& nodes = net.rootCompound->nodes();
    const AddRefWrapper<RecordingNode> secondA = makeNode(net.log, "A", {}, {}, net.rootCompound.get());
    // The same node may be listed twice, and two nodes may share a name; lookup by name returns
    // the first match.
    nodes.add(net.b); // A, B, Sub, A (second), B

    EXPECT_EQ(nodes["A"], net.a);
    EXPECT_TRUE(nodes["a"].isNull());
    // The cast selects the lookup by name, since a bare null could also mean an index.
    EXPECT_TRUE(nodes[static_cast<const char*>(nullptr)].isNull());
    EXPECT_TRUE(nodes[-1].isNull());
    EXPECT_TRUE(nodes[nodes.size()].isNull());

    EXPECT_TRUE(nodes.remove(net.b)); // the first entry only
    ASSERT_EQ(nodes.size(), 4);
    EXPECT_EQ(nodes[0], net.a);
    EXPECT_EQ(nodes[1], net.sub);
    EXPECT_EQ(nodes[2], secondA);
    EXPECT_EQ(nodes[3], net.b);
    EXPECT_EQ(nodes.findNode(secondA), 2);
    EXPECT_EQ(nodes.findNode(net.inner), -1);
    EXPECT_EQ(nodes.findNode(AddRefWrapper<Node>()), -1);
    ASSERT_TRUE(nodes.remove(secondA));
    EXPECT_EQ(secondA->getParentCompound(), net.rootCompound) << "a node taken out keeps naming its compound";
    EXPECT_EQ(nodes.findNode(secondA), -1) << "but its list no longer holds it";
}

TEST(NodeList, FindNodeInALongListFindsEveryNodeWhereItStands)
{
    SampleNetwork net;
    NodeList& nodes = net.rootCompound->nodes();
    std::vector<AddRefWrapper<RecordingNode>> added;
    // The names repeat, so only the node's identity can tell the entries apart. A, B and Sub come
    // first, which puts added[k] at index 3 + k.
    for (int k = 0; k < 100; ++k)
        added.push_back(makeNode(net.log, k % 2 ? "Odd" : "Even", {}, {}, net.rootCompound.get()));
    ASSERT_TRUE(nodes.remove(added[10]));
    for (int k = 0; k < 100; ++k) {
        SCOPED_TRACE(k);
        // Entries behind the removed one move down by one: k = 9 stays at 12, k = 10 gives -1, and
        // k = 11 moves from 14 to 13.
        EXPECT_EQ(nodes.findNode(added[static_cast<std::size_t>(k)]), k == 10 ? -1 : 3 + k - (k > 10 ? 1 : 0));
    }
}

TEST(NodeList, SettingTheParentCompoundReachesEveryEntry)
{
    SampleNetwork net;
    NodeList& nodes = net.rootCompound->nodes();
    // This changes the parent of the list and of its entries without moving any node. Sub now
    // names the compound it owns as its parent, a loop that lasts until the last line puts the
    // real parent back.
    nodes.setParentCompound(net.subCompound.get());
    EXPECT_EQ(nodes.getParentCompound(), net.subCompound);
    for (int index = 0; index < nodes.size(); ++index)
        EXPECT_EQ(nodes[index]->getParentCompound(), net.subCompound);
    nodes.setParentCompound(net.rootCompound.get());
}
