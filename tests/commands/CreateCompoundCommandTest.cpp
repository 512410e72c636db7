// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/CreateCompoundCommand.h>
#include <quorl/Metadata.h>

#include "commands/CommandFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace Quorl;
using namespace QuorlTest;

namespace {

// The document starts with nothing but its top compound; a test adds nodes, lets collapse
// configure and run the command, and compares the network text. Tests that need several networks
// build a new document for each case.
class CreateCompoundCommandTest : public ::testing::Test {
protected:
    Document doc;

    std::string network() { return describe(*doc.root); }

    // Collapses the named nodes of the compound at `parentPath`; true when doit succeeded.
    bool collapse(const char* parentPath, std::vector<const char*> names, CreateCompoundCommand& command)
    {
        // The parent must be set first, because names are looked up among its nodes; addNodeToMove
        // fails while there is no parent.
        if (!command.setParentCompound(&doc, parentPath))
            return false;
        for (const char* name : names) {
            // One unknown name stops everything before doit, so a typing error in a test cannot
            // collapse half of the selection.
            if (!command.addNodeToMove(name))
                return false;
        }
        return command.doit();
    }
};

} // namespace

// O feeds A and A feeds B, with A and B chosen. Only O to A crosses the new edge and goes through
// a pair of ports, one outside and one inside; A to B stays direct because both ends move.
TEST_F(CreateCompoundCommandTest, CrossingConnectionsGoThroughTheNewCompoundsPorts)
{
    AddRefWrapper<Node> o = doc.addNode(doc.top(), "O", {}, {"out"});
    AddRefWrapper<Node> a = doc.addNode(doc.top(), "A", {"in"}, {"out"});
    AddRefWrapper<Node> b = doc.addNode(doc.top(), "B", {"in"}, {});
    input(a, "in")->addConnection(output(o, "out"));
    input(b, "in")->addConnection(output(a, "out"));

    CreateCompoundCommand command;
    // Until doit has made a compound the path is an empty string and not null, so it can be
    // compared at any time.
    EXPECT_STREQ(command.getCreatedCompoundPath(), "");
    ASSERT_TRUE(collapse("Root", {"A", "B"}, command));
    EXPECT_STREQ(command.getCreatedCompoundPath(), "Root.Compound");
    // A caret after a path marks the inner side of a compound's port. The new pair is named and
    // typed after the moved node's port, here in and float.
    EXPECT_EQ(network(), "Root: in[] out[] inner-in[] inner-out[]\n"
                         "  O: in[] out[out:float{Root.Compound.in}]\n"
                         "  Compound: in[in:float{Root.O.out}] out[] inner-in[in:float{Root.Compound.A.in}] "
                         "inner-out[]\n"
                         "    A: in[in:float{Root.Compound.in^}] out[out:float{Root.Compound.B.in}]\n"
                         "    B: in[in:float{Root.Compound.A.out}] out[]\n");
    EXPECT_EQ(connectionFault(*doc.root), "");
}

// Only chosen nodes with a usable position count. A at (0, 0) and B at (10, 20) give (5, 10); C
// has no position and D has a text in its place, and counting them as zero would give (2.5, 5).
TEST_F(CreateCompoundCommandTest, TheNewCompoundNodeStandsAtTheMeanOfTheMovedNodesPositions)
{
    AddRefWrapper<Node> a = doc.addNode(doc.top(), "A", {"in"}, {"out"});
    AddRefWrapper<Node> b = doc.addNode(doc.top(), "B", {"in"}, {});
    AddRefWrapper<Node> c = doc.addNode(doc.top(), "C", {}, {});
    AddRefWrapper<Node> d = doc.addNode(doc.top(), "D", {}, {});
    AddRefWrapper<Node> stays = doc.addNode(doc.top(), "S", {}, {});
    input(b, "in")->addConnection(output(a, "out"));
    a->metadata().set(Metadata::kUiPosition, MetadataValue::numbers({0, 0}));
    b->metadata().set(Metadata::kUiPosition, MetadataValue::numbers({10, 20}));
    d->metadata().set(Metadata::kUiPosition, MetadataValue::text("not a position"));
    // S is not chosen. Its far position would pull the mean well away from (5, 10) if it were
    // counted.
    stays->metadata().set(Metadata::kUiPosition, MetadataValue::numbers({1000, 1000}));
    input(a, "in")->metadata().set(Metadata::kUiComment, MetadataValue::text("kept"));

    CreateCompoundCommand command;
    ASSERT_TRUE(collapse("Root", {"A", "B", "C", "D"}, command));
    const AddRefWrapper<Node> created = doc.top().nodes()["Compound"];
    ASSERT_TRUE(created);
    // as_const makes the lookup go through the const metadata, so reading cannot change the node
    // under test.
    const MetadataValue* position = std::as_const(*created).metadata().get(Metadata::kUiPosition);
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(*position, MetadataValue::numbers({5, 10}));
    // The handle was taken before the collapse, so this shows that the node itself was moved and
    // not replaced by a copy.
    EXPECT_EQ(a->getParentCompound(), created->getAsCompound());
    // Moving leaves a node's own position as it was; it is not made relative to the new compound.
    EXPECT_EQ(*std::as_const(*b).metadata().get(Metadata::kUiPosition), MetadataValue::numbers({10, 20}));
    EXPECT_STREQ(std::as_const(*input(a, "in")).metadata().get(Metadata::kUiComment)->asText(), "kept");

    // Nothing to place it by: no position is made up.
    CreateCompoundCommand unplaced;
    // The second collapse works inside the first one's compound, with just the two nodes that have
    // no usable position.
    ASSERT_TRUE(collapse("Root.Compound", {"C", "D"}, unplaced));
    const AddRefWrapper<Node> inner = created->getAsCompound()->nodes()["Compound"];
    ASSERT_TRUE(inner);
    // Even the entry itself must be missing; a default such as (0, 0) would look like a position
    // that somebody chose.
    EXPECT_EQ(std::as_const(*inner).metadata().size(), 0);
}

// A.out feeds X and Y. The two connections are not merged into one port: the compound gets two
// outputs, both named out, and A.out feeds the inner side of each.
TEST_F(CreateCompoundCommandTest, EachOutsideConnectionGetsAPairOfItsOwn)
{
    AddRefWrapper<Node> a = doc.addNode(doc.top(), "A", {}, {"out"});
    AddRefWrapper<Node> x = doc.addNode(doc.top(), "X", {"in"}, {});
    AddRefWrapper<Node> y = doc.addNode(doc.top(), "Y", {"in"}, {});
    input(x, "in")->addConnection(output(a, "out"));
    input(y, "in")->addConnection(output(a, "out"));

    CreateCompoundCommand command;
    command.setNewCompoundName("Group");
    ASSERT_TRUE(collapse("Root", {"A"}, command));
    // The two pairs share one path, so Root.Group.out^ stands twice behind A.out. The text cannot
    // tell the pairs apart, which is why connectionFault is checked as well.
    EXPECT_EQ(network(), "Root: in[] out[] inner-in[] inner-out[]\n"
                         "  X: in[in:float{Root.Group.out}] out[]\n"
                         "  Y: in[in:float{Root.Group.out}] out[]\n"
                         "  Group: in[] out[out:float{Root.X.in} out:float{Root.Y.in}] inner-in[] "
                         "inner-out[out:float{Root.Group.A.out} out:float{Root.Group.A.out}]\n"
                         "    A: in[] out[out:float{Root.Group.out^,Root.Group.out^}]\n");
    EXPECT_EQ(connectionFault(*doc.root), "");
}

// The order of the new ports must not depend on the order in which nodes were chosen or added. The
// names decide: A's pair comes before B's in both runs.
TEST_F(CreateCompoundCommandTest, PairsFollowTheChosenNamesInSortedOrder)
{
    for (std::vector<const char*> order : {std::vector<const char*>{"A", "B"}, std::vector<const char*>{"B", "A"}}) {
        SCOPED_TRACE(order[0]);
        Document fresh;
        AddRefWrapper<Node> o = fresh.addNode(fresh.top(), "O", {}, {"out"});
        // B is added before A, so that following the order in the network would give the wrong
        // result too.
        AddRefWrapper<Node> b = fresh.addNode(fresh.top(), "B", {"b"}, {});
        AddRefWrapper<Node> a = fresh.addNode(fresh.top(), "A", {"a"}, {});
        input(b, "b")->addConnection(output(o, "out"));
        input(a, "a")->addConnection(output(o, "out"));

        CreateCompoundCommand command;
        ASSERT_TRUE(command.setParentCompound(&fresh, "Root"));
        for (const char* name : order)
            ASSERT_TRUE(command.addNodeToMove(name));
        ASSERT_TRUE(command.doit());
        AddRefWrapper<Node> group = fresh.findNodeFromPath("Root.Compound");
        ASSERT_TRUE(group);
        ASSERT_EQ(group->inputs().size(), 2);
        // The ports are named a and b after the nodes they lead to, which makes their order
        // visible.
        EXPECT_STREQ(group->inputs()[0]->getName(), "a");
        EXPECT_STREQ(group->inputs()[1]->getName(), "b");
        // The inner ports follow the same order as the outer ones.
        EXPECT_STREQ(group->getAsCompound()->innerInputs()[0]->getName(), "a");
    }
}

// The parent's inner input x is a source inside P, but it does not move with A. It counts as
// outside the selection, and its connection is led through a new pair like one from a node.
TEST_F(CreateCompoundCommandTest, AConnectionToTheParentsInnerInputIsRerouted)
{
    AddRefWrapper<HostCompound> parent = doc.addCompound(doc.top(), "P");
    doc.addCompoundPort(*parent, kPortInput, "x");
    AddRefWrapper<Node> a = doc.addNode(*parent, "A", {"in"}, {});
    input(a, "in")->addConnection(innerInput(*parent, "x"));

    CreateCompoundCommand command;
    ASSERT_TRUE(collapse("Root.P", {"A"}, command));
    EXPECT_STREQ(command.getCreatedCompoundPath(), "Root.P.Compound");
    // x^ now feeds the new compound's input, whose inner side feeds A. P's outer input x had no
    // source before and has none after.
    EXPECT_EQ(network(), "Root: in[] out[] inner-in[] inner-out[]\n"
                         "  P: in[x:float{}] out[] inner-in[x:float{Root.P.Compound.in}] inner-out[]\n"
                         "    Compound: in[in:float{Root.P.x^}] out[] inner-in[in:float{Root.P.Compound.A.in}] "
                         "inner-out[]\n"
                         "      A: in[in:float{Root.P.Compound.in^}] out[]\n");
    EXPECT_EQ(connectionFault(*doc.root), "");
}

// With no names given, doit still succeeds: it adds a compound without ports or content and leaves
// A where it is.
TEST_F(CreateCompoundCommandTest, AnEmptySelectionMakesAnEmptyCompound)
{
    doc.addNode(doc.top(), "A", {}, {});
    CreateCompoundCommand command;
    ASSERT_TRUE(collapse("Root", {}, command));
    EXPECT_STREQ(command.getCreatedCompoundPath(), "Root.Compound");
    EXPECT_EQ(network(), "Root: in[] out[] inner-in[] inner-out[]\n"
                         "  A: in[] out[]\n"
                         "  Compound: in[] out[] inner-in[] inner-out[]\n");
}

// A collapse cannot be taken back. undo and redo change nothing in any state; their result only
// tells whether there is a configuration waiting for doit.
TEST_F(CreateCompoundCommandTest, UndoAndRedoOnlyReportWhetherTheCommandIsConfigured)
{
    doc.addNode(doc.top(), "A", {}, {});
    CreateCompoundCommand command;
    // No parent has been set yet, so both report false.
    EXPECT_FALSE(command.undo(&doc));
    EXPECT_FALSE(command.redo(&doc));
    ASSERT_TRUE(command.setParentCompound(&doc, "Root"));
    ASSERT_TRUE(command.addNodeToMove("A"));
    const std::string before = network();
    // undo also wants a document, whereas redo reports true with a null one.
    EXPECT_FALSE(command.undo(nullptr));
    EXPECT_TRUE(command.undo(&doc));
    EXPECT_TRUE(command.redo(nullptr));
    EXPECT_EQ(network(), before);

    ASSERT_TRUE(command.doit());
    const std::string done = network();
    EXPECT_NE(done, before);
    // A successful doit uses up the configuration. Undo, redo, a second doit and further names are
    // all refused until a parent is set again.
    EXPECT_FALSE(command.undo(&doc));
    EXPECT_FALSE(command.redo(&doc));
    EXPECT_FALSE(command.doit());
    EXPECT_FALSE(command.addNodeToMove("A"));
    EXPECT_EQ(network(), done);
    // The failed calls do not clear the path of the compound that was made.
    EXPECT_STREQ(command.getCreatedCompoundPath(), "Root.Compound");
}

// Steps through the setup calls in an order where each result depends on what the earlier ones
// left behind, so the lines cannot be rearranged freely.
TEST_F(CreateCompoundCommandTest, ConfigurationFailures)
{
    // A node without a compound inside it, needed for the failing parent path further down.
    AddRefWrapper<Node> plain = Node::createNew(&doc, "Leaf");
    doc.top().nodes().add(plain);
    CreateCompoundCommand command;
    EXPECT_FALSE(command.setParentCompound(nullptr, "Root"));
    EXPECT_FALSE(command.addNodeToMove("Leaf"));
    ASSERT_TRUE(command.setParentCompound(&doc, "Root"));
    EXPECT_FALSE(command.addNodeToMove("Missing"));
    EXPECT_FALSE(command.addNodeToMove(nullptr));
    // A path naming no node keeps the compound; a node without compound leaves none.
    EXPECT_TRUE(command.setParentCompound(&doc, "Root.Nowhere"));
    // Proof that Root is still the parent, since Leaf is found in it.
    EXPECT_TRUE(command.addNodeToMove("Leaf"));
    // This path does name a node, but one that cannot be a parent. The earlier parent is dropped,
    // so the calls below fail although Leaf still exists.
    EXPECT_FALSE(command.setParentCompound(&doc, "Root.Leaf"));
    EXPECT_FALSE(command.addNodeToMove("Leaf"));
    EXPECT_FALSE(command.doit());
}

// A plain Compound from the library takes the place of the fixture's HostCompound as parent. No
// new compound comes from it, so doit must fail before it moves A or touches its connection.
TEST_F(CreateCompoundCommandTest, TheLibrarysOwnCompoundMakesNoNewCompound)
{
    // The node is created without a name; the path below finds it by the name given to its
    // compound.
    AddRefWrapper<Node> owner = Node::createNew(&doc, nullptr);
    Compound::createNew(owner, "Plain");
    doc.top().nodes().add(owner);
    AddRefWrapper<Node> o = doc.addNode(*owner->getAsCompound(), "O", {}, {"out"});
    AddRefWrapper<Node> a = doc.addNode(*owner->getAsCompound(), "A", {"in"}, {});
    input(a, "in")->addConnection(output(o, "out"));
    const std::string before = network();

    CreateCompoundCommand command;
    EXPECT_FALSE(collapse("Root.Plain", {"A"}, command));
    EXPECT_EQ(network(), before);
    EXPECT_STREQ(command.getCreatedCompoundPath(), "");
    // Unlike a successful doit, a failed one keeps the configuration. The result also shows that
    // collapse failed in doit and not while setting up.
    EXPECT_TRUE(command.redo(&doc)); // still configured
}

// Both nodes are called A and the name picks the first. The connection between them therefore
// crosses the new edge and needs a pair, although both ends carry a chosen name.
TEST_F(CreateCompoundCommandTest, ANamesakeOutsideTheSelectionStaysOutside)
{
    AddRefWrapper<Node> chosen = doc.addNode(doc.top(), "A", {"in"}, {});
    AddRefWrapper<Node> namesake = doc.addNode(doc.top(), "A", {}, {"out"});
    input(chosen, "in")->addConnection(output(namesake, "out"));

    CreateCompoundCommand command;
    ASSERT_TRUE(collapse("Root", {"A"}, command));
    // The A left in Root has the output and the moved one has the input; a mix-up of the two would
    // show at once.
    EXPECT_EQ(network(), "Root: in[] out[] inner-in[] inner-out[]\n"
                         "  A: in[] out[out:float{Root.Compound.in}]\n"
                         "  Compound: in[in:float{Root.A.out}] out[] inner-in[in:float{Root.Compound.A.in}] "
                         "inner-out[]\n"
                         "    A: in[in:float{Root.Compound.in^}] out[]\n");
}

// A move can fail on either side: the parent may keep a node, or the new compound may refuse it.
// In both cases doit returns true, and every node must end up in one of the two compounds with its
// connections complete.
TEST_F(CreateCompoundCommandTest, NodesThatCannotMoveKeepTheirConnections)
{
    // O feeds A, A feeds B; A and B are chosen. A node that stays in the parent is
    // connected as before, and a connection between a node that moved and one that
    // stayed goes through a pair of its own.
    struct Case {
        const char* what;
        bool parentKeepsNodes;
        bool newCompoundRefusesNodes;
        const char* kept;
        const char* network;
        const char* unwelcome = ""; ///< a node the parent will not take back
    };
    // The place of A and B in the text tells what happened. Before Compound they never left the
    // parent; after it they were taken out, refused and added again. They return as A, B although
    // B is chosen first.
    const Case cases[] = {
        {"parent keeps both", true, false, "",
         "Root: in[] out[] inner-in[] inner-out[]\n"
         "  O: in[] out[out:float{Root.A.in}]\n"
         "  A: in[in:float{Root.O.out}] out[out:float{Root.B.in}]\n"
         "  B: in[in:float{Root.A.out}] out[]\n"
         "  Compound: in[] out[] inner-in[] inner-out[]\n"},
        {"new compound refuses both", false, true, "",
         "Root: in[] out[] inner-in[] inner-out[]\n"
         "  O: in[] out[out:float{Root.A.in}]\n"
         "  Compound: in[] out[] inner-in[] inner-out[]\n"
         "  A: in[in:float{Root.O.out}] out[out:float{Root.B.in}]\n"
         "  B: in[in:float{Root.A.out}] out[]\n"},
        // The parent will not take A back either: A is put back all the same.
        {"new compound refuses both, parent refuses A back", false, true, "",
         "Root: in[] out[] inner-in[] inner-out[]\n"
         "  O: in[] out[out:float{Root.A.in}]\n"
         "  Compound: in[] out[] inner-in[] inner-out[]\n"
         "  A: in[in:float{Root.O.out}] out[out:float{Root.B.in}]\n"
         "  B: in[in:float{Root.A.out}] out[]\n",
         "A"},
        {"parent keeps B", false, false, "B",
         "Root: in[] out[] inner-in[] inner-out[]\n"
         "  O: in[] out[out:float{Root.Compound.in}]\n"
         "  B: in[in:float{Root.Compound.out}] out[]\n"
         "  Compound: in[in:float{Root.O.out}] out[out:float{Root.B.in}] inner-in[in:float{Root.Compound.A.in}] "
         "inner-out[out:float{Root.Compound.A.out}]\n"
         "    A: in[in:float{Root.Compound.in^}] out[out:float{Root.Compound.out^}]\n"},
        {"parent keeps A", false, false, "A",
         "Root: in[] out[] inner-in[] inner-out[]\n"
         "  O: in[] out[out:float{Root.A.in}]\n"
         "  A: in[in:float{Root.O.out}] out[out:float{Root.Compound.in}]\n"
         "  Compound: in[in:float{Root.A.out}] out[] inner-in[in:float{Root.Compound.B.in}] inner-out[]\n"
         "    B: in[in:float{Root.Compound.in^}] out[]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document fresh;
        AddRefWrapper<Node> o = fresh.addNode(fresh.top(), "O", {}, {"out"});
        AddRefWrapper<Node> a = fresh.addNode(fresh.top(), "A", {"in"}, {"out"});
        AddRefWrapper<Node> b = fresh.addNode(fresh.top(), "B", {"in"}, {});
        input(a, "in")->addConnection(output(o, "out"));
        input(b, "in")->addConnection(output(a, "out"));
        // The two flags apply to every node, while the sets below single out nodes by name.
        fresh.top().refuseNodeRemove = c.parentKeepsNodes;
        fresh.top().newCompoundsRefuseNodes = c.newCompoundRefusesNodes;
        if (*c.kept)
            fresh.top().keptNodes.insert(c.kept);
        if (*c.unwelcome)
            fresh.top().unwelcomeNodes.insert(c.unwelcome);
        {
            // The command is destroyed before the network is examined, so the result must not
            // depend on anything the command holds.
            CreateCompoundCommand command;
            ASSERT_TRUE(command.setParentCompound(&fresh, "Root"));
            ASSERT_TRUE(command.addNodeToMove("B"));
            ASSERT_TRUE(command.addNodeToMove("A"));
            // Success means that the compound was made, not that all chosen nodes moved into it.
            ASSERT_TRUE(command.doit());
        }
        EXPECT_EQ(describe(*fresh.root), c.network);
        EXPECT_EQ(connectionFault(*fresh.root), "");
    }
}

// The selection can be out of date by the time doit runs. Nodes that have left the parent since
// are passed over, with no use made of their ports or connections.
TEST_F(CreateCompoundCommandTest, AChosenNodeThatLeftTheParentIsNotMoved)
{
    AddRefWrapper<Node> o = doc.addNode(doc.top(), "O", {}, {"out"});
    AddRefWrapper<Node> a = doc.addNode(doc.top(), "A", {"in"}, {});
    AddRefWrapper<Node> b = doc.addNode(doc.top(), "B", {"in"}, {});
    input(a, "in")->addConnection(output(o, "out"));
    input(b, "in")->addConnection(output(o, "out"));

    CreateCompoundCommand command;
    ASSERT_TRUE(command.setParentCompound(&doc, "Root"));
    ASSERT_TRUE(command.addNodeToMove("A"));
    ASSERT_TRUE(command.addNodeToMove("B"));
    // B leaves and its source goes away: B's input still lists a port that is gone.
    doc.top().removeNode("B");
    // The test's handle to O is dropped next, so O and its port can really go away and not just
    // leave the compound.
    doc.top().removeNode("O");
    o = nullptr;
    ASSERT_TRUE(command.doit());
    // Only A moves. B is not brought back, and no pair is made, as A has no source any more.
    EXPECT_EQ(network(), "Root: in[] out[] inner-in[] inner-out[]\n"
                         "  Compound: in[] out[] inner-in[] inner-out[]\n"
                         "    A: in[in:float{}] out[]\n");
}

// Before a node can move, its outside connections have to be taken apart, and the owner of the
// output end may refuse. A node caught by this stays in the parent, while the other chosen nodes
// still move.
TEST_F(CreateCompoundCommandTest, ARefusedRemovalKeepsThatNodeWhereItWasWithItsConnections)
{
    // O feeds A, A feeds B and X; A and B are chosen. The end whose owner decides
    // about a removal refuses: A stays, with every connection at both ends.
    struct Case {
        const char* what;
        const char* refusing;
        const char* network;
    };
    // In the first case O holds on to A, so only B moves, and A to B gets a pair. In the second A
    // lets nothing go: A stays, and its connection to B runs straight into the new compound.
    const Case cases[] = {
        {"the outside source keeps its connection", "O",
         "Root: in[] out[] inner-in[] inner-out[]\n"
         "  O: in[] out[out:float{Root.A.in}]\n"
         "  A: in[in:float{Root.O.out}] out[out:float{Root.Compound.in,Root.X.in}]\n"
         "  X: in[in:float{Root.A.out}] out[]\n"
         "  Compound: in[in:float{Root.A.out}] out[] inner-in[in:float{Root.Compound.B.in}] inner-out[]\n"
         "    B: in[in:float{Root.Compound.in^}] out[]\n"},
        // A refuses to let B go as well, so that connection stays as it was, across the edge.
        {"the chosen node keeps its output's connections", "A",
         "Root: in[] out[] inner-in[] inner-out[]\n"
         "  O: in[] out[out:float{Root.A.in}]\n"
         "  A: in[in:float{Root.O.out}] out[out:float{Root.Compound.B.in,Root.X.in}]\n"
         "  X: in[in:float{Root.A.out}] out[]\n"
         "  Compound: in[] out[] inner-in[] inner-out[]\n"
         "    B: in[in:float{Root.A.out}] out[]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document fresh;
        AddRefWrapper<Node> o = fresh.addNode(fresh.top(), "O", {}, {"out"});
        AddRefWrapper<Node> a = fresh.addNode(fresh.top(), "A", {"in"}, {"out"});
        AddRefWrapper<Node> x = fresh.addNode(fresh.top(), "X", {"in"}, {});
        AddRefWrapper<Node> b = fresh.addNode(fresh.top(), "B", {"in"}, {});
        input(a, "in")->addConnection(output(o, "out"));
        input(x, "in")->addConnection(output(a, "out"));
        // B is connected after X, yet the expected texts list it first: without the second
        // argument describe does not follow the order of connection.
        input(b, "in")->addConnection(output(a, "out"));
        // The node is looked up by name because each case picks another one to refuse.
        static_cast<GuardedNode&>(*fresh.top().nodes()[c.refusing]).refuseDisconnections = true;
        CreateCompoundCommand command;
        ASSERT_TRUE(command.setParentCompound(&fresh, "Root"));
        ASSERT_TRUE(command.addNodeToMove("A"));
        ASSERT_TRUE(command.addNodeToMove("B"));
        ASSERT_TRUE(command.doit());
        EXPECT_EQ(describe(*fresh.root), c.network);
        EXPECT_EQ(connectionFault(*fresh.root), "");
        // No port is left listing a peer that goes away.
        fresh.top().removeNode("O");
        o = nullptr;
        EXPECT_EQ(connectionFault(*fresh.root), "");
    }
}

// Here making the new connections fails, and not removing the old ones. What happens to A depends
// on when the refusal comes, but in both cases its connections stay direct and in their old
// places.
TEST_F(CreateCompoundCommandTest, ARefusedRouteThroughAPairLeavesItsConnectionAsItWas)
{
    // O feeds A and X; A feeds X; A is chosen. The route outside the new
    // compound is asked for before A moves: refused, A stays where it was. The
    // route inside is asked for after: refused, the connection stays straight
    // across the new compound's edge, and its pair goes.
    struct Case {
        const char* what;
        bool outsideRefuses;
        const char* network;
    };
    // With the outside refusing, A stays in Root beside an empty compound. With the inside
    // refusing, A has already moved and is not brought back; its paths change to Root.Compound.A,
    // and the compound has no ports left over.
    const Case cases[] = {
        {"the outside source refuses", true,
         "Root: in[] out[] inner-in[] inner-out[]\n"
         "  O: in[] out[out:float{Root.X.more,Root.A.in,Root.X.in}]\n"
         "  A: in[in:float{Root.O.out}] out[out:float{Root.X.in}]\n"
         "  X: in[in:float{Root.O.out,Root.A.out} more:float{Root.O.out}] out[]\n"
         "  Compound: in[] out[] inner-in[] inner-out[]\n"},
        {"the new compound refuses", false,
         "Root: in[] out[] inner-in[] inner-out[]\n"
         "  O: in[] out[out:float{Root.X.more,Root.Compound.A.in,Root.X.in}]\n"
         "  X: in[in:float{Root.O.out,Root.Compound.A.out} more:float{Root.O.out}] out[]\n"
         "  Compound: in[] out[] inner-in[] inner-out[]\n"
         "    A: in[in:float{Root.O.out}] out[out:float{Root.X.in}]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document fresh;
        AddRefWrapper<Node> o = fresh.addNode(fresh.top(), "O", {}, {"out"});
        AddRefWrapper<Node> a = fresh.addNode(fresh.top(), "A", {"in"}, {"out"});
        AddRefWrapper<Node> x = fresh.addNode(fresh.top(), "X", {"in", "more"}, {});
        // O.out lists X.more, A.in, X.in. A.in stands in the middle, so a connection that was
        // removed and added at the end again would be noticed.
        output(o, "out")->addConnection(input(x, "more"));
        input(a, "in")->addConnection(output(o, "out"));
        output(o, "out")->addConnection(input(x, "in"));
        input(x, "in")->addConnection(output(a, "out"));
        // Exactly one side refuses in each case, so the expected text belongs to one cause.
        static_cast<GuardedNode&>(*o).refuseConnections = c.outsideRefuses;
        fresh.top().newCompoundsRefuseConnections = !c.outsideRefuses;
        CreateCompoundCommand command;
        ASSERT_TRUE(command.setParentCompound(&fresh, "Root"));
        ASSERT_TRUE(command.addNodeToMove("A"));
        ASSERT_TRUE(command.doit());
        // The order of connections is compared too, as the undone route must leave no change in
        // it.
        EXPECT_EQ(describe(*fresh.root, true), c.network);
        EXPECT_EQ(connectionFault(*fresh.root), "");
    }
}

// Unusual connections that the collapse must survive without leaving one-sided entries. No network
// text is expected for them; what counts is that A moved and that both ends of each connection
// agree.
TEST_F(CreateCompoundCommandTest, EveryConnectionIsRecordedAtBothEndsAfterACollapse)
{
    // Connections that addConnection allows, if few networks have them; A is chosen.
    struct Case {
        const char* what;
        std::function<void(Document&, const AddRefWrapper<Node>& a)> connect;
    };
    // The cases mix connections within A with ones that reach outside it. Output to output, a port
    // to itself and a doubled pair are where code that assumes one output and one input per
    // connection would go wrong.
    const Case cases[] = {
        {"two outputs of the moved node",
         [](Document&, const AddRefWrapper<Node>& a) { output(a, "out")->addConnection(output(a, "more")); }},
        {"an output connected to itself",
         [](Document&, const AddRefWrapper<Node>& a) { output(a, "out")->addConnection(output(a, "out")); }},
        {"an output and an outside output",
         [](Document& doc, const AddRefWrapper<Node>& a) {
             output(a, "out")->addConnection(output(doc.addNode(doc.top(), "O", {}, {"out"}), "out"));
         }},
        {"a connection made twice from outside",
         [](Document& doc, const AddRefWrapper<Node>& a) {
             AddRefWrapper<Port> source = output(doc.addNode(doc.top(), "O", {}, {"out"}), "out");
             source->addConnection(input(a, "in"));
             source->addConnection(input(a, "in"));
         }},
        {"an input and an output of the moved node",
         [](Document&, const AddRefWrapper<Node>& a) { output(a, "out")->addConnection(input(a, "in")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document fresh;
        AddRefWrapper<Node> a = fresh.addNode(fresh.top(), "A", {"in"}, {"out", "more"});
        c.connect(fresh, a);
        const std::string before = describe(*a);
        CreateCompoundCommand command;
        ASSERT_TRUE(command.setParentCompound(&fresh, "Root"));
        ASSERT_TRUE(command.addNodeToMove("A"));
        ASSERT_TRUE(command.doit());
        // The name is compared as a std::string, because two C strings would be compared by
        // address.
        EXPECT_EQ(a->getParentCompound()->getName(), std::string("Compound"));
        EXPECT_EQ(connectionFault(*fresh.root), "");
    }
}

// Only the ports of the chosen node itself are looked at. N sits inside G and was not chosen, so
// its connection from S gets no pair and runs straight across two edges after the move.
TEST_F(CreateCompoundCommandTest, ConnectionsInsideAMovedCompoundNodeAndAcrossItsEdgeStay)
{
    // S feeds the node N inside the chosen compound node G directly, and G's own
    // output feeds its own input.
    AddRefWrapper<Node> s = doc.addNode(doc.top(), "S", {}, {"out"});
    AddRefWrapper<HostCompound> g = doc.addCompound(doc.top(), "G");
    doc.addCompoundPort(*g, kPortInput, "x");
    doc.addCompoundPort(*g, kPortOutput, "y");
    AddRefWrapper<Node> n = doc.addNode(*g, "N", {"in"}, {});
    input(n, "in")->addConnection(output(s, "out"));
    // Both ends are outer ports of G. They move together, so this loop counts as inside the
    // selection and stays direct.
    output(g->getAsNode(), "y")->addConnection(input(g->getAsNode(), "x"));

    CreateCompoundCommand command;
    ASSERT_TRUE(collapse("Root", {"G"}, command));
    // The new compound has no ports at all, and only the paths have changed, now leading through
    // Root.Compound.G.
    EXPECT_EQ(network(), "Root: in[] out[] inner-in[] inner-out[]\n"
                         "  S: in[] out[out:float{Root.Compound.G.N.in}]\n"
                         "  Compound: in[] out[] inner-in[] inner-out[]\n"
                         "    G: in[x:float{Root.Compound.G.y}] out[y:float{Root.Compound.G.x}] inner-in[x:float{}] "
                         "inner-out[y:float{}]\n"
                         "      N: in[in:float{Root.S.out}] out[]\n");
    EXPECT_EQ(connectionFault(*doc.root), "");
}

// Reconnecting by name would find B's first input, the float, and leave the int one empty.
TEST_F(CreateCompoundCommandTest, TheVeryPortThatWasConnectedIsConnectedAgain)
{
    // B has two inputs named in, a float and an int; the second is fed by A
    // inside the selection and by O from outside. Position, not name, says which.
    AddRefWrapper<Node> o = doc.addNode(doc.top(), "O", {}, {"out"});
    AddRefWrapper<Node> a = doc.addNode(doc.top(), "A", {}, {});
    AddRefWrapper<Node> b = doc.addNode(doc.top(), "B", {"in"}, {});
    // The second input gets a type of its own, so the text shows which of the two ports named in
    // was connected again.
    AddRefWrapper<Port> aOut = a->outputs().addPort("out", doc.type("int"));
    AddRefWrapper<Port> second = b->inputs().addPort("in", doc.type("int"));
    second->addConnection(aOut);
    second->addConnection(output(o, "out"));

    CreateCompoundCommand command;
    ASSERT_TRUE(collapse("Root", {"A", "B"}, command));
    // The pair has type int, taken from B's port inside, although O.out is a float. The first
    // input stays empty.
    EXPECT_EQ(network(), "Root: in[] out[] inner-in[] inner-out[]\n"
                         "  O: in[] out[out:float{Root.Compound.in}]\n"
                         "  Compound: in[in:int{Root.O.out}] out[] inner-in[in:int{Root.Compound.B.in}] inner-out[]\n"
                         "    A: in[] out[out:int{Root.Compound.B.in}]\n"
                         "    B: in[in:float{} in:int{Root.Compound.A.out,Root.Compound.in^}] out[]\n");
    // Asked again with the order kept: the source inside the selection was connected first and
    // still stands before the rerouted one from outside.
    EXPECT_EQ(describe(*b, true), "B: in[in:float{} in:int{Root.Compound.A.out,Root.Compound.in^}] out[]\n");
    EXPECT_EQ(connectionFault(*doc.root), "");
}
