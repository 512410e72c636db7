// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// What a step keeps alive, and what undo does when a piece of a step was
// taken where the journal cannot follow it.

#include <quorl/EditJournal.h>

#include "journal/JournalTestSupport.h"
#include "model/RecordingOwners.h"
#include "session/ExactSnapshot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Quorl::AddRefWrapper;
using QuorlTest::expectSound;
using QuorlTest::SampleNetwork;

TEST(JournalReachTest, AStepKeepsWhatItRemovedAlive)
{
    SampleNetwork net;
    Quorl::EditJournal journal(net.root);
    Quorl::Node* removed = net.sub.get();
    Quorl::Port* innerPort = net.port("Sub:in").get();
    net.rootCompound->nodes().remove(net.sub);
    net.sub = AddRefWrapper<QuorlTest::RecordingNode>();
    net.subCompound = AddRefWrapper<QuorlTest::RecordingCompound>();
    net.inner = AddRefWrapper<QuorlTest::RecordingNode>();
    ASSERT_TRUE(journal.undo());
    // The very same objects are back.
    EXPECT_EQ(net.rootCompound->nodes()["Sub"].get(), removed);
    EXPECT_EQ(removed->getAsCompound()->innerInputs()["in"].get(), innerPort);
    expectSound(*net.root);
}

TEST(JournalReachTest, UndoRefusesWhenAPieceWasTakenIntoAnotherNetwork)
{
    SampleNetwork net;
    SampleNetwork other;
    Quorl::EditJournal journal(net.root);
    net.port("B.in")->addConnection(net.port("A.out"));
    net.rootCompound->nodes().remove(net.a);
    other.rootCompound->nodes().add(net.a);
    const std::string before = QuorlFuzz::exactSnapshot(*net.root);
    const std::string printed = QuorlTest::captureStdout([&] { EXPECT_FALSE(journal.undo()); });
    EXPECT_EQ(printed, "Quorl::EditJournal cannot undo \"Remove node\": a node is no longer where the step left it\n");
    EXPECT_EQ(QuorlFuzz::exactSnapshot(*net.root), before);
    EXPECT_TRUE(journal.canUndo());
    // Brought back, the node lets the history go on.
    other.rootCompound->nodes().remove(net.a);
    net.a->setParentCompound(net.rootCompound.get());
    EXPECT_TRUE(journal.undo());
    expectSound(*net.root);
}

TEST(JournalReachTest, RedoRefusesToPutANodeInsideItself)
{
    // X has a journal of its own inside the root's; Y goes into X, recorded
    // by X's journal, and back by its undo; then X goes into Y, recorded by
    // the root's. Redoing Y into X would make each stand inside the other.
    const AddRefWrapper<Quorl::Node> root = Quorl::Node::createNew(nullptr, "Root");
    Quorl::NodeList& top = Quorl::Compound::createNew(root, "Root")->nodes();
    const AddRefWrapper<Quorl::Node> x = Quorl::Node::createNew(nullptr, "X");
    const AddRefWrapper<Quorl::Node> y = Quorl::Node::createNew(nullptr, "Y");
    Quorl::Compound::createNew(x, "X");
    Quorl::Compound::createNew(y, "Y");
    top.add(x);
    top.add(y);
    Quorl::EditJournal journal(root);
    Quorl::EditJournal ofX(x);
    top.remove(y);
    x->getAsCompound()->nodes().add(y);
    ASSERT_TRUE(ofX.undo());
    top.remove(x);
    ASSERT_TRUE(y->getAsCompound()->nodes().add(x));
    const std::string before = QuorlFuzz::exactSnapshot(*root);
    const std::string printed = QuorlTest::captureStdout([&] { EXPECT_FALSE(ofX.redo()); });
    EXPECT_EQ(printed, "Quorl::EditJournal cannot redo \"Add node\": a node would stand inside itself\n");
    EXPECT_EQ(QuorlFuzz::exactSnapshot(*root), before);
    EXPECT_EQ(y->getParentCompound().get(), root->getAsCompound().get());
    expectSound(*root);
}

TEST(JournalReachTest, AStepThatFailsHalfWayIsPutBackWhole)
{
    SampleNetwork net;
    Quorl::EditJournal journal(net.root);
    const AddRefWrapper<Quorl::Port> sink = net.port("B.in");
    const AddRefWrapper<Quorl::Port> source = net.port("A.out");
    {
        Quorl::EditJournal::Step step(journal, "Connect and rename");
        sink->addConnection(source);
        net.b->setName("B2");
    }
    // A connection list has no owner, so an edit of it directly is not recorded.
    source->connectedTo().remove(sink);
    const std::string before = QuorlFuzz::exactSnapshot(*net.root);
    const std::string printed = QuorlTest::captureStdout([&] { EXPECT_FALSE(journal.undo()); });
    EXPECT_EQ(
        printed,
        "Quorl::EditJournal cannot undo \"Connect and rename\": a connection is no longer where the step left it\n");
    // The rename, undone first, is made again.
    EXPECT_EQ(QuorlFuzz::exactSnapshot(*net.root), before);
    EXPECT_STREQ(net.b->getName(), "B2");
    source->connectedTo().add(sink);
    EXPECT_TRUE(journal.undo());
    expectSound(*net.root);
}

} // namespace
