// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Metadata changes in the journal: each changing set and remove is a step,
// undone and redone exactly and announced each time; changes that change
// nothing are no step; a step's changes of one key fold into one.

#include <quorl/EditJournal.h>
#include <quorl/HostEditor.h>
#include <quorl/Metadata.h>

#include "ExactSnapshot.h"
#include "model/RecordingOwners.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Quorl::EditJournal;
using Quorl::Metadata;
using Quorl::MetadataValue;
using QuorlFuzz::exactSnapshot;
using QuorlTest::SampleNetwork;

class HeardKeys : public Quorl::HostEditor {
public:
    std::vector<std::string> keys;
    void quorl_onMetadataChange(Quorl::EMetadataChangeType type, const Metadata&, const char* key) override
    {
        keys.push_back((type == Quorl::kMetadataSet ? "set " : "removed ") + std::string(key));
    }
};

class JournalMetadataTest : public testing::Test {
protected:
    SampleNetwork net;
    EditJournal journal{net.root};

    // Snapshot, change, snapshot; undo gives the first back, redo the second.
    void expectUndoRedo(const std::function<void()>& change, const char* label)
    {
        SCOPED_TRACE(label);
        const std::string before = exactSnapshot(*net.root);
        change();
        const std::string after = exactSnapshot(*net.root);
        ASSERT_NE(after, before);
        EXPECT_STREQ(journal.undoLabel(), label);
        ASSERT_TRUE(journal.undo());
        EXPECT_EQ(exactSnapshot(*net.root), before);
        ASSERT_TRUE(journal.redo());
        EXPECT_EQ(exactSnapshot(*net.root), after);
    }
};

TEST_F(JournalMetadataTest, EveryChangeOfANodeAPortOrACompoundIsUndoneAndRedone)
{
    net.a->metadata().set("k", MetadataValue::integer(1));
    expectUndoRedo(
        [&] {
            net.a->metadata().set(Metadata::kUiPosition, MetadataValue::numbers({1, 2}));
        },
        "Set metadata");
    expectUndoRedo([&] { net.a->metadata().set("k", MetadataValue::text("replaced")); }, "Set metadata");
    expectUndoRedo([&] { net.a->metadata().remove("k"); }, "Remove metadata");
    expectUndoRedo(
        [&] {
            net.port("A.out")->metadata().set(Metadata::kUiColor, MetadataValue::numbers({1, 0, 0}));
        },
        "Set metadata");
    expectUndoRedo([&] { net.port("Sub:in")->metadata().set("k", MetadataValue::boolean(true)); }, "Set metadata");
    expectUndoRedo([&] { net.subCompound->metadata().set(Metadata::kUiComment, MetadataValue::text("c")); },
                   "Set metadata");
    // Nobody was asked, neither when changing nor on undo and redo; the
    // snapshots read default values, which asks the owners for them.
    for (const QuorlTest::HookCall& call : net.log.calls)
        EXPECT_EQ(call.hook, QuorlTest::Hook::GetDefaultValue) << QuorlTest::hookName(call.hook);
}

TEST_F(JournalMetadataTest, AChangeThatChangesNothingIsNoStepAndOneKeyFoldsWithinAStep)
{
    net.a->metadata().set("k", MetadataValue::integer(1));
    const int steps = journal.undoCount();
    net.a->metadata().set("k", MetadataValue::integer(1)); // unchanged
    net.a->metadata().remove("absent");
    net.a->metadata().set("", MetadataValue::integer(2)); // refused
    EXPECT_EQ(journal.undoCount(), steps);
    {
        const EditJournal::Step drag(journal, "Move");
        for (int x = 0; x < 5; ++x)
            net.a->metadata().set(Metadata::kUiPosition, MetadataValue::numbers({1.0 * x, 0}));
        net.a->metadata().set("k", MetadataValue::integer(1)); // set back within the step: no change of its own
    }
    EXPECT_EQ(journal.undoCount(), steps + 1);
    ASSERT_TRUE(journal.undo());
    EXPECT_EQ(std::as_const(*net.a).metadata().get(Metadata::kUiPosition), nullptr);
    ASSERT_TRUE(journal.redo());
    EXPECT_EQ(*std::as_const(*net.a).metadata().get(Metadata::kUiPosition), MetadataValue::numbers({4, 0}));
}

TEST_F(JournalMetadataTest, UndoAndRedoAreAnnouncedToTheEditors)
{
    HeardKeys editor;
    net.a->registerEditor(&editor);
    net.a->metadata().set("k", MetadataValue::integer(1));
    net.a->metadata().remove("k");
    ASSERT_TRUE(journal.undo());
    ASSERT_TRUE(journal.undo());
    ASSERT_TRUE(journal.redo());
    EXPECT_EQ(editor.keys, (std::vector<std::string>{"set k", "removed k", "set k", "removed k", "set k"}));
}

} // namespace
