// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Metadata.h>
#include <quorl/ModifyCompoundPortCommand.h>
#include <quorl/NetworkCheck.h>

#include "commands/CommandFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Quorl;
using namespace QuorlTest;

namespace {

// S feeds the compound C's input a, whose inner input feeds N1 and N2; N1 feeds
// C's output r, which feeds T. The input b is free.
class ModifyCompoundPortCommandTest : public ::testing::Test {
protected:
    // Declared first because the initializers below build their nodes in doc, and members are
    // initialized in the order they are declared.
    Document doc;
    AddRefWrapper<HostCompound> c = doc.addCompound(doc.top(), "C");
    AddRefWrapper<Node> s = doc.addNode(doc.top(), "S", {}, {"out"});
    AddRefWrapper<Node> t = doc.addNode(doc.top(), "T", {"in"}, {});
    // The inner nodes start as empty handles. SetUp fills them once C has its ports.
    AddRefWrapper<Node> n1;
    AddRefWrapper<Node> n2;

    void SetUp() override
    {
        // The order of these calls fixes the positions the tests index by: a is input 0, b is
        // input 1, and r is the lone output. Only a asks for int, so a restored port that fell
        // back to the default type would show.
        doc.addCompoundPort(*c, kPortInput, "a", "int");
        doc.addCompoundPort(*c, kPortInput, "b");
        doc.addCompoundPort(*c, kPortOutput, "r");
        n1 = doc.addNode(*c, "N1", {"in"}, {"out"});
        n2 = doc.addNode(*c, "N2", {"in"}, {});
        // A connection may be added from either end: here the receiving input names its source,
        // while N1's out below names the port it feeds. The inner input a is connected to N1
        // before N2.
        input(c->getAsNode(), "a")->addConnection(output(s, "out"));
        input(n1, "in")->addConnection(innerInput(*c, "a"));
        input(n2, "in")->addConnection(innerInput(*c, "a"));
        output(n1, "out")->addConnection(innerOutput(*c, "r"));
        input(t, "in")->addConnection(output(c->getAsNode(), "r"));
    }

    // The whole tree as text, so one string comparison covers names, port order, types and
    // connections together.
    std::string network() { return describe(*doc.root); }

    // Expects a command already done once and the text taken before that doit. It leaves the
    // command undone, so the fixture is back at `before` and a caller may go on to another command
    // on the same document.
    void expectUndoRedo(ModifyCompoundPortCommand& command, const std::string& before)
    {
        const std::string after = network();
        // Comparing texts would not notice a network that is wrong in the same way each time, so
        // the connections are checked separately while the command is applied.
        EXPECT_EQ(connectionFault(*doc.root), "");
        command.undo(&doc);
        EXPECT_EQ(network(), before);
        command.redo(&doc);
        EXPECT_EQ(network(), after);
        // The second undo works on what the redo did, not on what doit did. It fails if redo
        // leaves records from the first apply behind.
        command.undo(&doc);
        EXPECT_EQ(network(), before);
    }
};

} // namespace

// A queuing call answers at once whether its request is acceptable, judged by the network as it
// stands, and a refused request must leave no trace in the queue. The single doit at the end shows
// what was really queued.
TEST_F(ModifyCompoundPortCommandTest, QueuingChecksQueueNothing)
{
    const std::string before = network();
    ModifyCompoundPortCommand command;
    EXPECT_FALSE(command.createPort(kPortInput, "new", "float")); // no compound yet
    EXPECT_FALSE(command.deletePort("a"));
    EXPECT_FALSE(command.renamePort("a", "z"));
    EXPECT_FALSE(command.setParentCompound(nullptr, "Root.C"));
    EXPECT_FALSE(command.setParentCompound(&doc, "Root.S")); // a node without compound
    EXPECT_FALSE(command.deletePort("a"));

    // A path to an existing node that has no compound fails and leaves the command without a
    // target. A path that leads to no node returns true and leaves the earlier target in place,
    // which is why the calls after it still work on C.
    ASSERT_TRUE(command.setParentCompound(&doc, "Root.C"));
    EXPECT_TRUE(command.setParentCompound(&doc, "Root.Nowhere")); // keeps Root.C
    // An unacceptable type name, or none, is refused while queuing rather than left for doit to
    // find out.
    EXPECT_FALSE(command.createPort(kPortInput, "new", "vector"));
    EXPECT_FALSE(command.createPort(kPortInput, "new", nullptr));
    EXPECT_FALSE(command.deletePort("in")); // a port of an inner node, not of the compound
    EXPECT_FALSE(command.renamePort("missing", "z"));
    EXPECT_FALSE(command.renamePort("a", nullptr));
    ASSERT_TRUE(command.createPort(kPortOutput, "queued", "float"));
    EXPECT_FALSE(command.deletePort("queued")); // it does not exist until doit
    // The type float was accepted just above, so the missing runtime is what makes the next call
    // fail: creating a port needs it at queuing time.
    doc.runtime = nullptr;
    EXPECT_FALSE(command.createPort(kPortInput, "new", "float"));

    // The runtime is still null here, yet the queued output is made, so doit can carry out a
    // creation without it.
    EXPECT_TRUE(command.doit());
    // The output r from SetUp plus the queued one makes 2.
    EXPECT_EQ(c->innerOutputs().size(), 2); // only the one creation was queued
    command.undo(&doc);
    EXPECT_EQ(network(), before);
}

// Both orders must end in the same network, because an apply carries out its renames before its
// deletions and ignores the order in which the two kinds were queued.
TEST_F(ModifyCompoundPortCommandTest, RenamesComeBeforeDeletionsWhateverTheCallOrder)
{
    const std::string before = network();
    // Both passes share one document. That works because expectUndoRedo ends with an undo, so the
    // second pass starts from the same network as the first.
    for (bool deleteFirst : {true, false}) {
        SCOPED_TRACE(deleteFirst);
        ModifyCompoundPortCommand command;
        ASSERT_TRUE(command.setParentCompound(&doc, "Root.C"));
        if (deleteFirst) {
            ASSERT_TRUE(command.deletePort("a"));
        }
        // Accepted even with a deletion of a already queued, since a stays in the network until
        // doit.
        ASSERT_TRUE(command.renamePort("a", "z"));
        if (!deleteFirst) {
            ASSERT_TRUE(command.deletePort("a"));
        }
        // The result is true although the deletion has nothing to act on. A request that cannot be
        // carried out is no failure of doit itself.
        ASSERT_TRUE(command.doit());
        // The rename took the name, so the deletion found nothing.
        EXPECT_STREQ(c->innerInputs()[0]->getName(), "z");
        EXPECT_STREQ(c->getAsNode()->inputs()[0]->getName(), "z");
        // The rename keeps the port and its connections: N1 is still fed by the same inner input,
        // now found under z.
        EXPECT_EQ(input(n1, "in")->connectedTo()[0], innerInput(*c, "z"));
        expectUndoRedo(command, before);
    }
}

// On apply the rename frees the name a before the creation takes it, so inputs a, b become z, b,
// a. Undo has to go the other way round: if z became a again first, two inputs would carry that
// name at once.
TEST_F(ModifyCompoundPortCommandTest, UndoRemovesACreatedPairBeforeARenameTakesItsNameBack)
{
    const std::string before = network();
    ModifyCompoundPortCommand command;
    ASSERT_TRUE(command.setParentCompound(&doc, "Root.C"));
    // Queuing accepts a name that is still in use, because the rename queued next will have freed
    // it by the time the port is made.
    ASSERT_TRUE(command.createPort(kPortInput, "a", "float"));
    ASSERT_TRUE(command.renamePort("a", "z"));
    ASSERT_TRUE(command.doit());
    EXPECT_STREQ(c->innerInputs()[0]->getName(), "z");
    // A created pair goes to the end of its list, behind z at 0 and b at 1.
    EXPECT_STREQ(c->innerInputs()[2]->getName(), "a");
    expectUndoRedo(command, before);
}

TEST_F(ModifyCompoundPortCommandTest, ACreatedPairIsUndoneAndRedone)
{
    const std::string before = network();
    ModifyCompoundPortCommand command;
    ASSERT_TRUE(command.setParentCompound(&doc, "Root.C"));
    ASSERT_TRUE(command.createPort(kPortInput, "new", "int"));
    ASSERT_TRUE(command.doit());
    // The inputs a and b from SetUp plus the new one.
    ASSERT_EQ(c->innerInputs().size(), 3);
    EXPECT_STREQ(c->getAsNode()->inputs()[2]->getName(), "new");
    // The type is looked up on the inner port and the position on the node's port, so both halves
    // of the pair are covered.
    EXPECT_EQ(innerInput(*c, "new")->getDataType(), doc.type("int"));
    expectUndoRedo(command, before);
}

TEST_F(ModifyCompoundPortCommandTest, ADeletedPairComesBackWithItsPlaceTypeAndConnections)
{
    const std::string before = network();
    // One input and one output, since the two kinds live in separate lists and their connections
    // run in opposite directions.
    for (const char* name : {"a", "r"}) {
        SCOPED_TRACE(name);
        ModifyCompoundPortCommand command;
        ASSERT_TRUE(command.setParentCompound(&doc, "Root.C"));
        ASSERT_TRUE(command.deletePort(name));
        ASSERT_TRUE(command.doit());
        // The same four lookups serve both names. For a the input lookups matter and for r the
        // output ones; the other two find nothing either way.
        EXPECT_FALSE(innerInput(*c, name));
        EXPECT_FALSE(innerOutput(*c, name));
        EXPECT_FALSE(input(c->getAsNode(), name));
        EXPECT_FALSE(output(c->getAsNode(), name));
        expectUndoRedo(command, before);
    }
    // The input a: back at position 0, feeding both inner nodes, fed by S, as an int.
    EXPECT_EQ(network(), before);
    EXPECT_EQ(c->innerInputs()[0]->getDataType(), doc.type("int"));
}

// Here the source is not a sibling node's output but an inner input of the enclosing compound, so
// the connection to restore ends on a port of the parent itself.
TEST_F(ModifyCompoundPortCommandTest, ADeletedPairFedByTheParentsInnerInputGetsItBack)
{
    doc.addCompoundPort(doc.top(), kPortInput, "feed");
    input(c->getAsNode(), "b")->addConnection(innerInput(doc.top(), "feed"));
    const std::string before = network();
    ModifyCompoundPortCommand command;
    ASSERT_TRUE(command.setParentCompound(&doc, "Root.C"));
    ASSERT_TRUE(command.deletePort("b"));
    ASSERT_TRUE(command.doit());
    // The deletion has to end the connection at its far end too, or the parent's port would still
    // point at a port that has left the network.
    EXPECT_FALSE(innerInput(doc.top(), "feed")->isConnected());
    expectUndoRedo(command, before);
}

// The inputs a, b, d stand at 0, 1, 2. Once a is gone, d stands at 1, so a recorded position is
// right only against the list as it stood when the port left it. Undo must restore the two so that
// the result is a, b, d again.
TEST_F(ModifyCompoundPortCommandTest, TwoDeletionsFromOneListComeBackInTheirOldOrder)
{
    doc.addCompoundPort(*c, kPortInput, "d");
    const std::string before = network();
    ModifyCompoundPortCommand command;
    ASSERT_TRUE(command.setParentCompound(&doc, "Root.C"));
    ASSERT_TRUE(command.deletePort("a"));
    ASSERT_TRUE(command.deletePort("d"));
    ASSERT_TRUE(command.doit());
    ASSERT_EQ(c->innerInputs().size(), 1);
    expectUndoRedo(command, before);
    // The inner port and the node's port of a pair must share one index, so the reverse port of
    // inner input i has to be the node's input i, for the restored pairs as well as for b.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(c->getReversePort(c->innerInputs()[i]), c->getAsNode()->inputs()[i]);
}

TEST_F(ModifyCompoundPortCommandTest, ARefusedMoveOnUndoKeepsTheRestoredPairAtOnePosition)
{
    // Either side refusing to move the restored pair back leaves both ports at
    // the end, never one of them at its old place and the other at the end.
    struct Case {
        const char* what;
        // Copied to the compound's refusePortMove, which governs moves in its inner port list.
        bool compoundRefuses;
        // Copied to the refusePortMove of the node that owns the compound, which governs moves in
        // the node's own port list.
        bool ownerRefuses;
    };
    const Case cases[] = {{"compound refuses", true, false}, {"owner node refuses", false, true}};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        Document fresh;
        AddRefWrapper<HostCompound> compound = fresh.addCompound(fresh.top(), "C");
        fresh.addCompoundPort(*compound, kPortInput, "a");
        fresh.addCompoundPort(*compound, kPortInput, "b");
        AddRefWrapper<Node> n = fresh.addNode(*compound, "N", {"in"}, {});
        input(n, "in")->addConnection(innerInput(*compound, "a"));
        ModifyCompoundPortCommand command;
        ASSERT_TRUE(command.setParentCompound(&fresh, "Root.C"));
        ASSERT_TRUE(command.deletePort("a"));
        ASSERT_TRUE(command.doit());

        // Set after doit, so the deletion itself runs unhindered and only undo meets the refusal.
        compound->refusePortMove = testCase.compoundRefuses;
        // static_cast is not checked at run time, so this relies on the document's nodes being
        // GuardedNode objects.
        static_cast<GuardedNode&>(*compound->getAsNode()).refusePortMove = testCase.ownerRefuses;
        command.undo(&fresh);
        // The inputs were a, b. The pair comes back behind b in both lists and cannot return to
        // position 0. N is connected to a again all the same, so a refused move costs the pair its
        // place and nothing else. A name ending in ^ is the compound's inner port.
        EXPECT_EQ(describe(*fresh.root), "Root: in[] out[] inner-in[] inner-out[]\n"
                                         "  C: in[b:float{} a:float{}] out[] inner-in[b:float{} a:float{Root.C.N.in}] "
                                         "inner-out[]\n"
                                         "    N: in[in:float{Root.C.a^}] out[]\n");
        EXPECT_EQ(connectionFault(*fresh.root), "");
    }
}

TEST_F(ModifyCompoundPortCommandTest, ARenameTheCompoundRefusesLeavesBothPortsOneName)
{
    const std::string before = network();
    // The compound is not asked while renames are queued, so renamePort still returns true for z
    // and the refusal shows only during doit.
    c->refusedPortNames.insert("z");
    ModifyCompoundPortCommand command;
    ASSERT_TRUE(command.setParentCompound(&doc, "Root.C"));
    ASSERT_TRUE(command.renamePort("a", "z"));
    // A second rename that is allowed, to show that one refusal does not stop the rest of the
    // queue.
    ASSERT_TRUE(command.renamePort("b", "y"));
    ASSERT_TRUE(command.doit());
    // The node's side must stay a because the compound's side did. Taking z on one side alone
    // would break the pair's shared name.
    EXPECT_STREQ(c->getAsNode()->inputs()[0]->getName(), "a");
    EXPECT_STREQ(c->getAsNode()->inputs()[1]->getName(), "y");
    EXPECT_STREQ(c->innerInputs()[1]->getName(), "y");
    expectUndoRedo(command, before);
}

TEST_F(ModifyCompoundPortCommandTest, ARefusedDeletionKeepsItsConnectionsUntilARedoSucceeds)
{
    const std::string before = network();
    c->refusePortRemove = true;
    ModifyCompoundPortCommand command;
    ASSERT_TRUE(command.setParentCompound(&doc, "Root.C"));
    ASSERT_TRUE(command.deletePort("a"));
    ASSERT_TRUE(command.doit());
    // The text includes the connections, so a refused deletion may not leave them ended: a is
    // still fed by S and still feeds N1 and N2.
    EXPECT_EQ(network(), before);
    EXPECT_EQ(connectionFault(*doc.root), "");
    // Nothing was deleted, so undo has nothing to put back and must not add a second a or a second
    // set of connections.
    command.undo(&doc);
    EXPECT_EQ(network(), before);

    // Each apply tries again, and what succeeds is undone.
    c->refusePortRemove = false;
    command.redo(&doc);
    EXPECT_FALSE(innerInput(*c, "a"));
    command.undo(&doc);
    EXPECT_EQ(network(), before);
}

// Whether undo takes a rename back must depend on the latest apply. The first one finds no port b
// and the second one does, so a result remembered from doit would leave z in place at the end.
TEST_F(ModifyCompoundPortCommandTest, ARenameThatFailedOnceIsUndoneAfterARedoApplies)
{
    const std::string before = network();
    ModifyCompoundPortCommand command;
    ASSERT_TRUE(command.setParentCompound(&doc, "Root.C"));
    ASSERT_TRUE(command.renamePort("b", "z"));
    // The host renames the pair before doit, so the rename finds nothing.
    innerInput(*c, "b")->setName("q");
    input(c->getAsNode(), "b")->setName("q");
    ASSERT_TRUE(command.doit());
    // Must leave q alone: the rename was not carried out, so there is nothing to take back.
    command.undo(&doc);
    // Both halves get their old name again by hand, so that the redo finds the pair b it was
    // queued for.
    innerInput(*c, "q")->setName("b");
    input(c->getAsNode(), "q")->setName("b");

    command.redo(&doc);
    EXPECT_STREQ(c->innerInputs()[1]->getName(), "z");
    command.undo(&doc);
    EXPECT_EQ(network(), before);
}

// After a refused creation the name extra belongs to a pair the command did not make. An undo that
// went by name, or by the record of the first doit, would delete the host's pair.
TEST_F(ModifyCompoundPortCommandTest, UndoingARefusedCreationLeavesANamesakeAlone)
{
    ModifyCompoundPortCommand command;
    ASSERT_TRUE(command.setParentCompound(&doc, "Root.C"));
    ASSERT_TRUE(command.createPort(kPortInput, "extra", "float"));
    // This first round succeeds on purpose, so that the command has once held a created pair of
    // its own before the refusal.
    ASSERT_TRUE(command.doit());
    command.undo(&doc);
    // The host makes a pair of that name itself; then the creation is refused.
    doc.addCompoundPort(*c, kPortInput, "extra");
    const std::string hostMade = network();
    c->refusePortAdd = true;
    command.redo(&doc);
    command.undo(&doc);
    EXPECT_EQ(network(), hostMade);
}

// Having no target and having nothing queued both count as success, and undo and redo after an
// empty apply must be harmless.
TEST_F(ModifyCompoundPortCommandTest, EmptyQueuesChangeNothing)
{
    const std::string before = network();
    ModifyCompoundPortCommand command;
    EXPECT_TRUE(command.doit()); // without compound
    ASSERT_TRUE(command.setParentCompound(&doc, "Root.C"));
    EXPECT_TRUE(command.doit());
    command.undo(&doc);
    command.redo(&doc);
    EXPECT_EQ(network(), before);
}

namespace {

// A compound C with pairs a (input) and b (output) inside a fresh document,
// each case queuing onto a command that the test then does, undoes and redoes.
struct PairCase {
    const char* what;
    // Runs before the starting text is taken, so what it adds belongs to the state that undo must
    // restore.
    std::function<void(Document&, HostCompound&)> build;
    // A failing ASSERT_TRUE in here ends only this lambda and not the test that called it, so the
    // test goes on to doit with whatever was queued.
    std::function<void(ModifyCompoundPortCommand&)> queue;
};

} // namespace

// Inputs and outputs may share a name, so in many of these cases a name alone does not tell which
// pair is meant. Undo has to work on the very pairs the apply touched and must put connections
// back at their old places.
TEST(ModifyCompoundPortUndo, ActsOnThePairsTheApplyMadeAndGivesBackEveryConnection)
{
    const PairCase cases[] = {
        {"rename an output to the name of an input", [](Document&, HostCompound&) {},
         [](ModifyCompoundPortCommand& command) { ASSERT_TRUE(command.renamePort("b", "a")); }},
        {"create an output named like an input whose inner port is connected",
         [](Document& doc, HostCompound& c) {
             // The connected inner input a is what undo could hit by mistake when it removes the
             // created output a.
             innerInput(c, "a")->addConnection(input(doc.addNode(c, "In", {"i"}, {}), "i"));
         },
         [](ModifyCompoundPortCommand& command) { ASSERT_TRUE(command.createPort(kPortOutput, "a", "float")); }},
        {"rename an input to the name of an output deleted in the same apply", [](Document&, HostCompound&) {},
         [](ModifyCompoundPortCommand& command) {
             // Renames go first, so when the deletion of b runs there may be both an input and an
             // output of that name.
             ASSERT_TRUE(command.deletePort("b"));
             ASSERT_TRUE(command.renamePort("a", "b"));
         }},
        {"create an input named like an output deleted in the same apply", [](Document&, HostCompound&) {},
         [](ModifyCompoundPortCommand& command) {
             // Undo has to remove the created input b and bring back the output b, two pairs of
             // one name but of different kinds.
             ASSERT_TRUE(command.deletePort("b"));
             ASSERT_TRUE(command.createPort(kPortInput, "b", "float"));
         }},
        {"a rename the owner node refuses after its compound agreed",
         [](Document&, HostCompound& c) { static_cast<GuardedNode&>(*c.getAsNode()).refusePortNames = true; },
         [](ModifyCompoundPortCommand& command) {
             ASSERT_TRUE(command.renamePort("a", "z"));
             // The refused rename changes nothing in the end, so without this deletion the test's
             // check that the apply changed the network would fail.
             ASSERT_TRUE(command.deletePort("b"));
         }},
        {"delete an output that feeds its own node's input",
         [](Document&, HostCompound& c) { output(c.getAsNode(), "b")->addConnection(input(c.getAsNode(), "a")); },
         [](ModifyCompoundPortCommand& command) { ASSERT_TRUE(command.deletePort("b")); }},
        {"delete an input fed by its own node's output",
         [](Document&, HostCompound& c) { output(c.getAsNode(), "b")->addConnection(input(c.getAsNode(), "a")); },
         [](ModifyCompoundPortCommand& command) { ASSERT_TRUE(command.deletePort("a")); }},
        {"delete both pairs of a feedback connection",
         [](Document&, HostCompound& c) { output(c.getAsNode(), "b")->addConnection(input(c.getAsNode(), "a")); },
         [](ModifyCompoundPortCommand& command) {
             // The connection loses both of its ends in one apply. On undo it can be made again
             // only when both pairs are back, and then just once, although each of the two pairs
             // had it.
             ASSERT_TRUE(command.deletePort("b"));
             ASSERT_TRUE(command.deletePort("a"));
         }},
        {"delete an output that feeds a node inside another compound node",
         [](Document& doc, HostCompound& c) {
             AddRefWrapper<HostCompound> d = doc.addCompound(doc.top(), "D");
             AddRefWrapper<Node> inside = doc.addNode(*d, "A", {"in"}, {});
             // The two ends lie in different compounds, C directly under the top and A inside D,
             // so the connection is asked of the top compound by node and port name.
             ASSERT_FALSE(!doc.top().makeConnection(c.getAsNode(), "b", inside, "in"));
         },
         [](ModifyCompoundPortCommand& command) { ASSERT_TRUE(command.deletePort("b")); }},
        {"delete pairs whose connections are doubled and stand amid others",
         [](Document& doc, HostCompound& c) {
             AddRefWrapper<Port> source = output(doc.addNode(doc.top(), "S", {}, {"out"}), "out");
             AddRefWrapper<Port> other = input(doc.addNode(doc.top(), "T", {"in"}, {}), "in");
             AddRefWrapper<Port> inner = input(doc.addNode(c, "N", {"in"}, {}), "in");
             // The source's connections read T, a, a, T. Undo must give back both connections to
             // a, and between the two to T, not one of them or both at the end.
             source->addConnection(other);
             source->addConnection(input(c.getAsNode(), "a"));
             source->addConnection(input(c.getAsNode(), "a"));
             source->addConnection(other);
             // On the inner side N is connected to M first and then twice to a, so the restored
             // pair belongs behind M.
             inner->addConnection(output(doc.addNode(c, "M", {}, {"out"}), "out"));
             inner->addConnection(innerInput(c, "a"));
             inner->addConnection(innerInput(c, "a"));
         },
         [](ModifyCompoundPortCommand& command) { ASSERT_TRUE(command.deletePort("a")); }},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc;
        AddRefWrapper<HostCompound> compound = doc.addCompound(doc.top(), "C");
        doc.addCompoundPort(*compound, kPortInput, "a");
        doc.addCompoundPort(*compound, kPortOutput, "b");
        c.build(doc, *compound);
        const std::string before = describe(*doc.root, true);
        ModifyCompoundPortCommand command;
        ASSERT_TRUE(command.setParentCompound(&doc, "Root.C"));
        c.queue(command);
        ASSERT_TRUE(command.doit());
        const std::string after = describe(*doc.root, true);
        // Guards against a case that does nothing, for which the undo checks below would pass
        // without proving anything.
        EXPECT_NE(after, before);
        EXPECT_EQ(connectionFault(*doc.root), "");
        command.undo(&doc);
        EXPECT_EQ(describe(*doc.root, true), before);
        command.redo(&doc);
        EXPECT_EQ(describe(*doc.root, true), after);
        command.undo(&doc);
        EXPECT_EQ(describe(*doc.root, true), before);
        EXPECT_EQ(connectionFault(*doc.root), "");
    }
}

// The two halves carry different settings, a default value on the node's port and a hidden flag on
// the inner one, so undo must restore each half from its own record.
TEST(ModifyCompoundPortUndo, ADeletedPairGetsBackItsDefaultValuesAndHiddenFlags)
{
    Document doc;
    AddRefWrapper<HostCompound> compound = doc.addCompound(doc.top(), "C");
    doc.addCompoundPort(*compound, kPortInput, "a");
    input(compound->getAsNode(), "a")->setPortDefaultValue("0.5");
    innerInput(*compound, "a")->hidePort(true);
    ModifyCompoundPortCommand command;
    ASSERT_TRUE(command.setParentCompound(&doc, "Root.C"));
    ASSERT_TRUE(command.deletePort("a"));
    ASSERT_TRUE(command.doit());
    command.undo(&doc);
    EXPECT_STREQ(input(compound->getAsNode(), "a")->getPortDefaultValue(), "0.5");
    // The hidden flag was set on the inner port and must not spill over to the node's port.
    EXPECT_FALSE(input(compound->getAsNode(), "a")->isPortHidden());
    EXPECT_TRUE(innerInput(*compound, "a")->isPortHidden());
}

// The compound node's own hook takes it out of the network while its pair is
// deleted: the pair's connection to the parent's inner input stays ended, on
// undo too, since it would reach from the network into a piece outside it.
TEST(ModifyCompoundPortUndo, AConnectionIntoAPieceAHookTookOutIsNotMadeAgain)
{
    Document doc;
    doc.addCompoundPort(doc.top(), kPortInput, "x");
    AddRefWrapper<HostCompound> compound = doc.addCompound(doc.top(), "C");
    doc.addCompoundPort(*compound, kPortInput, "b");
    // Keeps the node alive for the rest of the test after the hook has taken it out of the top
    // compound.
    const AddRefWrapper<Node> owner = compound->getAsNode();
    ASSERT_TRUE(input(owner, "b")->addConnection(innerInput(doc.top(), "x")));
    Node* leaving = owner.get(); // a handle here would keep the node alive through its own hook
    dynamic_cast<GuardedNode&>(*owner).whenPortLeaves = [&doc, leaving] {
        // Removes the node only while it is the one listed as C, so a further call of the hook
        // does nothing.
        if (doc.top().nodes()["C"].get() == leaving)
            doc.top().nodes().remove(AddRefWrapper<Node>(leaving));
    };
    ModifyCompoundPortCommand command;
    ASSERT_TRUE(command.setParentCompound(&doc, "Root.C"));
    ASSERT_TRUE(command.deletePort("b"));
    ASSERT_TRUE(command.doit());
    // Shows that the hook really ran during the deletion; without that the checks below would test
    // an ordinary undo.
    ASSERT_EQ(doc.top().nodes()["C"], nullptr);
    EXPECT_STREQ(checkNetwork(*doc.root).getErrorString(), "");
    command.undo(&doc);
    EXPECT_STREQ(checkNetwork(*doc.root).getErrorString(), "");
    EXPECT_FALSE(innerInput(doc.top(), "x")->isConnected());
}

// The host may edit the detached ports meanwhile; undo gives the pair back as it was.
TEST_F(ModifyCompoundPortCommandTest, ADeletedPairGetsBackItsPortsMetadata)
{
    // These handles keep both ports reachable after the deletion, so the test can edit them while
    // they are detached.
    const AddRefWrapper<Port> nodeSide = input(c->getAsNode(), "a");
    const AddRefWrapper<Port> inner = innerInput(*c, "a");
    nodeSide->metadata().set(Metadata::kUiColor, MetadataValue::numbers({1, 0, 0}));
    inner->metadata().set("host:slot", MetadataValue::integer(7));
    const std::string before = network();
    ModifyCompoundPortCommand command;
    ASSERT_TRUE(command.setParentCompound(&doc, "Root.C"));
    ASSERT_TRUE(command.deletePort("a"));
    ASSERT_TRUE(command.doit());
    // The edits cover three kinds of change: an entry removed, one altered from 7 to 8 and one
    // added. Undo must reverse them all, so putting back missing entries alone is not enough.
    nodeSide->metadata().remove(Metadata::kUiColor);
    inner->metadata().set("host:slot", MetadataValue::integer(8));
    inner->metadata().set("host:extra", MetadataValue::boolean(true));
    command.undo(&doc);
    EXPECT_EQ(network(), before);
    command.redo(&doc);
    command.undo(&doc);
    EXPECT_EQ(network(), before);
}

// The count covers one apply or undo and starts afresh with the next, as in the refused name case:
// 1 after doit, 0 after undo, 1 after redo.
TEST_F(ModifyCompoundPortCommandTest, TheFailedCountTellsWhatTheLastApplyOrUndoCouldNotDo)
{
    struct Case {
        const char* what;
        // Also gets the document and the compound, so a case can set up refusals or outside
        // changes along with its requests.
        std::function<void(Document&, HostCompound&, ModifyCompoundPortCommand&)> queue;
        // Runs between doit and undo, for trouble that undo should meet and the first apply should
        // not.
        std::function<void(Document&, HostCompound&)> beforeUndo;
        int afterDoit;
        int afterUndo;
        int afterRedo;
    };
    // For the cases that need no change between doit and undo.
    auto nothing = [](Document&, HostCompound&) {};
    const Case cases[] = {
        {"everything carried out",
         [](Document&, HostCompound&, ModifyCompoundPortCommand& command) {
             ASSERT_TRUE(command.renamePort("b", "z"));
             ASSERT_TRUE(command.createPort(kPortOutput, "new", "float"));
             ASSERT_TRUE(command.deletePort("a"));
         },
         nothing, 0, 0, 0},
        {"a refused name",
         [](Document&, HostCompound& c, ModifyCompoundPortCommand& command) {
             // Of the two renames only the one to z fails, which gives 1. Undo has just y to take
             // back and manages it, giving 0, and redo meets the same refusal again.
             c.refusedPortNames.insert("z");
             ASSERT_TRUE(command.renamePort("a", "z"));
             ASSERT_TRUE(command.renamePort("b", "y"));
         },
         nothing, 1, 0, 1},
        {"a refused creation and deletion",
         [](Document&, HostCompound& c, ModifyCompoundPortCommand& command) {
             ASSERT_TRUE(command.createPort(kPortOutput, "new", "float"));
             ASSERT_TRUE(command.deletePort("a"));
             // Set after both requests are queued. The creation and the deletion fail separately,
             // which makes 2, and undo then has nothing to reverse.
             c.refusePortAdd = true;
             c.refusePortRemove = true;
         },
         nothing, 2, 0, 2},
        {"a pair the host renamed before doit",
         [](Document&, HostCompound& c, ModifyCompoundPortCommand& command) {
             ASSERT_TRUE(command.deletePort("b"));
             // Only the inner port is renamed. The node's port still reads b, yet the deletion
             // counts as failed, so a name left on the node's side is not enough to find the pair.
             innerOutput(c, "b")->setName("q");
         },
         nothing, 1, 0, 1},
        {"no compound any more",
         [](Document& doc, HostCompound&, ModifyCompoundPortCommand& command) {
             ASSERT_TRUE(command.deletePort("a"));
             ASSERT_TRUE(command.renamePort("b", "z"));
             // Takes the target away from a command that already has requests queued. Those stay
             // queued, and both count as failed when applied.
             EXPECT_FALSE(command.setParentCompound(&doc, "Root.S"));
         },
         nothing, 2, 0, 2},
        {"a deleted pair that undo cannot make again",
         [](Document&, HostCompound&, ModifyCompoundPortCommand& command) { ASSERT_TRUE(command.deletePort("a")); },
         [](Document&, HostCompound& c) { c.refusePortAdd = true; }, 0, 1, 1},
        {"a connection that undo cannot make again",
         [](Document&, HostCompound&, ModifyCompoundPortCommand& command) { ASSERT_TRUE(command.deletePort("a")); },
         [](Document& doc, HostCompound&) {
             // Undo brings the pair back but not its connection from S, which counts 1. The pair
             // is there again, so the redo can delete it and counts 0, unlike in the case before.
             static_cast<GuardedNode&>(*doc.top().nodes()["S"]).refuseConnections = true;
         },
         0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document fresh;
        AddRefWrapper<HostCompound> compound = fresh.addCompound(fresh.top(), "C");
        fresh.addCompoundPort(*compound, kPortInput, "a");
        fresh.addCompoundPort(*compound, kPortOutput, "b");
        AddRefWrapper<Node> source = fresh.addNode(fresh.top(), "S", {}, {"out"});
        input(compound->getAsNode(), "a")->addConnection(output(source, "out"));
        ModifyCompoundPortCommand command;
        EXPECT_EQ(command.getFailedCount(), 0);
        ASSERT_TRUE(command.setParentCompound(&fresh, "Root.C"));
        c.queue(fresh, *compound, command);
        // True in every case here, even those with failures, so the count is what tells a caller
        // that something was not done.
        EXPECT_TRUE(command.doit());
        EXPECT_EQ(command.getFailedCount(), c.afterDoit);
        c.beforeUndo(fresh, *compound);
        command.undo(&fresh);
        EXPECT_EQ(command.getFailedCount(), c.afterUndo);
        command.redo(&fresh);
        EXPECT_EQ(command.getFailedCount(), c.afterRedo);
    }
}

// Commands done one after another, as on a host's undo stack, then undone
// newest first and redone oldest first: each step must give back the network
// exactly as it stood, so a later command's undo must leave every earlier
// command's record valid.
TEST(ModifyCompoundPortUndo, AStackOfCommandsIsUndoneAndRedoneStepByStep)
{
    using Queue = std::function<void(ModifyCompoundPortCommand&)>;
    struct StackCase {
        const char* what;
        // One entry for each command on the stack, in the order they are done.
        std::vector<Queue> commands;
    };
    const StackCase cases[] = {
        {"create a pair, then delete it",
         {[](ModifyCompoundPortCommand& command) { ASSERT_TRUE(command.createPort(kPortOutput, "x", "float")); },
          [](ModifyCompoundPortCommand& command) { ASSERT_TRUE(command.deletePort("x")); }}},
        {"rename a connected pair, then delete it",
         {[](ModifyCompoundPortCommand& command) { ASSERT_TRUE(command.renamePort("a", "z")); },
          [](ModifyCompoundPortCommand& command) { ASSERT_TRUE(command.deletePort("z")); }}},
        {"delete a connected pair, create a namesake, delete that",
         {[](ModifyCompoundPortCommand& command) { ASSERT_TRUE(command.deletePort("b")); },
          [](ModifyCompoundPortCommand& command) { ASSERT_TRUE(command.createPort(kPortOutput, "b", "float")); },
          [](ModifyCompoundPortCommand& command) { ASSERT_TRUE(command.deletePort("b")); }}},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.what);
        // S feeds C's input a, whose inner port feeds N; N feeds C's output b,
        // which feeds T. The pairs a, b and c stand in that order.
        Document doc;
        AddRefWrapper<HostCompound> compound = doc.addCompound(doc.top(), "C");
        doc.addCompoundPort(*compound, kPortInput, "a");
        doc.addCompoundPort(*compound, kPortOutput, "b");
        doc.addCompoundPort(*compound, kPortOutput, "c");
        AddRefWrapper<Node> n = doc.addNode(*compound, "N", {"in"}, {"out"});
        input(compound->getAsNode(), "a")->addConnection(output(doc.addNode(doc.top(), "S", {}, {"out"}), "out"));
        input(n, "in")->addConnection(innerInput(*compound, "a"));
        innerOutput(*compound, "b")->addConnection(output(n, "out"));
        input(doc.addNode(doc.top(), "T", {"in"}, {}), "in")->addConnection(output(compound->getAsNode(), "b"));

        // steps[i] is the network before command i and steps[i + 1] the one after it, so three
        // commands leave four texts.
        std::vector<std::string> steps{describe(*doc.root, true)};
        std::vector<std::unique_ptr<ModifyCompoundPortCommand>> stack;
        for (const Queue& queue : c.commands) {
            stack.push_back(std::make_unique<ModifyCompoundPortCommand>());
            ASSERT_TRUE(stack.back()->setParentCompound(&doc, "Root.C"));
            queue(*stack.back());
            ASSERT_TRUE(stack.back()->doit());
            ASSERT_EQ(stack.back()->getFailedCount(), 0);
            steps.push_back(describe(*doc.root, true));
        }
        // The test comes before the decrement, so three commands give i = 2, 1, 0 and the unsigned
        // index never goes below zero inside the loop.
        for (std::size_t i = stack.size(); i-- > 0;) {
            stack[i]->undo(&doc);
            EXPECT_EQ(stack[i]->getFailedCount(), 0) << "undo of command " << i;
            EXPECT_EQ(describe(*doc.root, true), steps[i]) << "undo of command " << i;
        }
        for (std::size_t i = 0; i < stack.size(); ++i) {
            stack[i]->redo(&doc);
            EXPECT_EQ(stack[i]->getFailedCount(), 0) << "redo of command " << i;
            EXPECT_EQ(describe(*doc.root, true), steps[i + 1]) << "redo of command " << i;
        }
        EXPECT_EQ(connectionFault(*doc.root), "");
    }
}

// The compound refusing its port on undo leaves neither port listed, so the
// pairs stay in step; a later undo puts the very ports back.
TEST_F(ModifyCompoundPortCommandTest, ARefusedUndoOfADeletionKeepsThePairsInStepAndCanBeRepeated)
{
    const std::string before = describe(*doc.root, true);
    // Handles to the two original ports, to show at the end that undo lists these same ports again
    // and not copies of them.
    const AddRefWrapper<Port> inner = innerInput(*c, "a");
    const AddRefWrapper<Port> nodeSide = input(c->getAsNode(), "a");
    ModifyCompoundPortCommand command;
    ASSERT_TRUE(command.setParentCompound(&doc, "Root.C"));
    ASSERT_TRUE(command.deletePort("a"));
    ASSERT_TRUE(command.doit());
    const std::string after = describe(*doc.root, true);

    c->refusePortAdd = true;
    command.undo(&doc);
    // The pair counts as one failure, not one for each of its two ports.
    EXPECT_EQ(command.getFailedCount(), 1);
    EXPECT_EQ(describe(*doc.root, true), after);
    EXPECT_EQ(connectionFault(*doc.root), "");
    // The node's side must not be left in the node's list when the compound turned its half down.
    EXPECT_EQ(nodeSide->getParent(), nullptr);

    c->refusePortAdd = false;
    // A second undo without a redo in between: what the first one could not restore is still on
    // record and is tried again.
    command.undo(&doc);
    EXPECT_EQ(command.getFailedCount(), 0);
    EXPECT_EQ(describe(*doc.root, true), before);
    EXPECT_EQ(innerInput(*c, "a"), inner);
    EXPECT_EQ(input(c->getAsNode(), "a"), nodeSide);
}

TEST_F(ModifyCompoundPortCommandTest, APairTakesTheNameTheCompoundGaveItsInnerPort)
{
    const std::string before = network();
    c->chosenNames["z"] = "z_1"; // renames the inner port itself, then refuses the name asked
    ModifyCompoundPortCommand command;
    ASSERT_TRUE(command.setParentCompound(&doc, "Root.C"));
    ASSERT_TRUE(command.renamePort("a", "z"));
    ASSERT_TRUE(command.doit());
    // The rename counts as done although the name is not the one asked for, because the inner port
    // did get a new name.
    EXPECT_EQ(command.getFailedCount(), 0);
    EXPECT_STREQ(c->innerInputs()[0]->getName(), "z_1");
    // The node's port follows the name the inner port really has. Giving it z would leave the pair
    // with two names.
    EXPECT_STREQ(c->getAsNode()->inputs()[0]->getName(), "z_1");
    // Undo must lead from z_1 back to a, so it cannot look for the pair under the requested name
    // z.
    expectUndoRedo(command, before);
}

TEST_F(ModifyCompoundPortCommandTest, APairWhoseOwnerRefusesTheCompoundsNameKeepsItsOldName)
{
    const std::string before = network();
    c->chosenNames["z"] = "z_1";
    // With this the compound's half accepts a change and the node's half does not, so the two can
    // agree only on the old name.
    static_cast<GuardedNode*>(c->getAsNode().get())->refusePortNames = true;
    ModifyCompoundPortCommand command;
    ASSERT_TRUE(command.setParentCompound(&doc, "Root.C"));
    ASSERT_TRUE(command.renamePort("a", "z"));
    ASSERT_TRUE(command.doit());
    EXPECT_EQ(command.getFailedCount(), 1);
    // Checked without an undo: doit itself must take the inner port back from z_1 to a once the
    // node has refused.
    EXPECT_EQ(network(), before);
}
