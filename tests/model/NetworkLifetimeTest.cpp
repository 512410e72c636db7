// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "model/RecordingOwners.h"

#include <quorl/Compound.h>
#include <quorl/HostEditor.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>

#include <gtest/gtest.h>

#include <memory>

using namespace Quorl;
using namespace QuorlTest;

namespace {

class CountingEditor : public HostEditor {
public:
    int calls = 0;
    void quorl_onNodeChange(ENodeChangeType, const AddRefWrapper<Compound>&, const AddRefWrapper<Node>&) override
    {
        ++calls;
    }
};

AddRefWrapper<Port> input(const AddRefWrapper<RecordingNode>& node, const char* name)
{
    return node->inputs()[name];
}

AddRefWrapper<Port> output(const AddRefWrapper<RecordingNode>& node, const char* name)
{
    return node->outputs()[name];
}

} // namespace

// Root's compound holds Src, Dst and the compound node Group; Group holds Side
// and the compound node Deep; Deep holds Leaf. Src feeds Leaf through both
// compounds' inner inputs and Leaf feeds Dst back out through their inner
// outputs. Taking Group out and dropping every handle must free every owner,
// with no access to a freed port or editor on the way (run it under the
// sanitizers to see the latter).
TEST(NetworkLifetime, NestedNetworkIsFreedPieceByPieceAndAsAWhole)
{
    HookLog log;
    auto keptEditor = std::make_unique<CountingEditor>();
    {
        auto droppedEditor = std::make_unique<CountingEditor>();
        const AddRefWrapper<RecordingNode> root = makeNode(log, "Root");
        const AddRefWrapper<RecordingCompound> top = makeCompound(log, root);
        const AddRefWrapper<RecordingNode> src = makeNode(log, "Src", {}, {"out"}, top.get());
        const AddRefWrapper<RecordingNode> dst = makeNode(log, "Dst", {"in", "in2"}, {}, top.get());
        AddRefWrapper<RecordingNode> group = makeNode(log, "Group", {}, {}, top.get());
        {
            const AddRefWrapper<RecordingCompound> groupCompound = makeCompound(log, group);
            groupCompound->createCompoundPort(kPortInput, "in", AddRefWrapper<PortDataType>());
            groupCompound->createCompoundPort(kPortOutput, "out", AddRefWrapper<PortDataType>());
            const AddRefWrapper<RecordingNode> side = makeNode(log, "Side", {"s"}, {}, groupCompound.get());
            const AddRefWrapper<RecordingNode> deep = makeNode(log, "Deep", {}, {}, groupCompound.get());
            const AddRefWrapper<RecordingCompound> deepCompound = makeCompound(log, deep);
            deepCompound->createCompoundPort(kPortInput, "in", AddRefWrapper<PortDataType>());
            deepCompound->createCompoundPort(kPortOutput, "out", AddRefWrapper<PortDataType>());
            const AddRefWrapper<RecordingNode> leaf = makeNode(log, "Leaf", {"i"}, {"o"}, deepCompound.get());

            ASSERT_TRUE(output(src, "out")->addConnection(input(group, "in")));
            ASSERT_TRUE(output(src, "out")->addConnection(input(dst, "in2")));
            ASSERT_TRUE(groupCompound->innerInputs()[0]->addConnection(input(deep, "in")));
            ASSERT_TRUE(groupCompound->innerInputs()[0]->addConnection(input(side, "s")));
            ASSERT_TRUE(deepCompound->innerInputs()[0]->addConnection(input(leaf, "i")));
            ASSERT_TRUE(output(leaf, "o")->addConnection(deepCompound->innerOutputs()[0]));
            ASSERT_TRUE(output(deep, "out")->addConnection(groupCompound->innerOutputs()[0]));
            ASSERT_TRUE(output(group, "out")->addConnection(input(dst, "in")));
            EXPECT_STREQ(input(leaf, "i")->getFullPathName().getName(), "Root.Group.Deep.Leaf.i");

            for (Node* node : {static_cast<Node*>(root.get()), static_cast<Node*>(group.get()),
                               static_cast<Node*>(deep.get()), static_cast<Node*>(leaf.get())}) {
                node->registerEditor(keptEditor.get());
                node->registerEditor(droppedEditor.get());
            }
        }
        EXPECT_EQ(log.liveOwners, 10);

        // Group leaves the network: its outer ports leave Src's and Dst's lists.
        EXPECT_EQ(top->removeNode("Group"), group);
        EXPECT_EQ(output(src, "out")->connectedTo().size(), 1);
        EXPECT_FALSE(input(dst, "in")->isConnected());
        EXPECT_EQ(group->getRefCount(), 1); // only our handle: connections hold none
        group = AddRefWrapper<RecordingNode>();
        EXPECT_EQ(log.liveOwners, 4); // Root, its compound, Src and Dst
        EXPECT_EQ(output(src, "out")->connectedTo()[0], input(dst, "in2"));

        // One editor goes before the root node, the other after it.
        droppedEditor.reset();
        root->notifyNodeChange(kNodeChanged, top, root);
        EXPECT_EQ(keptEditor->calls, 1);
    }
    EXPECT_EQ(log.liveOwners, 0);
    // The kept editor outlived every node it was registered with.
    keptEditor.reset();
}

// A host may keep handles to pieces of a network it lets go of. Those pieces
// must not point at the owners that went: each forgets its owner, so its name,
// path and parent queries stay safe, and a compound without owner node refuses
// port pairs.
TEST(NetworkLifetime, PiecesKeptPastTheirOwnersForgetThem)
{
    AddRefWrapper<Compound> compound;
    AddRefWrapper<Port> ownerInput;
    AddRefWrapper<Port> innerInput;
    AddRefWrapper<Node> inner;
    {
        const AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
        compound = Compound::createNew(root, nullptr);
        ASSERT_EQ(compound->createCompoundPort(kPortInput, "in", AddRefWrapper<PortDataType>()), 0);
        inner = Node::createNew(nullptr, "Inner");
        ASSERT_TRUE(compound->nodes().add(inner));
        inner->inputs().addPort("i", AddRefWrapper<PortDataType>());
        ownerInput = root->inputs()["in"];
        innerInput = compound->innerInputs()["in"];
    }

    // The owner node is gone; its compound and its port live on.
    EXPECT_TRUE(compound->getAsNode().isNull());
    EXPECT_STREQ(compound->getName(), "");
    EXPECT_EQ(compound->createCompoundPort(kPortOutput, "out", AddRefWrapper<PortDataType>()), -1);
    EXPECT_EQ(ownerInput->getParent(), nullptr);
    EXPECT_TRUE(ownerInput->getParentNode().isNull());
    EXPECT_STREQ(ownerInput->getFullPathName().getName(), "in");

    // The compound goes too; its inner node and inner port live on.
    compound = AddRefWrapper<Compound>();
    EXPECT_TRUE(inner->getParentCompound().isNull());
    EXPECT_STREQ(inner->inputs()["i"]->getFullPathName().getName(), "Inner.i");
    EXPECT_EQ(innerInput->getParent(), nullptr);
    EXPECT_FALSE(innerInput->isCompoundInternalPort());

    // The freed node can join another network.
    const AddRefWrapper<Node> other = Node::createNew(nullptr, "Other");
    const AddRefWrapper<Compound> otherCompound = Compound::createNew(other, nullptr);
    EXPECT_TRUE(otherCompound->nodes().add(inner));
    EXPECT_STREQ(inner->getFullPathName().getName(), "Other.Inner");
}
