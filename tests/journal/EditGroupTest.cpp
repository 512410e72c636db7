// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Edit groups: one change for the journal, and cancel, which takes back the
// group's own changes exactly, asking nobody, with or without a journal.

#include <quorl/EditGroup.h>
#include <quorl/EditJournal.h>

#include "journal/JournalTestSupport.h"
#include "model/RecordingOwners.h"
#include "session/ExactSnapshot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using QuorlFuzz::exactSnapshot;
using QuorlTest::expectSound;
using QuorlTest::SampleNetwork;

// Renames A (twice, so that the journal could fold the renames into one),
// connects B.in to A.out and takes Sub out: each change asks an owner.
void editInside(SampleNetwork& net)
{
    net.a->setName("Y");
    net.a->setName("Z");
    net.port("B.in")->addConnection(net.port("A.out"));
    net.rootCompound->nodes().remove(net.sub);
}

TEST(EditGroupTest, AGroupIsOneStepOfItsOwnNamedAfterIt)
{
    SampleNetwork net;
    Quorl::EditJournal journal(net.root);
    const std::string before = exactSnapshot(*net.root);
    {
        const Quorl::EditGroup group(net.b, "Paste");
        editInside(net);
    }
    const std::string after = exactSnapshot(*net.root);
    ASSERT_EQ(journal.undoCount(), 1);
    EXPECT_STREQ(journal.undoLabel(), "Paste");
    ASSERT_TRUE(journal.undo());
    EXPECT_EQ(exactSnapshot(*net.root), before);
    ASSERT_TRUE(journal.redo());
    EXPECT_EQ(exactSnapshot(*net.root), after);
}

TEST(EditGroupTest, CancelTakesBackTheGroupsOwnChangesAskingNobody)
{
    // With the host's journal and a step of the host's open around the group,
    // or with no journal at all.
    for (const bool withJournal : {true, false}) {
        SCOPED_TRACE(withJournal ? "with a journal" : "without a journal");
        SampleNetwork net;
        std::unique_ptr<Quorl::EditJournal> journal;
        if (withJournal) {
            journal = std::make_unique<Quorl::EditJournal>(net.root);
            journal->beginStep("Host");
        }
        net.a->setName("X");
        const std::string before = exactSnapshot(*net.root);
        {
            Quorl::EditGroup group(net.inner, "Paste");
            editInside(net);
            net.log.clear();
            EXPECT_TRUE(group.cancel());
            EXPECT_FALSE(group.cancel()) << "the group has ended";
        }
        EXPECT_TRUE(net.log.calls.empty()) << "cancel asks no owner";
        EXPECT_EQ(exactSnapshot(*net.root), before);
        expectSound(*net.root);
        if (!journal)
            continue;
        journal->endStep();
        // The host's own change stays, as the one step.
        ASSERT_EQ(journal->undoCount(), 1);
        EXPECT_STREQ(journal->undoLabel(), "Host");
        ASSERT_TRUE(journal->undo());
        EXPECT_STREQ(net.a->getName(), "A");
    }
}

TEST(EditGroupTest, AnInnerGroupCancelsOnlyItsOwnPart)
{
    SampleNetwork net;
    const std::string start = exactSnapshot(*net.root);
    Quorl::EditGroup outer(net.root, "Duplicate");
    net.port("B.in2")->addConnection(net.port("A.out2"));
    const std::string before = exactSnapshot(*net.root);
    {
        Quorl::EditGroup inner(net.root, "Paste");
        editInside(net);
        EXPECT_TRUE(inner.cancel());
    }
    EXPECT_EQ(exactSnapshot(*net.root), before);
    EXPECT_TRUE(outer.cancel());
    EXPECT_EQ(exactSnapshot(*net.root), start);
}

TEST(EditGroupTest, AGroupOfNoNodeGroupsNothing)
{
    SampleNetwork net;
    Quorl::EditJournal journal(net.root);
    Quorl::EditGroup group(Quorl::AddRefWrapper<Quorl::Node>(), "Paste");
    net.a->setName("X");
    EXPECT_FALSE(group.cancel());
    EXPECT_STREQ(net.a->getName(), "X");
    EXPECT_EQ(journal.undoCount(), 1) << "the rename is a step of its own";
}

} // namespace
