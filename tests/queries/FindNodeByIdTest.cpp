// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Compound.h>
#include <quorl/EditJournal.h>
#include <quorl/NetworkQueries.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Quorl;

namespace {

// Root holds A and the compound node G, which holds B.
struct Network {
    AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
    AddRefWrapper<Compound> top = Compound::createNew(root, nullptr);
    AddRefWrapper<Node> a = Node::createNew(nullptr, "A");
    AddRefWrapper<Node> g = Node::createNew(nullptr, "G");
    AddRefWrapper<Compound> inside = Compound::createNew(g, nullptr);
    AddRefWrapper<Node> b = Node::createNew(nullptr, "B");

    Network()
    {
        top->nodes().add(a);
        top->nodes().add(g);
        inside->nodes().add(b);
    }
};

} // namespace

TEST(FindNodeById, FindsTheRootAndNodesAtAnyDepthBelowIt)
{
    Network net;
    EXPECT_EQ(findNodeById(net.root, net.root->getId()), net.root);
    EXPECT_EQ(findNodeById(net.root, net.a->getId()), net.a);
    EXPECT_EQ(findNodeById(net.root, net.b->getId()), net.b);
    // Below a given node only: G's compound holds B, not A.
    EXPECT_EQ(findNodeById(net.g, net.b->getId()), net.b);
    EXPECT_TRUE(findNodeById(net.g, net.a->getId()).isNull());

    EXPECT_TRUE(findNodeById(net.root, nullptr).isNull());
    EXPECT_TRUE(findNodeById(net.root, "not an id").isNull());
    EXPECT_TRUE(findNodeById(net.root, "0f8fad5b-d9cb-469f-a165-70867728950e").isNull());
    EXPECT_TRUE(findNodeById(AddRefWrapper<Node>(), net.a->getId()).isNull());
}

TEST(FindNodeById, FollowsEditsMadeAfterTheFirstLookup)
{
    Network net;
    ASSERT_EQ(findNodeById(net.root, net.a->getId()), net.a);

    // A node that joins is found; one that moves is found where it is now.
    AddRefWrapper<Node> c = Node::createNew(nullptr, "C");
    net.inside->nodes().add(c);
    EXPECT_EQ(findNodeById(net.root, c->getId()), c);
    ASSERT_TRUE(net.top->nodes().remove(net.a));
    EXPECT_TRUE(findNodeById(net.root, net.a->getId()).isNull());
    net.inside->nodes().add(net.a);
    EXPECT_EQ(findNodeById(net.g, net.a->getId()), net.a);

    // A new id is found, the old one no longer.
    const std::string old = net.b->getId();
    ASSERT_TRUE(net.b->setId("0f8fad5b-d9cb-469f-a165-70867728950e"));
    EXPECT_TRUE(findNodeById(net.root, old.c_str()).isNull());
    EXPECT_EQ(findNodeById(net.root, "0f8fad5b-d9cb-469f-a165-70867728950e"), net.b);

    // A destroyed node leaves the index; a node that takes its id is found.
    const std::string gone = c->getId();
    net.inside->nodes().remove(c);
    c = AddRefWrapper<Node>();
    EXPECT_TRUE(findNodeById(net.root, gone.c_str()).isNull());
    const AddRefWrapper<Node> heir = Node::createNew(nullptr, "Heir");
    ASSERT_TRUE(heir->setId(gone.c_str()));
    net.top->nodes().add(heir);
    EXPECT_EQ(findNodeById(net.root, gone.c_str()), heir);
}

TEST(FindNodeById, ANetworkThatJoinsAnotherIsSearchedAsPartOfIt)
{
    Network first;
    Network second;
    ASSERT_EQ(findNodeById(second.root, second.b->getId()), second.b);
    first.top->nodes().add(second.root);
    EXPECT_EQ(findNodeById(first.root, second.b->getId()), second.b);
    EXPECT_EQ(findNodeById(second.root, second.b->getId()), second.b);
    EXPECT_TRUE(findNodeById(second.root, first.a->getId()).isNull());
}

// An undo that puts nodes back into the network is a join like any other: the
// first lookup after it finds them, though the index was read without them.
struct PutBackCase {
    const char* name;
    std::function<void(Network&)> edit;
};

TEST(FindNodeById, FindsTheNodesThatAnUndoPutsBack)
{
    const PutBackCase cases[] = {
        {"a removed node", [](Network& net) { ASSERT_TRUE(net.top->nodes().remove(net.a)); }},
        {"a compound given up", [](Network& net) { Compound::createNew(net.g, nullptr); }},
        {"a node list assigned", [](Network& net) { net.top->nodes() = *NodeList::createNew(); }},
    };
    for (const PutBackCase& each : cases) {
        SCOPED_TRACE(each.name);
        Network net;
        EditJournal journal(net.root);
        each.edit(net);
        const AddRefWrapper<Node> gone = findNodeById(net.root, net.a->getId()) ? net.b : net.a;
        ASSERT_TRUE(findNodeById(net.root, gone->getId()).isNull());
        ASSERT_TRUE(journal.undo());
        EXPECT_EQ(findNodeById(net.root, gone->getId()), gone);
        ASSERT_TRUE(journal.redo());
        ASSERT_TRUE(journal.undo());
        EXPECT_EQ(findNodeById(net.root, gone->getId()), gone);
    }
}
