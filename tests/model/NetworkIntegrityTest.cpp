// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Pieces that leave a network, or outlive their owner, must leave nothing
// behind that points at freed memory; deep networks must need no deep stack.

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/Diagnostics.h>
#include <quorl/NetworkCheck.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include "support/SmallStack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quorl;

namespace {

// Takes small networks apart by removing nodes, replacing compounds and dropping the last
// reference to an owner, then looks at what the surviving pieces still point to. The tests keep
// wrappers to single ports or nodes on purpose, so that these outlive their surroundings and can
// be asked for their parent, path and connections. Where a network remains, expectSound runs
// checkNetwork over it from the root and reports the first broken rule without ending the test.
// The last test repeats building, lookup, check, printing and destruction on a very deep chain.
void expectSound(Node& root)
{
    const StatusStr status = checkNetwork(root);
    EXPECT_FALSE(!status) << status.getErrorString();
}

// Root holds S and the compound node G, inside which stands A.
struct Nested {
    AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
    AddRefWrapper<Compound> top = Compound::createNew(root, nullptr);
    AddRefWrapper<Node> s = Node::createNew(nullptr, "S");
    AddRefWrapper<Port> out = s->outputs().addPort("out", AddRefWrapper<PortDataType>());

    // G, its compound and A are held by the network alone once the constructor returns, so tests
    // fetch them again by name. Nothing is connected yet; each test makes the connections it
    // needs.
    Nested()
    {
        top->nodes().add(s);
        const AddRefWrapper<Node> g = Node::createNew(nullptr, "G");
        top->nodes().add(g);
        const AddRefWrapper<Compound> inside = Compound::createNew(g, nullptr);
        inside->createCompoundPort(kPortInput, "in", AddRefWrapper<PortDataType>());
        const AddRefWrapper<Node> a = Node::createNew(nullptr, "A");
        a->inputs().addPort("in", AddRefWrapper<PortDataType>());
        inside->nodes().add(a);
    }
};

// A container for path lookups.
class Document : public Container {
public:
    // Wraps a root that was built without a container and shares ownership of it for as long as
    // the lookup object lives.
    explicit Document(const AddRefWrapper<Node>& root) : m_root(root) {}
    AddRefWrapper<Node> getRootNode() override { return m_root; }
    void rebuildCompounds() override {}
    Runtime* getRuntime() override { return nullptr; }

private:
    AddRefWrapper<Node> m_root;
};

} // namespace

TEST(NetworkIntegrity, CrossLevelConnectionLeavesWithItsCompoundNode)
{
    for (const bool keepG : {false, true}) {
        SCOPED_TRACE(keepG ? "G kept" : "G dropped");
        Nested net;
        const AddRefWrapper<Node> g = net.top->nodes()["G"];
        const AddRefWrapper<Node> a = g->getAsCompound()->nodes()["A"];
        // Joins a port in Root directly to one inside G, without passing through G's own input.
        // The next line adds an ordinary connection to that input, so out has two peers before the
        // cut.
        ASSERT_FALSE(!net.top->makeConnection(net.s, "out", a, "in"));
        net.out->addConnection(g->inputs()["in"]);
        const AddRefWrapper<Port> aIn = a->inputs()["in"];

        // Taking G out must also cut connections that belong to nodes inside it, not just those on
        // G's own ports.
        AddRefWrapper<Node> cut = net.top->removeNode("G");
        ASSERT_TRUE(cut);
        if (!keepG)
            cut = AddRefWrapper<Node>();
        EXPECT_EQ(net.out->connectedTo().size(), 0);
        EXPECT_EQ(aIn->connectedTo().size(), 0);
        expectSound(*net.root);
    }
}

// Root > G > H > A, with S beside G: however the connection from S to A deep
// inside came about, taking G out takes it along, and so does taking out H
// from G. (Compounds remember the connections that cross their edges, so that
// leaving a list reads only what such a connection crosses.)
TEST(NetworkIntegrity, ConnectionsIntoADeepNodeLeaveWithEveryNodeAboveIt)
{
    struct Way {
        const char* name;
        void (*connect)(const AddRefWrapper<Port>& out, const AddRefWrapper<Node>& a, const AddRefWrapper<Compound>& h);
    };
    const Way ways[] = {
        {"connected in place",
         [](const AddRefWrapper<Port>& out, const AddRefWrapper<Node>& a, const AddRefWrapper<Compound>& h) {
             h->nodes().add(a);
             out->addConnection(a->inputs()[0]);
         }},
        {"connected, then added",
         [](const AddRefWrapper<Port>& out, const AddRefWrapper<Node>& a, const AddRefWrapper<Compound>& h) {
             out->addConnection(a->inputs()[0]);
             h->nodes().add(a);
         }},
        {"entered by hand",
         [](const AddRefWrapper<Port>& out, const AddRefWrapper<Node>& a, const AddRefWrapper<Compound>& h) {
             h->nodes().add(a);
             out->connectedTo().add(a->inputs()[0]);
             a->inputs()[0]->connectedTo().add(out);
         }},
    };
    for (const Way& way : ways) {
        for (const bool outerFirst : {true, false}) {
            SCOPED_TRACE(std::string(way.name) + (outerFirst ? ", G taken out" : ", H taken out"));
            Nested net;
            const AddRefWrapper<Node> g = net.top->nodes()["G"];
            const AddRefWrapper<Node> hNode = Node::createNew(nullptr, "H");
            ASSERT_TRUE(g->getAsCompound()->nodes().add(hNode));
            const AddRefWrapper<Compound> h = Compound::createNew(hNode, nullptr);
            const AddRefWrapper<Node> a = Node::createNew(nullptr, "Deep");
            const AddRefWrapper<Port> aIn = a->inputs().addPort("in", AddRefWrapper<PortDataType>());
            way.connect(net.out, a, h);
            ASSERT_EQ(net.out->connectedTo().size(), 1);
            expectSound(*net.root);

            if (outerFirst)
                ASSERT_TRUE(net.top->nodes().remove(g));
            else
                ASSERT_TRUE(g->getAsCompound()->nodes().remove(hNode));
            EXPECT_EQ(net.out->connectedTo().size(), 0);
            EXPECT_EQ(aIn->connectedTo().size(), 0);
            expectSound(*net.root);
        }
    }
}

TEST(NetworkIntegrity, PortKeptPastItsNodeForgetsIt)
{
    AddRefWrapper<Node> n = Node::createNew(nullptr, "N");
    const AddRefWrapper<Port> removed = n->inputs().addPort("in", AddRefWrapper<PortDataType>());
    const AddRefWrapper<Port> refused = Port::createNew("spare", kPortOutput);
    ASSERT_TRUE(n->inputs().remove(removed));
    EXPECT_EQ(removed->getParent(), n.get()); // it names its node while the node lives
    // Drops the last reference to the node, while the removed port lives on through its wrapper.
    n = AddRefWrapper<Node>();
    EXPECT_EQ(removed->getParent(), nullptr);
    // With no parent left, the path shrinks to the port's own name.
    EXPECT_STREQ(removed->getFullPathName().getName(), "in");

    // A node taken out of its compound likewise forgets the compound when it goes.
    AddRefWrapper<Node> owner = Node::createNew(nullptr, "G");
    Compound::createNew(owner, nullptr);
    const AddRefWrapper<Node> child = Node::createNew(nullptr, "C");
    owner->getAsCompound()->nodes().add(child);
    ASSERT_TRUE(owner->getAsCompound()->removeNode("C"));
    EXPECT_EQ(child->getParentCompound(), owner->getAsCompound());
    // The compound goes with its owner node, so the child must not keep pointing to it.
    owner = AddRefWrapper<Node>();
    EXPECT_TRUE(child->getParentCompound().isNull());
    EXPECT_STREQ(child->getFullPathName().getName(), "C");
}

TEST(NetworkIntegrity, NoPortListsADestroyedPortWhateverTheOrderOfRemovals)
{
    for (const bool sFirst : {false, true}) {
        SCOPED_TRACE(sFirst ? "S removed first" : "G removed first");
        Nested net;
        const AddRefWrapper<Port> gIn = net.top->nodes()["G"]->inputs()["in"];
        net.out->addConnection(gIn);
        // Moves the references held by the fixture into s, so that S and its output really are
        // destroyed when s is reset below, after S has left the compound.
        AddRefWrapper<Node> s = net.s;
        net.s = AddRefWrapper<Node>();
        net.out = AddRefWrapper<Port>();
        AddRefWrapper<Node> cut;
        if (!sFirst)
            cut = net.top->removeNode("G");
        net.top->removeNode("S");
        s = AddRefWrapper<Node>(); // S and its output are destroyed here
        if (sFirst)
            cut = net.top->removeNode("G");
        ASSERT_TRUE(cut);
        EXPECT_EQ(gIn->connectedTo().size(), 0);
        // Printing walks the ports of the cut compound and would touch a stale peer if one were
        // left. The handler discards the text, and the previous one is put back for the tests that
        // follow.
        const DiagnosticHandler previous = setDiagnosticHandler([](const char*) {});
        cut->getAsCompound()->debugPrint();
        setDiagnosticHandler(previous);
    }
}

TEST(NetworkIntegrity, ReplacedCompoundTakesItsConnectionsAlong)
{
    Nested net;
    const AddRefWrapper<Node> g = net.top->nodes()["G"];
    const AddRefWrapper<Node> a = g->getAsCompound()->nodes()["A"];
    ASSERT_FALSE(!net.top->makeConnection(net.s, "out", a, "in"));
    const AddRefWrapper<Node> k = Node::createNew(nullptr, "K");
    net.top->nodes().add(k);
    Compound::createNew(k, nullptr)->nodes().add(Node::createNew(nullptr, "Old"));
    const AddRefWrapper<Node> old = k->getAsCompound()->nodes()["Old"];
    // Connected from the receiving end; out now has two peers, A's input and Old's.
    old->inputs().addPort("in", AddRefWrapper<PortDataType>())->addConnection(net.out);
    Compound::createNew(k, nullptr); // the old compound goes, with Old in it
    // The peer that remains is A's input, as G was not touched. Old itself is still held by a
    // local wrapper, so its empty list shows that the connection was cut at both ends.
    EXPECT_EQ(net.out->connectedTo().size(), 1);
    EXPECT_EQ(old->inputs()["in"]->connectedTo().size(), 0);
    expectSound(*net.root);
}

TEST(NetworkIntegrity, ACompoundCannotHoldItsOwnAncestor)
{
    Nested net;
    const AddRefWrapper<Compound> inside = net.top->nodes()["G"]->getAsCompound();
    // Root already contains G, and G owns this compound, so accepting Root or G here would close a
    // cycle. Both calls must be refused and leave A as the single entry.
    EXPECT_FALSE(inside->nodes().add(net.root));
    EXPECT_FALSE(inside->nodes().add(net.top->nodes()["G"]));
    EXPECT_EQ(inside->nodes().size(), 1);
    expectSound(*net.root);
}

// A host builds a chain from the top: it gives each node its compound, then
// adds it to the deepest compound so far. The check that a node does not
// stand above the compound it joins must not refuse that, nor let a node that
// did hold something join a compound inside itself.
TEST(NetworkIntegrity, CompoundNodesJoinFromTheTopAndNoneJoinsItsOwnInside)
{
    constexpr int kDepth = 100000;
    AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
    AddRefWrapper<Compound> deepest = Compound::createNew(root, nullptr);
    std::vector<AddRefWrapper<Compound>> levels;
    for (int level = 0; level < kDepth; ++level) {
        const AddRefWrapper<Node> owner = Node::createNew(nullptr, "C");
        const AddRefWrapper<Compound> inner = Compound::createNew(owner, nullptr);
        ASSERT_TRUE(deepest->nodes().add(owner));
        deepest = inner;
        if (level % 25000 == 0)
            levels.push_back(inner);
    }
    for (const AddRefWrapper<Compound>& level : levels)
        EXPECT_FALSE(deepest->nodes().add(level->getAsNode()));
    // A compound that held a node once and holds none now is still walked.
    const AddRefWrapper<Node> emptied = Node::createNew(nullptr, "E");
    const AddRefWrapper<Compound> emptiedInside = Compound::createNew(emptied, nullptr);
    const AddRefWrapper<Node> passing = Node::createNew(nullptr, "P");
    ASSERT_TRUE(emptiedInside->nodes().add(passing));
    ASSERT_TRUE(deepest->nodes().add(emptied));
    ASSERT_TRUE(emptiedInside->nodes().remove(passing));
    EXPECT_FALSE(emptiedInside->nodes().add(levels.front()->getAsNode()));
    EXPECT_FALSE(emptiedInside->nodes().add(root));
    levels.clear();
    deepest = AddRefWrapper<Compound>();
    expectSound(*root);
    root = AddRefWrapper<Node>();
}

// A chain of compound nodes 100,000 deep: building a path, looking it up,
// checking, printing and destroying it all run in constant stack space, on a
// thread with a small stack.
TEST(NetworkIntegrity, DeepNestingNeedsNoDeepStack)
{
    QuorlTest::runOnSmallStack([] {
        constexpr int kDepth = 100000;
        AddRefWrapper<Node> deepest = Node::createNew(nullptr, "L");
        const AddRefWrapper<Port> leafIn = deepest->inputs().addPort("in", AddRefWrapper<PortDataType>());
        // Built from the bottom up, so that each compound node is added before it has a parent.
        for (int level = 0; level < kDepth; ++level) {
            const AddRefWrapper<Node> owner = Node::createNew(nullptr, "C");
            Compound::createNew(owner, nullptr)->nodes().add(deepest);
            deepest = owner;
        }
        AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
        Compound::createNew(root, nullptr)->nodes().add(deepest);
        deepest = AddRefWrapper<Node>();

        const std::string path = leafIn->getFullPathName().getName();
        EXPECT_EQ(path.size(), std::string("Root").size() + 2 * kDepth + std::string(".L.in").size());
        EXPECT_EQ(Document(root).findPortFromPath(path.c_str(), kPortInput, Container::eNodePortsOnly), leafIn);
        expectSound(*root);
        const DiagnosticHandler previous = setDiagnosticHandler([](const char*) {});
        root->getAsCompound()->debugPrint();
        setDiagnosticHandler(previous);
        root = AddRefWrapper<Node>();
        EXPECT_TRUE(leafIn->getParent() == nullptr);
    });
}
