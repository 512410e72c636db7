// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Steps and history: nesting, implicit steps, merging, labels, limit, clear
// and the changed callback.

#include <quorl/EditJournal.h>

#include "model/RecordingOwners.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using QuorlTest::SampleNetwork;

// Each test gets a fresh network and a journal on its root. The journal is declared after the
// network it is built from, so it is also destroyed first. The callback captures the fixture,
// which is fine because the journal is a member and cannot outlive it.
class JournalHistoryTest : public testing::Test {
protected:
    SampleNetwork net;
    Quorl::EditJournal journal{net.root};
    int changes = 0;

    void SetUp() override
    {
        journal.setChangedCallback([this] { ++changes; });
    }

    void rename(const char* name) { net.a->setName(name); }
};

TEST_F(JournalHistoryTest, AChangeOutsideAStepIsAStepNamedAfterTheOperation)
{
    net.port("B.in")->addConnection(net.port("A.out"));
    rename("X");
    net.port("B.in")->setPortDefaultValue("2");
    // Index 0 is the newest step and higher indexes go back in time. An index equal to the count
    // is out of range and gives an empty string, not a null pointer.
    ASSERT_EQ(journal.undoCount(), 3);
    EXPECT_STREQ(journal.undoLabelAt(0), "Set default value");
    EXPECT_STREQ(journal.undoLabelAt(1), "Rename node");
    EXPECT_STREQ(journal.undoLabelAt(2), "Connect");
    EXPECT_STREQ(journal.undoLabelAt(3), "");
    EXPECT_EQ(changes, 3);
}

TEST_F(JournalHistoryTest, StepsNestAndTheOuterLabelStays)
{
    journal.beginStep("Outer");
    rename("X");
    {
        // The guard closes only its own level when it goes out of scope. The count stays 0 until
        // endStep closes the outer level, and then both renames and the move form one step.
        Quorl::EditJournal::Step inner(journal, "Inner");
        rename("Y");
        net.b->inputs().movePort(0, 1);
    }
    EXPECT_EQ(journal.undoCount(), 0);
    journal.endStep();
    ASSERT_EQ(journal.undoCount(), 1);
    EXPECT_STREQ(journal.undoLabel(), "Outer");
    ASSERT_TRUE(journal.undo());
    EXPECT_STREQ(net.a->getName(), "A");
    EXPECT_STREQ(journal.redoLabel(), "Outer");
    EXPECT_STREQ(journal.undoLabel(), "");
}

TEST_F(JournalHistoryTest, AStepThatChangedNothingIsNotKept)
{
    {
        Quorl::EditJournal::Step step(journal, "Nothing");
    }
    {
        // The step is judged by its net effect: A to X and back to A cancel out, and moving a port
        // from 0 to 0 moves nothing.
        Quorl::EditJournal::Step step(journal, "There and back");
        rename("X");
        rename("A");
        net.b->inputs().movePort(0, 0);
    }
    // A refused node leaves its parent as it was: nothing to keep either.
    net.rootCompound->answers.refused = {QuorlTest::Hook::NodeAdd};
    net.rootCompound->nodes().add(Quorl::Node::createNew(nullptr, "Refused"));
    EXPECT_EQ(journal.undoCount(), 0);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(journal.canUndo());
    EXPECT_FALSE(journal.undo());
}

TEST_F(JournalHistoryTest, StepsWithTheSameMergeKeyBecomeOne)
{
    // The three drags share a key and become one step from A to X3. With the step for drag B that
    // makes two, so two undos reach A without stopping at X1 or X2.
    for (const char* name : {"X1", "X2", "X3"}) {
        Quorl::EditJournal::Step step(journal, "Drag", "drag A");
        rename(name);
    }
    {
        Quorl::EditJournal::Step step(journal, "Other", "drag B");
        net.b->setName("B2");
    }
    ASSERT_EQ(journal.undoCount(), 2);
    ASSERT_TRUE(journal.undo());
    ASSERT_TRUE(journal.undo());
    EXPECT_STREQ(net.a->getName(), "A");
    EXPECT_FALSE(journal.canUndo());
    // After an undo a step with the key does not merge into the redone step.
    ASSERT_TRUE(journal.redo());
    {
        Quorl::EditJournal::Step step(journal, "Drag", "drag A");
        rename("X4");
    }
    // One redone step plus the new one gives 2. A merge would have left 1.
    EXPECT_EQ(journal.undoCount(), 2);
}

TEST_F(JournalHistoryTest, ANewStepAfterUndoDropsTheRedoSide)
{
    rename("X");
    rename("Y");
    ASSERT_TRUE(journal.undo());
    EXPECT_TRUE(journal.canRedo());
    EXPECT_STREQ(journal.redoLabel(), "Rename node");
    net.b->setName("Z");
    EXPECT_FALSE(journal.canRedo());
    EXPECT_FALSE(journal.redo());
    // Undoing Y left one step, and renaming B adds the second.
    EXPECT_EQ(journal.undoCount(), 2);
}

TEST_F(JournalHistoryTest, TheLimitForgetsTheOldestSteps)
{
    for (const char* name : {"1", "2", "3", "4"})
        rename(name);
    // Lowering the limit trims the existing history at once: 2 to 3 and 3 to 4 remain. Renaming to
    // 5 then pushes out 2 to 3, so undoing everything stops at 3 and not at the original A.
    journal.setLimit(2);
    EXPECT_EQ(journal.undoCount(), 2);
    rename("5");
    EXPECT_EQ(journal.undoCount(), 2);
    while (journal.undo()) {}
    EXPECT_STREQ(net.a->getName(), "3");
    // A limit of 0 means no limit, so three new steps stay although the limit was 2 before.
    journal.setLimit(0);
    rename("6");
    rename("7");
    rename("8");
    EXPECT_EQ(journal.undoCount(), 3);
}

TEST_F(JournalHistoryTest, ClearForgetsEverythingAndKeepsTheNetwork)
{
    rename("X");
    rename("Y");
    ASSERT_TRUE(journal.undo());
    const int before = changes;
    // Dropping both the undo and the redo side is announced once, not once per step.
    journal.clear();
    EXPECT_FALSE(journal.canUndo());
    EXPECT_FALSE(journal.canRedo());
    EXPECT_STREQ(net.a->getName(), "X");
    EXPECT_EQ(changes, before + 1);
}

TEST_F(JournalHistoryTest, UndoWhileAStepIsOpenIsRefused)
{
    rename("X");
    Quorl::EditJournal::Step step(journal, "Open");
    // The message names the open step, not the rename that undo would have reached.
    const std::string printed = QuorlTest::captureStdout([&] { EXPECT_FALSE(journal.undo()); });
    EXPECT_EQ(printed, "Quorl::EditJournal cannot undo while the step \"Open\" is open\n");
    EXPECT_STREQ(net.a->getName(), "X");
}

TEST_F(JournalHistoryTest, EveryHistoryChangeCallsTheCallback)
{
    rename("X");
    EXPECT_EQ(changes, 1);
    journal.undo();
    EXPECT_EQ(changes, 2);
    journal.redo();
    EXPECT_EQ(changes, 3);
    journal.undo();
    journal.undo(); // nothing left: no change
    EXPECT_EQ(changes, 4);
}

TEST(JournalLifetimeTest, RecordingStopsWithTheJournal)
{
    SampleNetwork net;
    {
        Quorl::EditJournal journal(net.root);
        net.a->setName("X");
        EXPECT_EQ(journal.undoCount(), 1);
    }
    // The root can take a new journal once the first is destroyed. The new one starts empty, so
    // only the rename to Y is counted.
    Quorl::EditJournal later(net.root);
    EXPECT_FALSE(later.canUndo());
    net.a->setName("Y");
    EXPECT_EQ(later.undoCount(), 1);
}

TEST(JournalLifetimeTest, ASecondJournalForOneNetworkRecordsNothing)
{
    SampleNetwork net;
    Quorl::EditJournal first(net.root);
    std::string printed;
    {
        // The second journal is built inside the capture because its constructor prints the
        // message. The first keeps recording while the second exists and after it is gone.
        printed = QuorlTest::captureStdout([&] {
            Quorl::EditJournal second(net.root);
            net.a->setName("X");
            EXPECT_FALSE(second.canUndo());
        });
    }
    EXPECT_EQ(printed, "Quorl::EditJournal: Root already has a journal; this one records nothing\n");
    EXPECT_EQ(first.undoCount(), 1);
}

} // namespace
