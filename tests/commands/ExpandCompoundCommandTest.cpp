// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/CreateCompoundCommand.h>
#include <quorl/EditJournal.h>
#include <quorl/ExpandCompoundCommand.h>
#include <quorl/NetworkCheck.h>
#include <quorl/UniqueNodeName.h>

#include "commands/CommandFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Quorl;
using namespace QuorlTest;

namespace {

// Checks that expanding a compound node moves its inner nodes up into the parent and joins the
// connections that ran through its ports. The fixture holds one network per test; helpers collapse
// nodes into a compound, expand a compound and build a chain whose connection order matters. Tests
// compare text snapshots of the network taken before and after a step, so a lost, doubled or
// reordered connection shows up as a string difference. A command has to be given its compound
// node before it is performed, and undo and redo succeed only in turn after that. The later tests
// cover refusals by nodes and compounds, networks changed between steps, bad configuration and
// nodes that share a name.
class ExpandCompoundCommandTest : public ::testing::Test {
protected:
    // GoogleTest constructs a new fixture object for each test, so no test sees nodes or
    // connections left by another.
    Document doc;

    // The whole network, every connection list in its order.
    std::string exactly() { return describe(*doc.root, true); }

    // Joins two separate checks: connectionFault reports a sound network as an empty string, while
    // checkNetwork returns a status whose error text is added to the failure message.
    void expectSound()
    {
        EXPECT_EQ(connectionFault(*doc.root), "");
        const StatusStr status = checkNetwork(*doc.root);
        EXPECT_FALSE(!status) << status.getErrorString();
    }

    // Configures `command` for the compound node at `path` and performs it.
    bool expandAt(ExpandCompoundCommand& command, const char* path)
    {
        // The && keeps doit from running when the path is refused, so false can mean either a
        // failed configuration or a failed expansion.
        return command.setCompoundNode(&doc, path) && command.doit();
    }

    // Collapses the named nodes of the root's compound; the new compound's path.
    std::string collapse(std::vector<const char*> names)
    {
        CreateCompoundCommand command;
        command.setParentCompound(&doc, "Root");
        for (const char* name : names)
            command.addNodeToMove(name);
        // The path is copied into the returned string before the local command is destroyed, so
        // callers may keep it. A failed collapse gives an empty string, which a caller has to
        // check if it depends on the path.
        return command.doit() ? command.getCreatedCompoundPath() : "";
    }

    // A network whose connection lists each have an order to keep: O feeds X,
    // A and Y, in that order; A feeds B twice and Z; B feeds Z; the selection
    // A, B stands last, in name order, so that collapse keeps every order.
    void buildChain()
    {
        // The order of creation is the order in the parent: O, X, Y, Z, then A and B. With A and B
        // at the end, the compound that replaces them also stands at the end, and expanding it can
        // put them back in the same places.
        AddRefWrapper<Node> o = doc.addNode(doc.top(), "O", {}, {"out"});
        AddRefWrapper<Node> x = doc.addNode(doc.top(), "X", {"in"}, {});
        AddRefWrapper<Node> y = doc.addNode(doc.top(), "Y", {"in"}, {});
        AddRefWrapper<Node> z = doc.addNode(doc.top(), "Z", {"in", "in2"}, {});
        AddRefWrapper<Node> a = doc.addNode(doc.top(), "A", {"in"}, {"out"});
        AddRefWrapper<Node> b = doc.addNode(doc.top(), "B", {"in"}, {"out"});
        input(x, "in")->addConnection(output(o, "out"));
        // A's connection sits between those of X and Y in O's list. An expansion that merely
        // appended the rebuilt connection would give X, Y, A and fail the exact comparison.
        input(a, "in")->addConnection(output(o, "out"));
        input(y, "in")->addConnection(output(o, "out"));
        input(b, "in")->addConnection(output(a, "out"));
        // The same connection is made a second time on purpose: connection lists keep duplicates,
        // so A's output lists B, B, Z and both entries have to survive collapse and expansion.
        input(b, "in")->addConnection(output(a, "out"));
        input(z, "in")->addConnection(output(a, "out"));
        input(z, "in2")->addConnection(output(b, "out"));
    }
};

TEST_F(ExpandCompoundCommandTest, CollapseThenExpandGivesBackTheNetworkExactly)
{
    buildChain();
    const std::string original = exactly();
    const std::string group = collapse({"A", "B"});
    ASSERT_EQ(group, "Root.Compound");
    // Guards the test itself: if collapse had changed nothing, the comparison with the original
    // below would prove nothing.
    ASSERT_NE(exactly(), original);

    ExpandCompoundCommand expand;
    ASSERT_TRUE(expand.setCompoundNode(&doc, group.c_str()));
    ASSERT_TRUE(expand.doit());
    EXPECT_EQ(exactly(), original);
    // A and B left the root when they were collapsed, so their names are free there and neither
    // needs a new one.
    EXPECT_TRUE(expand.getRenames().empty());
    EXPECT_EQ(expand.getDroppedConnectionCount(), 0);
    expectSound();
}

TEST_F(ExpandCompoundCommandTest, UndoAndRedoAreExactAndBringBackTheVeryObjects)
{
    buildChain();
    collapse({"A", "B"});
    const AddRefWrapper<Node> group = doc.findNodeFromPath("Root.Compound");
    // The handles are taken before the expansion so that undo can be shown to bring back the same
    // node and port, which equal text alone would not prove.
    const AddRefWrapper<Port> groupInput = group->inputs()[0];
    const std::string before = exactly();

    ExpandCompoundCommand expand;
    ASSERT_TRUE(expand.setCompoundNode(&doc, "Root.Compound"));
    EXPECT_FALSE(expand.undo(&doc)) << "nothing done yet";
    ASSERT_TRUE(expand.doit());
    const std::string after = exactly();
    EXPECT_FALSE(expand.doit()) << "done once";
    EXPECT_FALSE(expand.redo(&doc)) << "not undone";

    // The second round starts from a redone expansion rather than a freshly performed one, so it
    // shows that redo leaves the command ready to be undone again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // A null document is refused without using up the step: the undo right after it still
        // succeeds.
        EXPECT_FALSE(expand.undo(nullptr));
        ASSERT_TRUE(expand.undo(&doc));
        EXPECT_EQ(exactly(), before);
        EXPECT_EQ(doc.findNodeFromPath("Root.Compound"), group);
        EXPECT_EQ(group->inputs()[0], groupInput);
        expectSound();
        ASSERT_TRUE(expand.redo(&doc));
        EXPECT_EQ(exactly(), after);
        expectSound();
    }
}

TEST_F(ExpandCompoundCommandTest, TheJournalTakesTheExpansionBackAsOneStep)
{
    buildChain();
    collapse({"A", "B"});
    const std::string before = exactly();
    // The journal is created after the collapse, so the expansion is the only step in it. That is
    // why canUndo is false after a single undo.
    EditJournal journal(doc.root);
    ExpandCompoundCommand expand;
    ASSERT_TRUE(expandAt(expand, "Root.Compound"));
    const std::string after = exactly();
    EXPECT_STREQ(journal.undoLabel(), "Ungroup");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(journal.undo());
        EXPECT_EQ(exactly(), before);
        EXPECT_FALSE(journal.canUndo());
        expectSound();
        ASSERT_TRUE(journal.redo());
        EXPECT_EQ(exactly(), after);
        expectSound();
    }
    // Taken back by the journal, the expansion is no longer the command's to undo.
    ASSERT_TRUE(journal.undo());
    // The command's own undo has to notice that its step is already undone; the network must stay
    // at the snapshot from before the expansion.
    EXPECT_FALSE(expand.undo(&doc));
    EXPECT_EQ(exactly(), before);
}

// The inner nodes are added as c, a, b so that sorting by name would be noticed. They replace
// Group at its index between First and Last.
TEST_F(ExpandCompoundCommandTest, NodesTakeTheCompoundNodesPlaceInTheirOrder)
{
    doc.addNode(doc.top(), "First", {}, {});
    AddRefWrapper<HostCompound> group = doc.addCompound(doc.top(), "Group");
    doc.addNode(doc.top(), "Last", {}, {});
    for (const char* name : {"c", "a", "b"})
        doc.addNode(*group, name, {}, {});

    ExpandCompoundCommand expand;
    ASSERT_TRUE(expandAt(expand, "Root.Group"));
    EXPECT_EQ(exactly(), "Root: in[] out[] inner-in[] inner-out[]\n"
                         "  First: in[] out[]\n"
                         "  c: in[] out[]\n"
                         "  a: in[] out[]\n"
                         "  b: in[] out[]\n"
                         "  Last: in[] out[]\n");
    // The text shows only which list a node stands in; this checks the node's own link to its
    // parent as well.
    EXPECT_EQ(doc.findNodeFromPath("Root.b")->getParentCompound().get(), &doc.top());
}

// G is added at index 10, ahead of n10, and the outer node called G follows later. Expansion
// replaces the compound node with 30 nodes: m0 to m28 take indexes 10 to 38 and the renamed n39
// takes index 39.
TEST_F(ExpandCompoundCommandTest, LookupsInLongListsFindEveryNodeWhereItStands)
{
    // Lists this long index their names, and the moves keep the index current.
    // The compound node stands in the middle, before a namesake of its own;
    // one inner node has the name of a later outer node, so it arrives renamed.
    std::vector<AddRefWrapper<Node>> outer;
    AddRefWrapper<HostCompound> group;
    for (int i = 0; i < 40; ++i) {
        if (i == 10)
            group = doc.addCompound(doc.top(), "G");
        // The temporary string lives until the end of the full expression, so the pointer from
        // c_str() stays valid during addNode.
        outer.push_back(doc.addNode(doc.top(), i == 30 ? "G" : ("n" + std::to_string(i)).c_str(), {}, {}));
    }
    for (int i = 0; i < 29; ++i)
        doc.addNode(*group, ("m" + std::to_string(i)).c_str(), {}, {});
    const AddRefWrapper<Node> namesake = doc.addNode(*group, "n39", {}, {});
    const std::string before = exactly();
    ExpandCompoundCommand expand;
    ASSERT_TRUE(expandAt(expand, "Root.G"));
    // Each round begins expanded, checks the lookups, undoes and checks again, then redoes. The
    // second round therefore tests name lookups after a redo.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 29; ++i) {
            const AddRefWrapper<Node> moved = doc.top().nodes()[10 + i];
            EXPECT_EQ(doc.findNodeFromPath(("Root.m" + std::to_string(i)).c_str()), moved);
        }
        // The root already has an n39, so the arriving one gets the number 1 appended: n39 becomes
        // n391. The outer node keeps its name.
        EXPECT_EQ(doc.findNodeFromPath("Root.n391"), namesake);
        EXPECT_EQ(doc.findNodeFromPath("Root.n39"), outer[39]);
        EXPECT_EQ(doc.findNodeFromPath("Root.G"), outer[30]);
        ASSERT_TRUE(expand.undo(&doc));
        EXPECT_EQ(exactly(), before);
        // With the compound node back at index 10, it stands before the outer node called G, and
        // the path finds the first of the two. While expanded, the same path led to outer[30].
        EXPECT_EQ(doc.findNodeFromPath("Root.G").get(), group->getAsNode().get());
        EXPECT_EQ(doc.findNodeFromPath("Root.n39"), outer[39]);
        EXPECT_EQ(doc.findNodeFromPath("Root.G.m28"), group->nodes()[28]);
        ASSERT_TRUE(expand.redo(&doc));
    }
}

TEST_F(ExpandCompoundCommandTest, ClashingNamesGetTheFirstFreeNumber)
{
    doc.addNode(doc.top(), "A", {}, {});
    doc.addNode(doc.top(), "A2", {}, {});
    AddRefWrapper<HostCompound> group = doc.addCompound(doc.top(), "Group");
    // "Group" goes with the compound node, so an inner node may take its name.
    for (const char* name : {"A", "A1", "A", "Group"})
        doc.addNode(*group, name, {}, {});

    ExpandCompoundCommand expand;
    ASSERT_TRUE(expandAt(expand, "Root.Group"));
    using Renames = std::vector<std::pair<std::string, std::string>>;
    // For the first A, A1 is held by an inner node that arrives too and A2 by an outer node, so it
    // becomes A3. For the second, A3 is now taken as well, so it becomes A4. A1 and Group clash
    // with nothing and are not listed.
    EXPECT_EQ(expand.getRenames(), (Renames{{"A", "A3"}, {"A", "A4"}}));
    EXPECT_EQ(exactly(), "Root: in[] out[] inner-in[] inner-out[]\n"
                         "  A: in[] out[]\n"
                         "  A2: in[] out[]\n"
                         "  A3: in[] out[]\n"
                         "  A1: in[] out[]\n"
                         "  A4: in[] out[]\n"
                         "  Group: in[] out[]\n");
    ASSERT_TRUE(expand.undo(&doc));
    // Undo gives both nodes their old name back, although that makes them namesakes again inside
    // the compound.
    EXPECT_STREQ(group->nodes()[0]->getName(), "A");
    EXPECT_STREQ(group->nodes()[2]->getName(), "A");
    // After the undo the root holds A, A2 and Group, so the first free number for A is 1. The A1
    // inside the compound does not count here, and a free name such as B comes back unchanged.
    EXPECT_EQ(uniqueNodeName(doc.top(), "A"), "A1");
    EXPECT_EQ(uniqueNodeName(doc.top(), "B"), "B");
}

// Port x has three incoming connections, one from S1 and two from S2, and two inner consumers,
// which makes 3 × 2 = 6 direct connections. S2's list repeats C1, C2 once for each of its two
// connections.
TEST_F(ExpandCompoundCommandTest, EverySourceFeedsEveryConsumerOfItsPairWithMultiplicity)
{
    AddRefWrapper<Node> s1 = doc.addNode(doc.top(), "S1", {}, {"out"});
    AddRefWrapper<Node> s2 = doc.addNode(doc.top(), "S2", {}, {"out"});
    AddRefWrapper<Node> d = doc.addNode(doc.top(), "D", {"in"}, {});
    AddRefWrapper<HostCompound> group = doc.addCompound(doc.top(), "G");
    doc.addCompoundPort(*group, kPortInput, "x");
    doc.addCompoundPort(*group, kPortOutput, "y");
    AddRefWrapper<Node> c1 = doc.addNode(*group, "C1", {"in"}, {"out"});
    AddRefWrapper<Node> c2 = doc.addNode(*group, "C2", {"in"}, {});
    AddRefWrapper<Node> groupNode = doc.findNodeFromPath("Root.G");
    input(groupNode, "x")->addConnection(output(s1, "out"));
    input(groupNode, "x")->addConnection(output(s2, "out"));
    input(groupNode, "x")->addConnection(output(s2, "out"));
    input(c1, "in")->addConnection(innerInput(*group, "x"));
    input(c2, "in")->addConnection(innerInput(*group, "x"));
    innerOutput(*group, "y")->addConnection(output(c1, "out"));
    input(d, "in")->addConnection(output(groupNode, "y"));

    ExpandCompoundCommand expand;
    ASSERT_TRUE(expandAt(expand, "Root.G"));
    EXPECT_EQ(exactly(), "Root: in[] out[] inner-in[] inner-out[]\n"
                         "  S1: in[] out[out:float{Root.C1.in,Root.C2.in}]\n"
                         "  S2: in[] out[out:float{Root.C1.in,Root.C2.in,Root.C1.in,Root.C2.in}]\n"
                         "  D: in[in:float{Root.C1.out}] out[]\n"
                         "  C1: in[in:float{Root.S1.out,Root.S2.out,Root.S2.out}] out[out:float{Root.D.in}]\n"
                         "  C2: in[in:float{Root.S1.out,Root.S2.out,Root.S2.out}] out[]\n");
    // Both port pairs are connected inside and outside, so each old connection is carried on by at
    // least one new one.
    EXPECT_EQ(expand.getDroppedConnectionCount(), 0);
    expectSound();
}

TEST_F(ExpandCompoundCommandTest, APairConnectedOnOneSideOnlyDropsItsConnections)
{
    AddRefWrapper<Node> s = doc.addNode(doc.top(), "S", {}, {"out"});
    AddRefWrapper<HostCompound> group = doc.addCompound(doc.top(), "G");
    doc.addCompoundPort(*group, kPortInput, "fedOutside");
    doc.addCompoundPort(*group, kPortOutput, "fedInside");
    AddRefWrapper<Node> inner = doc.addNode(*group, "I", {}, {"out"});
    AddRefWrapper<Node> groupNode = doc.findNodeFromPath("Root.G");
    input(groupNode, "fedOutside")->addConnection(output(s, "out"));
    input(groupNode, "fedOutside")->addConnection(output(s, "out"));
    innerOutput(*group, "fedInside")->addConnection(output(inner, "out"));

    ExpandCompoundCommand expand;
    ASSERT_TRUE(expandAt(expand, "Root.G"));
    EXPECT_EQ(expand.getDroppedConnectionCount(), 3);
    EXPECT_EQ(exactly(), "Root: in[] out[] inner-in[] inner-out[]\n"
                         "  S: in[] out[out:float{}]\n"
                         "  I: in[] out[out:float{}]\n");
    expectSound();
}

TEST_F(ExpandCompoundCommandTest, AFeedbackLoopAroundTheCompoundNodeBecomesDirect)
{
    AddRefWrapper<HostCompound> group = doc.addCompound(doc.top(), "G");
    doc.addCompoundPort(*group, kPortInput, "back");
    doc.addCompoundPort(*group, kPortOutput, "forth");
    AddRefWrapper<Node> inner = doc.addNode(*group, "I", {"in"}, {"out"});
    AddRefWrapper<Node> groupNode = doc.findNodeFromPath("Root.G");
    input(inner, "in")->addConnection(innerInput(*group, "back"));
    innerOutput(*group, "forth")->addConnection(output(inner, "out"));
    // Both ends of this connection are ports of the node being expanded. The route from I's output
    // runs through forth, then back, to I's input, so the expansion has to follow two port pairs
    // to find the real ends.
    input(groupNode, "back")->addConnection(output(groupNode, "forth"));

    ExpandCompoundCommand expand;
    ASSERT_TRUE(expandAt(expand, "Root.G"));
    EXPECT_EQ(exactly(), "Root: in[] out[] inner-in[] inner-out[]\n"
                         "  I: in[in:float{Root.I.out}] out[out:float{Root.I.in}]\n");
    EXPECT_EQ(expand.getDroppedConnectionCount(), 0);
    expectSound();
}

TEST_F(ExpandCompoundCommandTest, ConnectionsInsideAndAcrossLevelsMoveWithTheNodes)
{
    AddRefWrapper<Node> far = doc.addNode(doc.top(), "Far", {"in"}, {});
    AddRefWrapper<HostCompound> group = doc.addCompound(doc.top(), "G");
    AddRefWrapper<HostCompound> nested = doc.addCompound(*group, "N");
    AddRefWrapper<Node> deep = doc.addNode(*nested, "Deep", {}, {"out"});
    AddRefWrapper<Node> sibling = doc.addNode(*group, "Sib", {"in"}, {});
    // This connection crosses the compound's boundary without using a port. G has no ports at all,
    // so nothing needs joining: the existing connections stay, and only the path changes, from
    // Root.G.N.Deep to Root.N.Deep.
    input(far, "in")->addConnection(output(deep, "out"));
    input(sibling, "in")->addConnection(output(deep, "out"));

    ExpandCompoundCommand expand;
    ASSERT_TRUE(expandAt(expand, "Root.G"));
    EXPECT_EQ(exactly(), "Root: in[] out[] inner-in[] inner-out[]\n"
                         "  Far: in[in:float{Root.N.Deep.out}] out[]\n"
                         "  N: in[] out[] inner-in[] inner-out[]\n"
                         "    Deep: in[] out[out:float{Root.Far.in,Root.Sib.in}]\n"
                         "  Sib: in[in:float{Root.N.Deep.out}] out[]\n");
    expectSound();
}

// The name becomes part of the generated test's name, so it must be unique and hold only letters,
// digits and underscores. The function arranges the refusal on a network that is already
// collapsed, which is why it can look up Root.Compound.
struct Refusal {
    const char* name;
    std::function<void(Document&)> refuse;
};

// The entries refuse at different points: taking a moved node in, letting one go, giving up the
// compound node, making a connection and breaking one.
const Refusal kRefusals[] = {
    {"ParentRefusesAMovedNode", [](Document& doc) { doc.top().unwelcomeNodes.insert("B"); }},
    {"CompoundKeepsANode",
     [](Document& doc) {
         // The cast is unchecked, so the path has to name a compound of the host's own class;
         // keptNodes is reached through that class.
         static_cast<HostCompound&>(*doc.findNodeFromPath("Root.Compound")->getAsCompound()).keptNodes.insert("B");
     }},
    {"ParentKeepsTheCompoundNode", [](Document& doc) { doc.top().keptNodes.insert("Compound"); }},
    {"SourceRefusesTheNewConnection",
     [](Document& doc) { static_cast<GuardedNode&>(*doc.findNodeFromPath("Root.O")).refuseConnections = true; }},
    {"SourceRefusesToLetGo",
     [](Document& doc) { static_cast<GuardedNode&>(*doc.findNodeFromPath("Root.O")).refuseDisconnections = true; }},
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class ExpandRefusalTest : public ExpandCompoundCommandTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ExpandRefusalTest, LeavesEverythingAsItWas)
{
    buildChain();
    collapse({"A", "B"});
    const std::string before = exactly();
    GetParam().refuse(doc);
    ExpandCompoundCommand expand;
    ASSERT_TRUE(expand.setCompoundNode(&doc, "Root.Compound"));
    // Wherever the refusal comes, the steps already carried out have to be taken back, in the
    // parent, the compound and the connection lists, for the snapshot to match. A failed doit also
    // leaves nothing to undo.
    EXPECT_FALSE(expand.doit());
    EXPECT_EQ(exactly(), before);
    EXPECT_FALSE(expand.undo(&doc));
    EXPECT_TRUE(expand.getRenames().empty());
    expectSound();
}

INSTANTIATE_TEST_SUITE_P(Hooks, ExpandRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST_F(ExpandCompoundCommandTest, UndoRefusesANetworkChangedSinceAndChangesNothing)
{
    buildChain();
    collapse({"A", "B"});
    ExpandCompoundCommand expand;
    ASSERT_TRUE(expandAt(expand, "Root.Compound"));
    // A connection of a moved node changed after the expansion.
    input(doc.findNodeFromPath("Root.Z"), "in")->removeConnection(output(doc.findNodeFromPath("Root.A"), "out"));
    const std::string changed = exactly();
    EXPECT_FALSE(expand.undo(&doc));
    EXPECT_EQ(exactly(), changed);
    // Put back, the undo goes through.
    input(doc.findNodeFromPath("Root.Z"), "in")->addConnection(output(doc.findNodeFromPath("Root.A"), "out"));
    // Z was the last entry in A's output list, so adding the connection again puts it back in its
    // old place and the lists match those left by the expansion.
    EXPECT_TRUE(expand.undo(&doc));
    expectSound();
    // A moved node taken out of the network before a redo.
    ASSERT_TRUE(expand.redo(&doc));
    ASSERT_TRUE(expand.undo(&doc));
    // The compound is looked up after the undo, when it is back under its path. Taking B out of it
    // means the coming redo no longer finds all the nodes it has to move.
    const AddRefWrapper<Compound> group = doc.findNodeFromPath("Root.Compound")->getAsCompound();
    group->removeNode("B");
    const std::string removed = exactly();
    EXPECT_FALSE(expand.redo(&doc));
    EXPECT_EQ(exactly(), removed);
    expectSound();
}

TEST_F(ExpandCompoundCommandTest, ConfigurationFailures)
{
    doc.addNode(doc.top(), "Plain", {}, {});
    doc.addCompound(doc.top(), "G");
    ExpandCompoundCommand expand;
    EXPECT_FALSE(expand.doit());
    EXPECT_FALSE(expand.setCompoundNode(nullptr, "Root.G"));
    EXPECT_FALSE(expand.setCompoundNode(&doc, nullptr));
    EXPECT_FALSE(expand.setCompoundNode(&doc, "Root.Missing"));
    EXPECT_FALSE(expand.setCompoundNode(&doc, "Root.Plain"));
    EXPECT_FALSE(expand.setCompoundNode(&doc, "Root")) << "the root node has no parent";
    // None of the refused calls above leaves a compound node configured, so doit still fails as it
    // did at the start.
    EXPECT_FALSE(expand.doit());
    ASSERT_TRUE(expand.setCompoundNode(&doc, "Root.G"));
    doc.top().removeNode("G");
    // A successful configuration is not enough: the node was removed afterwards, so doit has to
    // check again that it still belongs to its parent.
    EXPECT_FALSE(expand.doit()) << "the compound node left its parent";
    EXPECT_FALSE(expand.setCompoundNode(AddRefWrapper<Node>()));
    // With G removed, index 0 holds Plain, which is not a compound. These last calls use the
    // overload that takes a node handle and has to refuse the same cases as the path version, an
    // empty handle included.
    EXPECT_FALSE(expand.setCompoundNode(doc.top().nodes()[0])) << "a plain node";
    EXPECT_FALSE(expand.setCompoundNode(doc.root)) << "the root node has no parent";
}

// Two compounds share the path Root.G, which leads to the first one, so the second can be reached
// only through its handle.
TEST_F(ExpandCompoundCommandTest, ASecondNamesakeIsExpandedByHandle)
{
    const AddRefWrapper<Node> first = doc.addCompound(doc.top(), "G")->getAsNode();
    const AddRefWrapper<HostCompound> inside = doc.addCompound(doc.top(), "G");
    const AddRefWrapper<Node> second = inside->getAsNode();
    doc.addNode(*inside, "Inner", {}, {});
    ExpandCompoundCommand byPath;
    ASSERT_TRUE(byPath.setCompoundNode(&doc, "Root.G"));
    ExpandCompoundCommand byHandle;
    ASSERT_TRUE(byHandle.setCompoundNode(second));
    ASSERT_TRUE(byHandle.doit());
    ASSERT_EQ(doc.top().nodes().size(), 2);
    // The first G is untouched at index 0, and Inner has taken the second one's place at index 1.
    EXPECT_EQ(doc.top().nodes()[0], first);
    EXPECT_STREQ(doc.top().nodes()[1]->getName(), "Inner");
    ASSERT_TRUE(byHandle.undo(&doc));
    EXPECT_EQ(doc.top().nodes()[1], second);
    ASSERT_TRUE(byPath.doit()) << "the path names the first one";
    // The first compound is empty, so expanding it just removes it, and the second moves from
    // index 1 to index 0. The byPath command was configured before the other expansion and its
    // undo, and still works after them.
    EXPECT_EQ(doc.top().nodes()[0], second);
    expectSound();
}

} // namespace
