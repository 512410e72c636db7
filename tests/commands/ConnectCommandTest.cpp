// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/ConnectCommand.h>

#include "commands/CommandFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Quorl;
using namespace QuorlTest;

namespace {

// Lets a test see which ports the record resolves to.
class InspectedConnect : public ConnectCommand {
public:
    using ConnectCommand::resolvePorts;
};

// Every test starts from the same small network: two nodes with one output and two with one input,
// all in the top compound and none connected. The tests take a text description of the network
// before and after an edit, so undo and redo are judged by the whole network and not only by the
// ports they name.
class ConnectCommandTest : public ::testing::Test {
protected:
    // The document has to stay the first member: the handles below are initialised from it in
    // declaration order, and they are released before it when the fixture is destroyed.
    Document doc;
    AddRefWrapper<Node> o1 = doc.addNode(doc.top(), "O1", {}, {"out"});
    AddRefWrapper<Node> o2 = doc.addNode(doc.top(), "O2", {}, {"out"});
    AddRefWrapper<Node> i1 = doc.addNode(doc.top(), "I1", {"in"}, {});
    AddRefWrapper<Node> i2 = doc.addNode(doc.top(), "I2", {"in"}, {});
    // The ports are looked up once here, so a test can compare handles for identity and notice
    // when a command exchanges them.
    AddRefWrapper<Port> out1 = output(o1, "out");
    AddRefWrapper<Port> out2 = output(o2, "out");
    AddRefWrapper<Port> in1 = input(i1, "in");
    AddRefWrapper<Port> in2 = input(i2, "in");

    // Equal strings stand for equal networks. The tables further down pass true as a second
    // argument to describe, because they also check the order of a port's connections.
    std::string network() { return describe(*doc.root); }
};

} // namespace

// connect takes its handles by reference and sorts them into output and input itself. The caller
// sees the exchange in its own variables, and the record holds the sorted order as well.
TEST_F(ConnectCommandTest, AnInputGivenFirstIsExchangedWithTheOutput)
{
    InspectedConnect command;
    // Copies are passed because connect writes to the handles; in1 and out1 must keep their values
    // for the comparisons below.
    AddRefWrapper<Port> first = in1;
    AddRefWrapper<Port> second = out1;
    ASSERT_TRUE(command.connect(&doc, first, second));
    EXPECT_EQ(first, out1);
    EXPECT_EQ(second, in1);
    EXPECT_EQ(in1->connectedTo()[0], out1);

    AddRefWrapper<Port> recordedOutput;
    AddRefWrapper<Port> recordedInput;
    // The output comes first here although the input was given first, so undo and redo need not
    // work out the direction again.
    ASSERT_TRUE(command.resolvePorts(recordedOutput, recordedInput));
    EXPECT_EQ(recordedOutput, out1);
    EXPECT_EQ(recordedInput, in1);
}

// An input's earlier source is taken out when a new one is connected. The record therefore has to
// hold the removed source as well as the connection made.
TEST_F(ConnectCommandTest, ConnectingReplacesTheInputsSourceAndUndoBringsItBack)
{
    in1->addConnection(out1);
    const std::string before = network();

    ConnectCommand command;
    ASSERT_TRUE(command.connect(&doc, out2, in1));
    // Taken right after the edit, as the state that redo has to reproduce.
    const std::string after = network();
    ASSERT_EQ(in1->connectedTo().size(), 1);
    EXPECT_EQ(in1->connectedTo()[0], out2);
    // A connection is listed at both of its ends, so the old source must have forgotten the input
    // too.
    EXPECT_FALSE(out1->isConnected());

    EXPECT_TRUE(command.undo(&doc));
    EXPECT_EQ(network(), before);
    EXPECT_TRUE(command.redo(&doc));
    EXPECT_EQ(network(), after);
    // The second undo shows that redo leaves the command as undoable as the first perform did.
    EXPECT_TRUE(command.undo(&doc));
    EXPECT_EQ(network(), before);
}

// The refusal comes from the new source's owner. The edit would otherwise replace out1, so after
// the failure in1 must still be fed by out1.
TEST_F(ConnectCommandTest, ARefusedConnectionKeepsTheEarlierSources)
{
    in1->addConnection(out1);
    const std::string before = network();
    // The cast is unchecked and holds only because the fixture's addNode makes nodes of this type.
    // A node made with Node::createNew must not be cast like this.
    static_cast<GuardedNode&>(*o2).refuseConnections = true;

    ConnectCommand command;
    EXPECT_FALSE(command.connect(&doc, out2, in1));
    EXPECT_EQ(network(), before);
    // Undoing the refused edit doubles nothing; redoing it is refused again.
    EXPECT_TRUE(command.undo(&doc));
    // Undo succeeds on the refused edit without adding out1 a second time.
    EXPECT_EQ(network(), before);
    // The flag is still set, so redo runs into the same refusal and must clean up in the same way.
    EXPECT_FALSE(command.redo(&doc));
    EXPECT_EQ(network(), before);
}

// An owner asked about an earlier source that takes the input's node out of
// the network: the command fails, and puts back no connection across pieces.
TEST_F(ConnectCommandTest, AnOwnerThatTakesTheInputOutWhileAskedLeavesNoConnectionBehind)
{
    // With two earlier sources the command has more than one owner to ask, and the network changes
    // under it while it is still asking.
    in1->addConnection(out1);
    in1->addConnection(out2);
    const AddRefWrapper<Node> o3 = doc.addNode(doc.top(), "O3", {}, {"out"});
    const AddRefWrapper<Node> kept = i1;
    // Both sources get the hook, so I1 leaves the network whichever of them is asked first.
    for (const AddRefWrapper<Node>& source : {o1, o2})
        static_cast<GuardedNode&>(*source).whileAskedToDisconnect = [&] { doc.top().nodes().remove(kept); };
    ConnectCommand command;
    AddRefWrapper<Port> first = output(o3, "out");
    AddRefWrapper<Port> second = in1;
    EXPECT_FALSE(command.connect(&doc, first, second));
    EXPECT_EQ(connectionFault(*doc.root), "");
    // I1 no longer stands under the root, so the ports are asked directly through the handles that
    // the fixture keeps.
    EXPECT_FALSE(out1->isConnected() || out2->isConnected() || in1->isConnected());
}

// Results of a path lookup are temporaries, which cannot bind to the non-const references that the
// other tests use. The calls here need the command to accept them as well, alone or beside a named
// handle.
TEST_F(ConnectCommandTest, HandlesFoundByPathMayBePassedDirectly)
{
    const auto mode = Container::eNodePortsOnly;
    // Input first, as temporaries: still exchanged inside, and undoable.
    ConnectCommand connect;
    ASSERT_TRUE(connect.connect(&doc, doc.findPortFromPath("Root.I1.in", kPortInput, mode),
                                doc.findPortFromPath("Root.O1.out", kPortOutput, mode)));
    EXPECT_EQ(in1->connectedTo()[0], out1);
    // A temporary next to a handle the caller keeps.
    ConnectCommand second;
    // An output may feed several inputs: O1.out now feeds I1.in and I2.in, since only the input
    // side gives up its earlier source.
    ASSERT_TRUE(second.connect(&doc, doc.findPortFromPath("Root.O1.out", kPortOutput, mode), in2));
    EXPECT_EQ(in2->connectedTo()[0], out1);

    ConnectCommand disconnect;
    // This takes out one of O1.out's two connections; the one to I1.in stays for the next step.
    ASSERT_TRUE(disconnect.disconnect(&doc, doc.findPortFromPath("Root.O1.out", kPortOutput, mode),
                                      doc.findPortFromPath("Root.I2.in", kPortInput, mode)));
    EXPECT_FALSE(in2->isConnected());

    ConnectCommand clear;
    // Only I1.in is still fed by O1.out here, so the undo below has that single connection to give
    // back.
    ASSERT_TRUE(clear.disconnectAll(&doc, doc.findPortFromPath("Root.O1.out", kPortOutput, mode)));
    EXPECT_FALSE(out1->isConnected());
    EXPECT_TRUE(clear.undo(&doc));
    EXPECT_EQ(in1->connectedTo()[0], out1);

    // An empty temporary is refused like an empty handle.
    ConnectCommand missing;
    EXPECT_FALSE(missing.connect(&doc, doc.findPortFromPath("Root.Nowhere.out", kPortOutput, mode), in2));
}

// What the command does is a mode it remembers. disconnect sets it, and a later connect on the
// same object performs in that mode instead of making a connection.
TEST_F(ConnectCommandTest, DisconnectingIsUndoneAndItsModeStaysForLaterConnects)
{
    in1->addConnection(out1);
    const std::string connected = network();

    ConnectCommand command;
    // The input is given first here; disconnect takes the pair in this order too.
    ASSERT_TRUE(command.disconnect(&doc, in1, out1));
    const std::string disconnected = network();
    EXPECT_FALSE(in1->isConnected());
    EXPECT_TRUE(command.undo(&doc));
    EXPECT_EQ(network(), connected);
    EXPECT_TRUE(command.redo(&doc));
    EXPECT_EQ(network(), disconnected);

    // Ports that were not connected: false, yet recorded; undo has nothing to give back.
    EXPECT_FALSE(command.connect(&doc, out2, in2));
    EXPECT_FALSE(in2->isConnected());
    EXPECT_TRUE(command.undo(&doc));
    EXPECT_FALSE(in2->isConnected());
}

// In this mode connect works on its second port alone and leaves the first as it is. The example
// uses two inputs with a source each, so it shows which of them is cleared.
TEST_F(ConnectCommandTest, DisconnectAllModeStaysForLaterConnects)
{
    in1->addConnection(out1);
    in2->addConnection(out2);
    ConnectCommand command;
    AddRefWrapper<Port> port = in1;
    ASSERT_TRUE(command.disconnectAll(&doc, port));
    // Still disconnecting all: of the second port, with no exchange.
    AddRefWrapper<Port> first = in1;
    AddRefWrapper<Port> second = in2;
    // in2 loses out2. in1 was already cleared by the call before, and this perform replaces what
    // that call had recorded.
    EXPECT_TRUE(command.connect(&doc, first, second));
    EXPECT_EQ(first, in1);
    EXPECT_FALSE(in2->isConnected());
    EXPECT_FALSE(out1->isConnected());
    // Undo gives the sources back to the port that lost them.
    EXPECT_TRUE(command.undo(&doc));
    // Only the last perform can be undone: in1 keeps nothing, because its source belonged to the
    // record that was overwritten.
    EXPECT_FALSE(in1->isConnected());
    EXPECT_EQ(in2->connectedTo()[0], out2);
}

// out1 feeds both inputs, so clearing in1 removes one connection while clearing out1 removes two.
// Undo must bring back exactly that number.
TEST_F(ConnectCommandTest, DisconnectAllIsUndoneOnInputsAndOutputs)
{
    in1->addConnection(out1);
    in2->addConnection(out1);
    const std::string before = network();

    struct Case {
        const char* what;
        AddRefWrapper<Port> port;
    };
    // Both cases share one network and one 'before' text, which works because the loop body ends
    // with an undo.
    for (const Case& c : {Case{"input", in1}, Case{"output", out1}}) {
        SCOPED_TRACE(c.what);
        ConnectCommand command;
        AddRefWrapper<Port> port = c.port;
        ASSERT_TRUE(command.disconnectAll(&doc, port));
        const std::string after = network();
        // Without this check an edit that did nothing would pass the undo comparisons below.
        EXPECT_NE(after, before);
        EXPECT_FALSE(c.port->isConnected());
        EXPECT_TRUE(command.undo(&doc));
        EXPECT_EQ(network(), before);
        EXPECT_TRUE(command.redo(&doc));
        EXPECT_EQ(network(), after);
        EXPECT_TRUE(command.undo(&doc));
        EXPECT_EQ(network(), before);
    }

    // A port without connections: true, and undo changes nothing.
    ConnectCommand command;
    AddRefWrapper<Port> lonely = out2;
    // Having nothing to disconnect counts as success, unlike disconnect on two ports that are not
    // connected, which returns false.
    EXPECT_TRUE(command.disconnectAll(&doc, lonely));
    EXPECT_TRUE(command.undo(&doc));
    EXPECT_EQ(network(), before);
}

// Two nodes share the path Root.I1, and the connected one was added first. Undo must reach that
// one and leave the twin alone.
TEST_F(ConnectCommandTest, UndoFindsTheFirstOfTwoNodesOfOneName)
{
    in1->addConnection(out1);
    in2->addConnection(out1);
    AddRefWrapper<Node> twin = doc.addNode(doc.top(), "I1", {"in"}, {});
    const std::string before = network();

    ConnectCommand command;
    AddRefWrapper<Port> port = out1;
    ASSERT_TRUE(command.disconnectAll(&doc, port));
    EXPECT_TRUE(command.undo(&doc));
    // "Root.I1.in" names the first node called I1, as every path lookup does.
    EXPECT_EQ(network(), before);
    // Asked of the twin's own handle, as a path would lead to the first I1.
    EXPECT_FALSE(input(twin, "in")->isConnected());
}

// Seen from inside G, the inner side of input x is a source for the nodes in G. Undo must find
// that inner port again and not stop at G's outer input, which has the same path.
TEST_F(ConnectCommandTest, ASourceThatIsACompoundsInnerInputIsRestored)
{
    AddRefWrapper<HostCompound> group = doc.addCompound(doc.top(), "G");
    doc.addCompoundPort(*group, kPortInput, "x");
    AddRefWrapper<Node> inside = doc.addNode(*group, "N", {"in"}, {"out"});
    AddRefWrapper<Node> sibling = doc.addNode(*group, "M", {}, {"out"});
    input(inside, "in")->addConnection(innerInput(*group, "x"));
    const std::string before = network();

    ConnectCommand replace;
    AddRefWrapper<Port> source = output(sibling, "out");
    AddRefWrapper<Port> sink = input(inside, "in");
    // M.out takes the place of G's inner x at N.in, so the record has to name the inner port as
    // the source that was removed.
    ASSERT_TRUE(replace.connect(&doc, source, sink));
    EXPECT_TRUE(replace.undo(&doc));
    EXPECT_EQ(network(), before);

    ConnectCommand clear;
    ASSERT_TRUE(clear.disconnectAll(&doc, sink));
    EXPECT_TRUE(clear.undo(&doc));
    EXPECT_EQ(network(), before);

    // The inner port's path names G's own input; the command still acts on the inner port.
    AddRefWrapper<Port> inner = innerInput(*group, "x");
    // The same command object is used again, and the new perform replaces its earlier record.
    ASSERT_TRUE(clear.disconnectAll(&doc, inner));
    EXPECT_FALSE(inner->isConnected());
    EXPECT_TRUE(clear.undo(&doc));
    EXPECT_EQ(network(), before);
}

// A port that is handed over directly must be the one acted on, even where a lookup by its path
// gives another port.
TEST_F(ConnectCommandTest, DisconnectAllActsOnAPortItsPathDoesNotFindAgain)
{
    // N's input and output are both named v, and the path Root.N.v finds the output.
    AddRefWrapper<Node> n = doc.addNode(doc.top(), "N", {"v"}, {"v"});
    // Both ports named v are connected, so an edit that reached the wrong one would show in the
    // network text.
    input(n, "v")->addConnection(out1);
    in1->addConnection(output(n, "v"));
    const std::string before = network();

    ConnectCommand command;
    AddRefWrapper<Port> shadowed = input(n, "v");
    ASSERT_TRUE(command.disconnectAll(&doc, shadowed));
    const std::string after = network();
    EXPECT_FALSE(shadowed->isConnected());
    EXPECT_TRUE(output(n, "v")->isConnected());
    EXPECT_TRUE(command.undo(&doc));
    EXPECT_EQ(network(), before);
    // Redo has no handle to go by, only the record, and must still reach the input and not the
    // output of the same path.
    EXPECT_TRUE(command.redo(&doc));
    EXPECT_EQ(network(), after);
}

// Null documents, empty handles, a missing record and a path that no longer resolves all make the
// command return false with the network unchanged.
TEST_F(ConnectCommandTest, FailuresChangeNothing)
{
    in1->addConnection(out1);
    const std::string before = network();
    AddRefWrapper<Port> empty;
    AddRefWrapper<Port> source = out2;
    AddRefWrapper<Port> sink = in1;

    InspectedConnect command;
    EXPECT_FALSE(command.undo(&doc)); // nothing recorded yet
    EXPECT_FALSE(command.redo(&doc));
    EXPECT_FALSE(command.connect(nullptr, source, sink));
    EXPECT_FALSE(command.connect(&doc, empty, sink));
    EXPECT_FALSE(command.connect(&doc, source, empty));
    EXPECT_EQ(source, out2); // no exchange either
    AddRefWrapper<Port> unused;
    // The refused calls above wrote no record, so there are no ports to resolve.
    EXPECT_FALSE(command.resolvePorts(unused, unused));
    EXPECT_EQ(network(), before);

    ASSERT_TRUE(command.connect(&doc, source, sink));
    const std::string after = network();
    // A null document is refused even though there is now a record to undo.
    EXPECT_FALSE(command.undo(nullptr));
    EXPECT_FALSE(command.redo(nullptr));
    // A port renamed since: its recorded path no longer resolves.
    out2->setName("renamed");
    const std::string renamed = network();
    // The record names out2 by a path ending in its old name. Undo finds no such port and gives up
    // before it changes anything.
    EXPECT_FALSE(command.undo(&doc));
    EXPECT_EQ(network(), renamed);
    out2->setName("out");
    // With the old name back the text equals the one taken after the connect, so the failed undo
    // left no trace.
    EXPECT_EQ(network(), after);

    // A refused perform still sets its mode: the next connect disconnects.
    EXPECT_FALSE(command.disconnect(nullptr, source, sink));
    // source and sink are still connected from the successful connect above. In the mode left by
    // the refused call, connect separates them and returns true.
    EXPECT_TRUE(command.connect(&doc, source, sink));
    EXPECT_FALSE(in1->isConnected());
}

// The record is copied with the command. The original's second edit replaces only its own record,
// so the copy still undoes the first edit and in2 stays connected.
TEST_F(ConnectCommandTest, CopiesKeepTheirOwnRecord)
{
    ConnectCommand original;
    ASSERT_TRUE(original.connect(&doc, out1, in1));
    ConnectCommand copy(original);
    ASSERT_TRUE(original.connect(&doc, out2, in2));
    EXPECT_TRUE(copy.undo(&doc));
    EXPECT_FALSE(in1->isConnected());
    EXPECT_TRUE(in2->isConnected());
}

namespace {

// An edit on a network that the case has just built.
struct Edit {
    enum Kind { kConnect, kDisconnect, kDisconnectAll } kind;
    AddRefWrapper<Port> first;
    AddRefWrapper<Port> second;

    // Not const, because connect may exchange the two handles. Undo and redo do not need them,
    // since the command keeps its own record.
    bool perform(Document& doc, ConnectCommand& command)
    {
        switch (kind) {
        case kConnect:
            return command.connect(&doc, first, second);
        case kDisconnect:
            return command.disconnect(&doc, first, second);
        case kDisconnectAll:
            return command.disconnectAll(&doc, first);
        }
        // Reached only when kind holds none of the enumerators; the three cases above return by
        // themselves.
        return false;
    }
};

// build fills an empty document with one network and returns the edit to try on it, so a case is
// no more than a name and a function.
struct ExactUndoCase {
    const char* what;
    std::function<Edit(Document&)> build;
};

// G gets an input and an output of the same name. With the inner side of each that makes four
// ports on one path: for name x, all four answer to Root.G.x.
AddRefWrapper<HostCompound> compoundWithTwinPairs(Document& doc, const char* name)
{
    AddRefWrapper<HostCompound> group = doc.addCompound(doc.top(), "G");
    doc.addCompoundPort(*group, kPortInput, name);
    doc.addCompoundPort(*group, kPortOutput, name);
    return group;
}

} // namespace

// Each case's record names its ports by a path that also fits another port.
TEST(ConnectCommandUndo, GivesBackExactlyWhatThePerformTookAndTakesWhatItMade)
{
    const ExactUndoCase cases[] = {
        {"inner input named like its owner's output",
         [](Document& doc) {
             AddRefWrapper<HostCompound> g = compoundWithTwinPairs(doc, "x");
             AddRefWrapper<Port> sink = input(doc.addNode(*g, "A", {"in"}, {}), "in");
             // A.in is fed by the inner input x. Undo must return to that port and not to one of
             // the three others on Root.G.x.
             sink->addConnection(innerInput(*g, "x"));
             return Edit{Edit::kDisconnectAll, sink, nullptr};
         }},
        {"connecting an inner input named like its owner's output",
         [](Document& doc) {
             AddRefWrapper<HostCompound> g = compoundWithTwinPairs(doc, "x");
             AddRefWrapper<Port> sink = input(doc.addNode(*g, "A", {"in"}, {}), "in");
             // Here the connection is made and not taken, so undo has to remove it from the right
             // port.
             return Edit{Edit::kConnect, innerInput(*g, "x"), sink};
         }},
        {"inner output named like its owner's input",
         [](Document& doc) {
             AddRefWrapper<HostCompound> g = compoundWithTwinPairs(doc, "y");
             AddRefWrapper<Port> source = output(doc.addNode(*g, "A", {}, {"out"}), "out");
             source->addConnection(innerOutput(*g, "y"));
             return Edit{Edit::kDisconnectAll, source, nullptr};
         }},
        {"a connection made twice",
         [](Document& doc) {
             AddRefWrapper<Port> source = output(doc.addNode(doc.top(), "O", {}, {"out"}), "out");
             AddRefWrapper<Port> sink = input(doc.addNode(doc.top(), "I", {"in"}, {}), "in");
             // The pair is connected twice, so undo must give back as many connections as the
             // disconnect removed.
             source->addConnection(sink);
             source->addConnection(sink);
             return Edit{Edit::kDisconnect, source, sink};
         }},
        {"the second of two inputs of one name",
         [](Document& doc) {
             AddRefWrapper<Port> source = output(doc.addNode(doc.top(), "O", {}, {"out"}), "out");
             AddRefWrapper<Node> b = doc.addNode(doc.top(), "B", {"in", "in"}, {});
             // Root.B.in fits both inputs; only the position, index 1, tells which one was fed.
             b->inputs()[1]->addConnection(source);
             return Edit{Edit::kDisconnectAll, source, nullptr};
         }},
        {"the second of two nodes of one name",
         [](Document& doc) {
             AddRefWrapper<Port> source = output(doc.addNode(doc.top(), "O", {}, {"out"}), "out");
             doc.addNode(doc.top(), "I", {"in"}, {});
             AddRefWrapper<Port> sink = input(doc.addNode(doc.top(), "I", {"in"}, {}), "in");
             sink->addConnection(source);
             return Edit{Edit::kDisconnectAll, sink, nullptr};
         }},
        {"an output connected to itself",
         [](Document& doc) {
             AddRefWrapper<Port> loop = output(doc.addNode(doc.top(), "O", {}, {"out"}), "out");
             // Both ends are the same port, so taking out and giving back touch one list twice.
             loop->addConnection(loop);
             return Edit{Edit::kDisconnect, loop, loop};
         }},
        {"a node input fed to a compound's inner output, which is an input too",
         [](Document& doc) {
             doc.addCompoundPort(doc.top(), kPortOutput, "b");
             AddRefWrapper<Port> inner = innerOutput(doc.top(), "b");
             // The inner output already has S.out as its source, and undo must leave that
             // connection as it was.
             inner->addConnection(output(doc.addNode(doc.top(), "S", {}, {"out"}), "out"));
             AddRefWrapper<Port> sink = input(doc.addNode(doc.top(), "N", {"x"}, {}), "x");
             return Edit{Edit::kConnect, sink, inner};
         }},
        {"replacing a source that feeds other inputs before and after",
         [](Document& doc) {
             AddRefWrapper<Port> old = output(doc.addNode(doc.top(), "O", {}, {"out"}), "out");
             AddRefWrapper<Port> source = output(doc.addNode(doc.top(), "P", {}, {"out"}), "out");
             AddRefWrapper<Port> sink = input(doc.addNode(doc.top(), "I", {"in"}, {}), "in");
             old->addConnection(input(doc.addNode(doc.top(), "J", {"in"}, {}), "in"));
             old->addConnection(sink);
             old->addConnection(input(doc.addNode(doc.top(), "K", {"in"}, {}), "in"));
             return Edit{Edit::kConnect, source, sink};
         }},
    };
    for (const ExactUndoCase& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc;
        Edit edit = c.build(doc);
        // The second argument makes describe keep the order of connections, so a connection
        // restored in the wrong place counts as a difference.
        const std::string before = describe(*doc.root, true);
        ConnectCommand command;
        ASSERT_TRUE(edit.perform(doc, command));
        const std::string after = describe(*doc.root, true);
        // Makes sure that the perform changed something; otherwise the undo checks would prove
        // nothing.
        EXPECT_NE(after, before);
        EXPECT_TRUE(command.undo(&doc));
        EXPECT_EQ(describe(*doc.root, true), before);
        EXPECT_TRUE(command.redo(&doc));
        EXPECT_EQ(describe(*doc.root, true), after);
        EXPECT_TRUE(command.undo(&doc));
        EXPECT_EQ(describe(*doc.root, true), before);
        EXPECT_EQ(connectionFault(*doc.root), "");
    }
}

TEST(ConnectCommandRefusal, WhatWasTakenOutComesBackAndThePerformReportsFalse)
{
    // I.in is fed by O2, which refuses to let go, and then by O1, which allows it:
    // the edit takes O1 out first, meets the refusal, and must give O1 back.
    struct Case {
        const char* what;
        bool disconnectAll;
    };
    // The refusal is met on both ways that remove sources: replacing them by a new one, and
    // clearing the port.
    for (const Case& c : {Case{"connect", false}, Case{"disconnect all", true}}) {
        SCOPED_TRACE(c.what);
        Document doc;
        AddRefWrapper<Node> o1 = doc.addNode(doc.top(), "O1", {}, {"out"});
        AddRefWrapper<Node> o2 = doc.addNode(doc.top(), "O2", {}, {"out"});
        AddRefWrapper<Port> replacement = output(doc.addNode(doc.top(), "O3", {}, {"out"}), "out");
        AddRefWrapper<Port> sink = input(doc.addNode(doc.top(), "I", {"in"}, {}), "in");
        AddRefWrapper<Port> other = input(doc.addNode(doc.top(), "J", {"in"}, {}), "in");
        // O1.out ends up listing J.in, I.in, J.in. With the same peer on both sides, giving I.in
        // back is right only if it returns to the middle place.
        output(o1, "out")->addConnection(other);
        sink->addConnection(output(o2, "out"));
        sink->addConnection(output(o1, "out"));
        output(o1, "out")->addConnection(other);
        static_cast<GuardedNode&>(*o2).refuseDisconnections = true;
        const std::string before = describe(*doc.root, true);

        ConnectCommand command;
        AddRefWrapper<Port> source = replacement;
        AddRefWrapper<Port> port = sink;
        EXPECT_FALSE(c.disconnectAll ? command.disconnectAll(&doc, port) : command.connect(&doc, source, port));
        // The sink must list O2 before O1 again, and O1.out its three entries in the old order.
        EXPECT_EQ(describe(*doc.root, true), before);
        EXPECT_EQ(connectionFault(*doc.root), "");
        // Undoing the refused edit is harmless; redoing it is refused again.
        EXPECT_TRUE(command.undo(&doc));
        EXPECT_EQ(describe(*doc.root, true), before);
        EXPECT_FALSE(command.redo(&doc));
        EXPECT_EQ(describe(*doc.root, true), before);

        // The record was written: once the owner agrees, redo performs the edit.
        static_cast<GuardedNode&>(*o2).refuseDisconnections = false;
        EXPECT_TRUE(command.redo(&doc));
        // With O2's consent the redo completes: the connect case leaves O3.out as the only source,
        // the other case leaves none.
        EXPECT_EQ(sink->connectedTo().size(), c.disconnectAll ? 0 : 1);
        EXPECT_TRUE(command.undo(&doc));
        EXPECT_EQ(describe(*doc.root, true), before);
    }
}
