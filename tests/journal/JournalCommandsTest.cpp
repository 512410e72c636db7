// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// The three commands under a journal: each is taken back by the journal's
// undo exactly, and a command's own undo is a change the journal records.

#include <quorl/ConnectCommand.h>
#include <quorl/CreateCompoundCommand.h>
#include <quorl/EditJournal.h>
#include <quorl/ModifyCompoundPortCommand.h>

#include "commands/CommandFixture.h"
#include "journal/JournalTestSupport.h"
#include "session/ExactSnapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using QuorlTest::AddRefWrapper;
using QuorlTest::Document;
using QuorlTest::expectSound;

// A, B and C chained A.out -> B.in, B.out -> C.in, and a compound node G with
// an input pair "x" fed by A.out.
struct Chain {
    // Must stay the first member: the initializers below build their nodes in it, and members are
    // initialized in order of declaration.
    Document doc;
    AddRefWrapper<Quorl::Node> a = doc.addNode(doc.top(), "A", {}, {"out"});
    AddRefWrapper<Quorl::Node> b = doc.addNode(doc.top(), "B", {"in"}, {"out"});
    AddRefWrapper<Quorl::Node> c = doc.addNode(doc.top(), "C", {"in"}, {});
    AddRefWrapper<QuorlTest::HostCompound> g = doc.addCompound(doc.top(), "G");

    Chain()
    {
        QuorlTest::input(b, "in")->addConnection(QuorlTest::output(a, "out"));
        QuorlTest::input(c, "in")->addConnection(QuorlTest::output(b, "out"));
        // The pair has to exist before the next line can look up its outer input on G.
        doc.addCompoundPort(*g, Quorl::kPortInput, "x");
        QuorlTest::input(g->getAsNode(), "x")->addConnection(QuorlTest::output(a, "out"));
    }
};

// One command to run under the journal. The name is both the step's label and the test's suffix,
// so it must be unique and fit a gtest name; run returns whether the command succeeded.
struct CommandCase {
    const char* name;
    std::function<bool(Chain&)> run;
};

class JournalCommandsTest : public testing::TestWithParam<CommandCase> {};

// Takes exact snapshots before and after the command, then expects one undo to give the first and
// one redo to give the second.
TEST_P(JournalCommandsTest, TheJournalTakesTheCommandBackExactly)
{
    Chain chain;
    // Made once the chain stands, so that building the chain is not among the steps to undo.
    Quorl::EditJournal journal(chain.doc.root);
    const std::string before = QuorlFuzz::exactSnapshot(*chain.doc.root);
    {
        // Gathers all the command's changes into one step; the scope ends it before the undo
        // below.
        Quorl::EditJournal::Step step(journal, GetParam().name);
        ASSERT_TRUE(GetParam().run(chain));
    }
    const std::string after = QuorlFuzz::exactSnapshot(*chain.doc.root);
    // A command that changed nothing would make the comparisons after undo and redo pass without
    // proving anything.
    ASSERT_NE(before, after);
    ASSERT_TRUE(journal.undo());
    EXPECT_EQ(QuorlFuzz::exactSnapshot(*chain.doc.root), before);
    expectSound(*chain.doc.root);
    ASSERT_TRUE(journal.redo());
    EXPECT_EQ(QuorlFuzz::exactSnapshot(*chain.doc.root), after);
    expectSound(*chain.doc.root);
}

const CommandCase kCommands[] = {
    {"Collapse",
     [](Chain& chain) {
         Quorl::CreateCompoundCommand command;
         command.setParentCompound(&chain.doc, "Root");
         command.setNewCompoundName("Box");
         // B is wired on both sides, so A.out -> B.in and B.out -> C.in both cross the border of
         // the new compound.
         command.addNodeToMove("B");
         return command.doit();
     }},
    {"Connect",
     [](Chain& chain) {
         Quorl::ConnectCommand command;
         // C.in is already fed by B.out, so the command starts from an input in use.
         return command.connect(&chain.doc, QuorlTest::output(chain.a, "out"), QuorlTest::input(chain.c, "in"));
     }},
    {"DisconnectAll",
     [](Chain& chain) {
         Quorl::ConnectCommand command;
         // A.out feeds both B.in and G's x, so one call has two connections to remove.
         return command.disconnectAll(&chain.doc, QuorlTest::output(chain.a, "out"));
     }},
    {"CompoundPorts",
     [](Chain& chain) {
         Quorl::ModifyCompoundPortCommand command;
         command.setParentCompound(&chain.doc, "Root.G");
         command.createPort(Quorl::kPortOutput, "y", "float");
         // A.out is connected to x, so the deletion has to deal with a live connection as well as
         // the port pair.
         command.deletePort("x");
         command.doit();
         // Success is judged by the count of failed requests: both the creation and the deletion
         // must have gone through.
         return command.getFailedCount() == 0;
     }},
};

INSTANTIATE_TEST_SUITE_P(EveryCommand, JournalCommandsTest, testing::ValuesIn(kCommands),
                         [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

TEST(JournalCommandsTest, ACommandsOwnUndoIsAStepOfItsOwn)
{
    Chain chain;
    Quorl::EditJournal journal(chain.doc.root);
    const std::string before = QuorlFuzz::exactSnapshot(*chain.doc.root);
    Quorl::ConnectCommand command;
    {
        Quorl::EditJournal::Step step(journal, "Connect");
        ASSERT_TRUE(command.connect(&chain.doc, QuorlTest::output(chain.a, "out"), QuorlTest::input(chain.c, "in")));
    }
    // Runs after the step has closed, so the journal records it as a second step beside "Connect".
    ASSERT_TRUE(command.undo(&chain.doc));
    EXPECT_EQ(QuorlFuzz::exactSnapshot(*chain.doc.root), before);
    // The command's undo is recorded like any change: the journal's undo of it
    // makes the connection again, and a second one takes it back.
    ASSERT_EQ(journal.undoCount(), 2);
    ASSERT_TRUE(journal.undo());
    EXPECT_TRUE(QuorlTest::input(chain.c, "in")->connectedTo().findPort(QuorlTest::output(chain.a, "out")) >= 0);
    ASSERT_TRUE(journal.undo());
    EXPECT_EQ(QuorlFuzz::exactSnapshot(*chain.doc.root), before);
}

TEST(JournalCommandsTest, CancellingAStepPutsBackWhatARefusedCommandLeft)
{
    Chain chain;
    Quorl::EditJournal journal(chain.doc.root);
    const std::string before = QuorlFuzz::exactSnapshot(*chain.doc.root);
    {
        Quorl::EditJournal::Step step(journal, "Ports");
        // Makes G refuse the name "z", so the rename fails while the creation of "y" goes through:
        // one failure of two requests.
        chain.g->refusedPortNames.insert("z");
        Quorl::ModifyCompoundPortCommand command;
        command.setParentCompound(&chain.doc, "Root.G");
        command.createPort(Quorl::kPortOutput, "y", "float");
        command.renamePort("x", "z");
        command.doit();
        EXPECT_EQ(command.getFailedCount(), 1);
        // Cancelled while the Step object is still in scope; its destructor then runs with the
        // step already gone.
        EXPECT_TRUE(journal.cancelStep());
    }
    EXPECT_EQ(QuorlFuzz::exactSnapshot(*chain.doc.root), before);
    EXPECT_FALSE(journal.canUndo());
    // No step is open any more, so there is nothing left to cancel.
    EXPECT_FALSE(journal.cancelStep());
}

} // namespace
