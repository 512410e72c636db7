// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Compound.h>
#include <quorl/NetworkQueries.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include "queries/FlowWalk.h"
#include "queries/PointerSet.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

using namespace Quorl;

namespace {

// Ports are added in the order of the lists, which matters because the walks follow port order.
// They carry no data type, and the node joins the parent's list only once its ports are in place.
AddRefWrapper<Node> addNode(Compound& parent, const char* name, std::initializer_list<const char*> inputs,
                            std::initializer_list<const char*> outputs)
{
    const AddRefWrapper<Node> node = Node::createNew(nullptr, name);
    for (const char* input : inputs)
        node->inputs().addPort(input, nullptr);
    for (const char* output : outputs)
        node->outputs().addPort(output, nullptr);
    parent.nodes().add(node);
    return node;
}

// A compound node in `parent` with the given input and output pairs.
AddRefWrapper<Compound> addCompound(Compound& parent, const char* name, std::initializer_list<const char*> inputs,
                                    std::initializer_list<const char*> outputs)
{
    // The node starts without ports of its own. Each createCompoundPort call below gives it an
    // outer port and the compound an inner port of the same name, so "g0" can be reached from
    // outside through in() or out() and from inside through innerInputs() or innerOutputs().
    const AddRefWrapper<Compound> compound = Compound::createNew(addNode(parent, name, {}, {}), nullptr);
    for (const char* input : inputs)
        compound->createCompoundPort(kPortInput, input, nullptr);
    for (const char* output : outputs)
        compound->createCompoundPort(kPortOutput, output, nullptr);
    return compound;
}

// For a compound node this finds the outer port; the inner end of the pair has to be asked of the
// compound.
AddRefWrapper<Port> in(const AddRefWrapper<Node>& node, const char* name)
{
    return node->inputs()[name];
}

AddRefWrapper<Port> out(const AddRefWrapper<Node>& node, const char* name)
{
    return node->outputs()[name];
}

// Joins the names with single spaces and keeps their order, so one string comparison checks both
// which nodes were found and their sequence. An empty result gives an empty string.
std::string names(const std::vector<AddRefWrapper<Node>>& nodes)
{
    std::string text;
    for (const AddRefWrapper<Node>& node : nodes)
        text += (text.empty() ? "" : " ") + std::string(node->getName());
    return text;
}

// A -> B -> C -> G.g0, and E fed by G.g1. Inside G: its pair g0 runs through P,
// its pair g1 through the nested compound node H, inside which it runs through Q.
// Lone stands apart.
class FlowNetwork : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so each parent must stand above the
    // nodes built inside it. The fixture is built anew for each test, so a connection added by one
    // test does not reach another.
    AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
    AddRefWrapper<Compound> top = Compound::createNew(root, nullptr);
    AddRefWrapper<Node> a = addNode(*top, "A", {"in"}, {"out"});
    AddRefWrapper<Node> b = addNode(*top, "B", {"in"}, {"out"});
    AddRefWrapper<Node> c = addNode(*top, "C", {"in"}, {"out"});
    AddRefWrapper<Node> e = addNode(*top, "E", {"in"}, {});
    AddRefWrapper<Node> lone = addNode(*top, "Lone", {"in"}, {"out"});
    AddRefWrapper<Compound> gInside = addCompound(*top, "G", {"g0", "g1"}, {"g0", "g1"});
    AddRefWrapper<Node> g = gInside->getAsNode();
    AddRefWrapper<Node> p = addNode(*gInside, "P", {"in"}, {"out"});
    AddRefWrapper<Compound> hInside = addCompound(*gInside, "H", {"h"}, {"h"});
    AddRefWrapper<Node> h = hInside->getAsNode();
    AddRefWrapper<Node> q = addNode(*hInside, "Q", {"in"}, {"out"});

    void SetUp() override
    {
        connect(out(a, "out"), in(b, "in"));
        connect(out(b, "out"), in(c, "in"));
        // This must stay C's first connection: the loop test adds a second one to A and expects G
        // to be listed before A.
        connect(out(c, "out"), in(g, "g0"));
        connect(gInside->innerInputs()["g0"], in(p, "in"));
        connect(out(p, "out"), gInside->innerOutputs()["g0"]);
        connect(gInside->innerInputs()["g1"], in(h, "h"));
        connect(hInside->innerInputs()["h"], in(q, "in"));
        connect(out(q, "out"), hInside->innerOutputs()["h"]);
        connect(out(h, "h"), gInside->innerOutputs()["g1"]);
        connect(out(g, "g1"), in(e, "in"));
    }

    // An ASSERT leaves only this function, so a failed connection is reported while the caller
    // carries on with the next one. The first check catches a misspelt port name before the handle
    // is used.
    static void connect(const AddRefWrapper<Port>& from, const AddRefWrapper<Port>& to)
    {
        ASSERT_TRUE(from && to);
        ASSERT_TRUE(from->addConnection(to));
    }
};

} // namespace

TEST_F(FlowNetwork, WouldCreateCycle)
{
    struct Case {
        const char* what;
        AddRefWrapper<Port> first;
        AddRefWrapper<Port> second;
        bool loops;
    };
    // A pair loops when the input already leads to the output. G.g1 to A.in does not, because A's
    // chain enters G at g0 and comes out at g0, while G.g1 to G.g1 does, through H and Q. Argument
    // order is irrelevant, and two ports of the same direction or an empty handle give false.
    const Case cases[] = {
        {"back along a chain", out(c, "out"), in(a, "in"), true},
        {"the same, input first", in(a, "in"), out(c, "out"), true},
        {"a second path forwards", out(a, "out"), in(c, "in"), false},
        {"a node's output to its own input", out(b, "out"), in(b, "in"), true},
        {"back from a compound through its inner node", out(g, "g0"), in(a, "in"), true},
        {"back from a pair the chain does not feed", out(g, "g1"), in(a, "in"), false},
        {"a compound's output to the input of its pair", out(g, "g0"), in(g, "g0"), true},
        {"a compound's output to another pair's input", out(g, "g1"), in(g, "g0"), false},
        {"through a nested compound", out(g, "g1"), in(g, "g1"), true},
        {"from an outer output down into a nested node", out(g, "g1"), in(q, "in"), true},
        {"from a nested node out to the top", out(q, "out"), in(a, "in"), false},
        {"an inner input to its own inner output", gInside->innerInputs()["g0"], gInside->innerOutputs()["g0"], false},
        {"a node apart", out(lone, "out"), in(a, "in"), false},
        {"two outputs", out(a, "out"), out(c, "out"), false},
        {"two inputs", in(a, "in"), in(c, "in"), false},
        {"an empty handle", AddRefWrapper<Port>(), in(a, "in"), false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(wouldCreateCycle(test.first, test.second), test.loops);
    }
}

TEST_F(FlowNetwork, UpstreamAndDownstreamNodesNearestFirst)
{
    struct Case {
        const char* what;
        AddRefWrapper<Node> node;
        const char* downstream;
        const char* upstream;
    };
    // A compound node is listed when the walk enters it from outside, not when the walk leaves it
    // from within. From A the path enters G and then P, giving "B C G P"; from Q it passes out
    // through H and G, so only E is listed. A walk from G itself starts at its outer ports, which
    // is why P is missing there.
    const Case cases[] = {
        {"start of the chain", a, "B C G P", ""},
        {"a compound node", g, "E", "C B A"},
        {"a node inside a compound", p, "", "C B A"},
        {"a node two levels down", q, "E", ""},
        {"fed through both levels", e, "", "G H Q"},
        {"a node apart", lone, "", ""},
        {"an empty handle", AddRefWrapper<Node>(), "", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(names(downstreamNodes(test.node)), test.downstream);
        EXPECT_EQ(names(upstreamNodes(test.node)), test.upstream);
    }
}

TEST_F(FlowNetwork, ANodeInALoopIsItsOwnNeighbour)
{
    // C.out now leads to G and then A. Going down from B, the nodes come in rings: C, then G and
    // A, then P behind G and B behind A. The start is listed only because the loop leads back to
    // it.
    connect(out(c, "out"), in(a, "in"));
    EXPECT_EQ(names(downstreamNodes(b)), "C G A P B");
    EXPECT_EQ(names(upstreamNodes(b)), "A C B");
}

TEST(NetworkQueries, OrderFollowsPortsThenConnectionsInListOrder)
{
    const AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
    const AddRefWrapper<Compound> top = Compound::createNew(root, nullptr);
    const AddRefWrapper<Node> source = addNode(*top, "S", {}, {"first", "second"});
    const AddRefWrapper<Node> t1 = addNode(*top, "T1", {"in"}, {});
    const AddRefWrapper<Node> t2 = addNode(*top, "T2", {"in"}, {});
    const AddRefWrapper<Node> t3 = addNode(*top, "T3", {"in"}, {});
    // T1 is connected first but to the second port, so an order based on when connections were
    // made would put it in front. Port "first" is followed before "second", giving T2 and T3, then
    // T1.
    out(source, "second")->addConnection(in(t1, "in"));
    out(source, "first")->addConnection(in(t2, "in"));
    out(source, "first")->addConnection(in(t3, "in"));
    EXPECT_EQ(names(downstreamNodes(source)), "T2 T3 T1");
}

TEST(NetworkQueries, AWalkReachesOnlyTheConnectedPartAndCrossesEachPlainNodeOnce)
{
    const AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
    const AddRefWrapper<Compound> top = Compound::createNew(root, nullptr);
    // A wide node: each of its inputs leads to all of its outputs.
    const AddRefWrapper<Node> wide = addNode(*top, "Wide", {"i0", "i1", "i2", "i3"}, {"o0", "o1", "o2"});
    const AddRefWrapper<Node> feeder = addNode(*top, "Feeder", {}, {"out"});
    for (const char* input : {"i0", "i1", "i2", "i3"})
        out(feeder, "out")->addConnection(in(wide, input));
    // A long chain that the walk must not enter.
    AddRefWrapper<Node> previous = addNode(*top, "Chain", {"in"}, {"out"});
    // These nodes have no link to Feeder or Wide, so a walk that scanned the whole compound would
    // show up as a count far above 8.
    for (int index = 0; index < 1000; ++index) {
        const AddRefWrapper<Node> next = addNode(*top, "Chain", {"in"}, {"out"});
        out(previous, "out")->addConnection(in(next, "in"));
        previous = next;
    }

    FlowWalk walk(FlowWalk::Direction::Downstream);
    walk.reach(out(feeder, "out").get());
    // Each successful step handles one reached port. Crossing Wide anew from each of its four
    // inputs would try its three outputs twelve times, but the totals below allow them once: 1 + 4
    // + 3 = 8.
    int steps = 0;
    while (walk.step())
        ++steps;
    // Feeder.out, the four inputs and the three outputs, each once.
    EXPECT_EQ(walk.reachedCount(), 8u);
    EXPECT_EQ(steps, 8);
}

TEST(NetworkQueries, DeepNestingIsWalkedWithoutRecursion)
{
    // One pair through 1000 nested compounds, and a node at the bottom.
    const AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
    const AddRefWrapper<Compound> top = Compound::createNew(root, nullptr);
    const AddRefWrapper<Compound> outer = addCompound(*top, "Level", {"x"}, {"x"});
    AddRefWrapper<Compound> level = outer;
    // Every round links the current level's inner ports to the outer ports of a new compound, then
    // moves down into it. After the last round, level is the deepest compound, where the bottom
    // node closes the path from input to output.
    for (int depth = 0; depth < 1000; ++depth) {
        const AddRefWrapper<Compound> inner = addCompound(*level, "Level", {"x"}, {"x"});
        level->innerInputs()["x"]->addConnection(in(inner->getAsNode(), "x"));
        out(inner->getAsNode(), "x")->addConnection(level->innerOutputs()["x"]);
        level = inner;
    }
    const AddRefWrapper<Node> bottom = addNode(*level, "Bottom", {"in"}, {"out"});
    level->innerInputs()["x"]->addConnection(in(bottom, "in"));
    out(bottom, "out")->addConnection(level->innerOutputs()["x"]);

    const AddRefWrapper<Node> outerNode = outer->getAsNode();
    EXPECT_TRUE(wouldCreateCycle(out(outerNode, "x"), in(outerNode, "x")));
    // The enclosing compounds are only left on the way up, so they do not count, and the outermost
    // input has no source yet.
    EXPECT_EQ(upstreamNodes(bottom).size(), 0u);
    EXPECT_EQ(downstreamNodes(outerNode).size(), 0u);
    EXPECT_EQ(upstreamNodes(outerNode).size(), 0u);
    // Levels below the outer one, and the bottom node.
    out(outerNode, "x")->addConnection(in(outerNode, "x"));
    // The new link leads from the outer output back to its input, so the walk re-enters from the
    // top: the outer compound, the 1000 levels below it and the bottom node itself make 1002.
    EXPECT_EQ(downstreamNodes(bottom).size(), 1002u);
}

TEST(PointerSet, KeepsEachPointerOnceThroughGrowth)
{
    // Neighbouring addresses, as the ports of one network have, collide most.
    std::vector<int> objects(10000);
    PointerSet set;
    for (const int& object : objects)
        EXPECT_TRUE(set.insert(&object));
    // The second pass runs after all growth is done, so an entry lost while the set was enlarged
    // would be accepted again here and fail the test.
    for (const int& object : objects)
        EXPECT_FALSE(set.insert(&object));
    EXPECT_EQ(set.size(), objects.size());
    EXPECT_TRUE(set.contains(&objects.front()));
    EXPECT_TRUE(set.contains(&objects.back()));
    // The address just past the last element is only compared, not read, and it directly follows
    // the stored ones, so a near match would be noticed. The next line asks a set that has had no
    // insertions.
    EXPECT_FALSE(set.contains(objects.data() + objects.size()));
    EXPECT_FALSE(PointerSet().contains(&objects.front()));
}
