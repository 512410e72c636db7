// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Every mutator of the model, recorded: snapshot, edit, snapshot, undo and
// compare with the first snapshot, redo and compare with the second. The
// snapshots name every object by identity and every list in its order, so a
// copy brought back or a connection put at another place shows.

#include <quorl/EditJournal.h>
#include <quorl/Metadata.h>

#include "editor/LoggingEditor.h"
#include "journal/JournalTestSupport.h"
#include "model/RecordingOwners.h"
#include "session/ExactSnapshot.h"
#include <quorl/PortDataType.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Quorl::AddRefWrapper;
using Quorl::Port;
using QuorlTest::expectSound;
using QuorlTest::Hook;
using QuorlTest::SampleNetwork;

// The hooks that may refuse a change; undo and redo must ask none of them.
int vetoesAsked(const QuorlTest::HookLog& log)
{
    // GetDefaultValue is left out because taking a snapshot reads default values and so calls that
    // hook itself. Counting it would make the check fail even when undo and redo ask nobody.
    return static_cast<int>(std::count_if(log.calls.begin(), log.calls.end(), [](const QuorlTest::HookCall& call) {
        return call.hook != Hook::GetDefaultValue && call.hook != Hook::PortMoved;
    }));
}

// The sample network with a compound node Box, without ports, that holds Deep.
struct Fixture : SampleNetwork {
    AddRefWrapper<Quorl::Node> box = Quorl::Node::createNew(nullptr, "Box");
    AddRefWrapper<Quorl::Node> deep = Quorl::Node::createNew(nullptr, "Deep");

    Fixture()
    {
        // Box joins the root after the sample nodes, so Sub is not the last node in the list.
        // Edits that remove Sub and put it back therefore have a position to get wrong.
        rootCompound->nodes().add(box);
        Quorl::Compound::createNew(box, nullptr)->nodes().add(deep);
        deep->inputs().addPort("in", AddRefWrapper<Quorl::PortDataType>());
        // Gives RemovePortMetadata a value to remove; without it that edit would change nothing
        // and its test would stop at the snapshot comparison.
        port("B.in")->metadata().set("ui:color", Quorl::MetadataValue::text("red"));
        log.clear();
    }
};

// The name serves both as the step label and as the last part of the test name, so it must be
// unique in the table and hold only characters that GoogleTest accepts there.
struct EditCase {
    const char* name;
    std::function<void(Fixture&)> edit;
};

// GoogleTest finds this by argument-dependent lookup and prints the name when a case fails.
// Without it the parameter would be shown as raw bytes.
void PrintTo(const EditCase& edit, std::ostream* out)
{
    *out << edit.name;
}

AddRefWrapper<Quorl::PortDataType> floatType()
{
    // One object is shared by all callers. It is made on the first call, so the table of edits,
    // whose lambdas call this only when they run, does not depend on the order of static
    // initialisation.
    static const AddRefWrapper<Quorl::PortDataType> type = Quorl::PortDataType::createNew("float");
    return type;
}

// A network with connections of every kind to take apart: A.out feeds B.in
// twice and Sub.in, Sub's inner input feeds Inner.i, Inner.o feeds Sub's
// inner output, Sub.out feeds B.in2 and A.out2 feeds itself... through B.
void connect(SampleNetwork& net)
{
    // The same pair is connected twice on purpose: undoing a Disconnect has to restore the right
    // one of two equal entries, at its old place in both lists.
    net.port("B.in")->addConnection(net.port("A.out"));
    net.port("B.in")->addConnection(net.port("A.out"));
    net.port("Sub.in")->addConnection(net.port("A.out"));
    // A dot names a port on the node itself and a colon the matching port on the inside of its
    // compound, so Sub.in and Sub:in are two different ports.
    net.port("Inner.i")->addConnection(net.port("Sub:in"));
    net.port("Sub:out")->addConnection(net.port("Inner.o"));
    // B.in2 gets two sources, Sub.out ahead of A.out2. If the first is taken away, an undo that
    // merely appended it again would swap them, and the snapshot would show it.
    net.port("B.in2")->addConnection(net.port("Sub.out"));
    net.port("B.in2")->addConnection(net.port("A.out2"));
    net.log.clear();
}

// Each entry runs on a fresh fixture with the connections above, so entries cannot depend on one
// another. A new entry must change the snapshot, and everything it does must be undone by a single
// undo.
const EditCase kEdits[] = {
    {"AddPort", [](Fixture& net) { net.a->outputs().add(Port::createNew("extra", Quorl::kPortOutput)); }},
    {"AddPortByName", [](Fixture& net) { net.b->inputs().addPort("extra", floatType()); }},
    {"RemoveConnectedPort", [](Fixture& net) { net.a->outputs().remove(net.port("A.out")); }},
    {"MovePort", [](Fixture& net) { net.b->inputs().movePort(0, 1); }},
    {"RenamePort", [](Fixture& net) { net.port("B.in")->setName("renamed"); }},
    {"AppendToPortName", [](Fixture& net) { net.port("B.in")->appendString("_x"); }},
    {"SetDataType", [](Fixture& net) { net.port("B.in")->setDataType(floatType()); }},
    {"SetDefaultValue", [](Fixture& net) { net.port("B.in")->setPortDefaultValue("1.5"); }},
    {"HidePort", [](Fixture& net) { net.port("B.in")->hidePort(true); }},
    {"AddNode", [](Fixture& net) { net.rootCompound->nodes().add(Quorl::Node::createNew(nullptr, "New")); }},
    {"RemoveConnectedNode", [](Fixture& net) { net.rootCompound->nodes().remove(net.a); }},
    {"RemoveCompoundNode", [](Fixture& net) { net.rootCompound->removeNode("Sub"); }},
    {"RemoveInnerNode", [](Fixture& net) { net.subCompound->nodes().remove(net.inner); }},
    {"RenameNode", [](Fixture& net) { net.a->setName("Renamed"); }},
    {"RenameThroughCompound", [](Fixture& net) { net.subCompound->setName("Box"); }},
    {"SetNodeId", [](Fixture& net) { net.a->setId("0123abcd-0000-4000-8000-00000000beef"); }},
    {"SetMetadata", [](Fixture& net) { net.a->metadata().set("ui:x", Quorl::MetadataValue::number(4)); }},
    {"RemovePortMetadata", [](Fixture& net) { net.port("B.in")->metadata().remove("ui:color"); }},
    {"ChangeCompoundMetadataTwice",
     [](Fixture& net) {
         // Both sets touch one key that was absent before. Undo has to remove the key rather than
         // stop at 2, and redo has to bring back the integer 3.
         net.subCompound->metadata().set("ui:zoom", Quorl::MetadataValue::number(2));
         net.subCompound->metadata().set("ui:zoom", Quorl::MetadataValue::integer(3));
     }},
    {"SetNodeTypeName", [](Fixture& net) { net.a->setNodeTypeName("Noise"); }},
    {"Connect", [](Fixture& net) { net.port("B.in")->addConnection(net.port("A.out2")); }},
    {"ConnectToItself", [](Fixture& net) { net.port("A.out")->addConnection(net.port("A.out")); }},
    {"Disconnect", [](Fixture& net) { net.port("B.in")->removeConnection(net.port("A.out")); }},
    {"DisconnectAll", [](Fixture& net) { net.port("A.out")->removeAllConnections(); }},
    {"MakeConnection", [](Fixture& net) { net.rootCompound->makeConnection(net.a, "out2", net.sub, "in"); }},
    {"CreateCompoundPort",
     [](Fixture& net) { net.subCompound->createCompoundPort(Quorl::kPortInput, "extra", floatType()); }},
    {"DeleteCompoundPort", [](Fixture& net) { net.subCompound->deleteCompoundPort(net.port("Sub:in")); }},
    {"ReplaceCompound", [](Fixture& net) { Quorl::Compound::createNew(net.box, nullptr); }},
    {"MakeCompoundNode",
     [](Fixture& net) {
         const AddRefWrapper<Quorl::Node> node = Quorl::Node::createNew(nullptr, "New");
         // The node is added before it gets its compound, so the journal sees a compound being
         // made for a node already in the network. In the other order the compound would simply
         // arrive with the node.
         net.rootCompound->nodes().add(node);
         Quorl::Compound::createNew(node, "Box2");
     }},
    {"ManyEditsInOneStep",
     [](Fixture& net) {
         // Later edits build on earlier ones here, so undo must run strictly backwards. Sub leaves
         // and comes back behind Box, and is then connected again, which only works in reverse if
         // that connection goes before the node does.
         net.port("A.out")->removeAllConnections();
         net.b->inputs().movePort(1, 0);
         net.rootCompound->nodes().remove(net.sub);
         net.rootCompound->nodes().add(net.sub);
         net.port("B.in")->addConnection(net.port("Sub.out"));
         // Undo must end at A and redo at Second; the name First must not survive in either
         // direction.
         net.a->setName("First");
         net.a->setName("Second");
     }},
};

class JournalRecordingTest : public testing::TestWithParam<EditCase> {};

TEST_P(JournalRecordingTest, UndoAndRedoAreExact)
{
    Fixture net;
    // The connections are made before the journal exists, so they are not part of its history and
    // the count below can be exactly 1.
    connect(net);
    Quorl::EditJournal journal(net.root);
    const std::string before = QuorlFuzz::exactSnapshot(*net.root);
    {
        // The explicit step gathers edits that consist of several changes into one, and its label
        // replaces the name each operation would give its own step.
        Quorl::EditJournal::Step step(journal, GetParam().name);
        GetParam().edit(net);
    }
    const std::string after = QuorlFuzz::exactSnapshot(*net.root);
    // Guards the test itself: an edit without effect would make the comparisons after undo and
    // redo pass without proving anything.
    ASSERT_NE(before, after);
    ASSERT_EQ(journal.undoCount(), 1);
    EXPECT_STREQ(journal.undoLabel(), GetParam().name);

    // The edit itself may have asked the owners for permission. Clearing the log here leaves only
    // the calls made during undo and redo for the count further down.
    net.log.clear();
    ASSERT_TRUE(journal.undo());
    EXPECT_EQ(QuorlFuzz::exactSnapshot(*net.root), before);
    expectSound(*net.root);
    ASSERT_TRUE(journal.redo());
    EXPECT_EQ(QuorlFuzz::exactSnapshot(*net.root), after);
    expectSound(*net.root);
    EXPECT_EQ(vetoesAsked(net.log), 0);
    // Back and forth again: the step holds up to any number of replays.
    ASSERT_TRUE(journal.undo());
    EXPECT_EQ(QuorlFuzz::exactSnapshot(*net.root), before);
}

// Uses the entry's name as the test suffix instead of its index, so a failing mutator can be read
// from the test name and selected with a filter.
INSTANTIATE_TEST_SUITE_P(EveryMutator, JournalRecordingTest, testing::ValuesIn(kEdits),
                         [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// Lists long enough to be indexed and counted take the other paths of the model.
TEST(JournalLongListsTest, UndoOfEditsInLongListsIsExact)
{
    SampleNetwork net;
    Quorl::EditJournal journal(net.root);
    std::vector<AddRefWrapper<Quorl::Node>> nodes;
    {
        Quorl::EditJournal::Step step(journal, "Build");
        for (int index = 0; index < 40; ++index) {
            // Only seven names are used for 40 nodes, so each has several bearers: n3 belongs to
            // nodes 3, 10, 17, 24, 31 and 38. A lookup by name must give the first of them in list
            // order.
            const std::string name = "n" + std::to_string(index % 7);
            nodes.push_back(Quorl::Node::createNew(nullptr, name.c_str()));
            net.rootCompound->nodes().add(nodes.back());
            nodes.back()->inputs().addPort("in", floatType());
            nodes.back()->inputs()["in"]->addConnection(net.port("A.out"));
            // The outputs of A get the same repeated names, behind the two ports it already has.
            net.a->outputs().addPort(name.c_str(), floatType());
        }
    }
    const std::string before = QuorlFuzz::exactSnapshot(*net.root);
    {
        Quorl::EditJournal::Step step(journal, "Take apart");
        // Node 3 is the first bearer of n3, so removing it changes what a lookup finds. Node 20 is
        // a later bearer of n6, so removing it does not.
        net.rootCompound->nodes().remove(nodes[3]);
        net.rootCompound->nodes().remove(nodes[20]);
        net.a->outputs().remove(net.a->outputs()[10]);
        // One connection goes singly out of the long list before the rest go at once, so undo has
        // to rebuild the list and then fit this one back into its old place.
        nodes[5]->inputs()["in"]->removeConnection(net.port("A.out"));
        net.port("A.out")->removeAllConnections();
        net.a->outputs().movePort(3, 30);
    }
    const std::string after = QuorlFuzz::exactSnapshot(*net.root);
    ASSERT_TRUE(journal.undo());
    EXPECT_EQ(QuorlFuzz::exactSnapshot(*net.root), before);
    expectSound(*net.root);
    // The indexes follow: lookups by name find the first namesake again.
    EXPECT_EQ(net.rootCompound->nodes()["n3"], nodes[3]);
    // The two original outputs take indexes 0 and 1, so n0 stands at 2 and the first n3 at 5.
    EXPECT_EQ(net.a->outputs()["n3"], net.a->outputs()[5]);
    ASSERT_TRUE(journal.redo());
    EXPECT_EQ(QuorlFuzz::exactSnapshot(*net.root), after);
    // With node 3 gone again, the next bearer of the name is node 10.
    EXPECT_EQ(net.rootCompound->nodes()["n3"], nodes[10]);
    ASSERT_TRUE(journal.undo());
    // The first undo reverts the taking apart, the second the whole build, which leaves the three
    // sample nodes A, B and Sub.
    ASSERT_TRUE(journal.undo());
    EXPECT_EQ(net.rootCompound->nodes().size(), 3);
    expectSound(*net.root);
}

// This plain test shares its suite name with the parameterised one, whose cases run under the
// EveryMutator prefix, so the two do not clash.
TEST(JournalRecordingTest, ARefusedChangeKeepsOnlyWhatItLeftBehind)
{
    SampleNetwork net;
    Quorl::EditJournal journal(net.root);
    net.b->answers.refused = {Hook::PortAdded, Hook::AddConnection};
    net.a->answers.refused = {Hook::AddConnection};
    // The connection is refused and leaves no trace on either port, so no step is kept.
    EXPECT_FALSE(net.port("B.in")->addConnection(net.port("A.out")));
    EXPECT_EQ(journal.undoCount(), 0);
    // A refused port keeps its new parent, as without a journal; that is undone too.
    const AddRefWrapper<Port> port = Port::createNew("p", Quorl::kPortInput);
    // Here add returns false and yet a step is kept, because what counts is whether something
    // changed, not whether the call succeeded.
    EXPECT_FALSE(net.b->inputs().add(port));
    ASSERT_EQ(journal.undoCount(), 1);
    EXPECT_STREQ(journal.undoLabel(), "Add port");
    ASSERT_TRUE(journal.undo());
    EXPECT_EQ(port->getParent(), nullptr);
}

// Writes each callback as one line: its kind, type and the names involved.
class ListeningEditor : public Quorl::HostEditor {
public:
    // All callbacks write to this one list, so the order between different kinds of change can be
    // compared as well.
    std::vector<std::string> heard;

    // Only port names are written, with the source first: connecting B.in to Sub.out reads as "out
    // in", although the call was made on B.in.
    void quorl_onConnectionChange(Quorl::ECnxChangeType type, const AddRefWrapper<Port>& first,
                                  const AddRefWrapper<Port>& second) override
    {
        heard.push_back("connection " + std::to_string(type) + " " + first->getName() + " " + second->getName());
    }
    void quorl_onCompoundConnectionChange(Quorl::ECnxChangeType type, const AddRefWrapper<Port>& first,
                                          const AddRefWrapper<Port>& second) override
    {
        heard.push_back("compound connection " + std::to_string(type) + " " + first->getName() + " " +
                        second->getName());
    }
    void quorl_onCompoundPortChange(Quorl::ECompoundPortChangeType type, const AddRefWrapper<Port>& port) override
    {
        heard.push_back("compound port " + std::to_string(type) + " " + port->getName());
    }
    void quorl_onNodeChange(Quorl::ENodeChangeType type, const AddRefWrapper<Quorl::Compound>&,
                            const AddRefWrapper<Quorl::Node>& node) override
    {
        // The name is read during the callback, so a rename shows the name the node has
        // afterwards.
        heard.push_back("node " + std::to_string(type) + " " + node->getName());
    }
};

TEST(JournalRecordingTest, EditorsHearWhatUndoAndRedoChange)
{
    SampleNetwork net;
    Quorl::EditJournal journal(net.root);
    ListeningEditor editor;
    // The same editor listens at the root and at Sub, since the step changes both the root's nodes
    // and the ports of Sub's compound.
    net.root->registerEditor(&editor);
    net.sub->registerEditor(&editor);
    {
        Quorl::EditJournal::Step step(journal, "Edit");
        net.port("B.in")->addConnection(net.port("Sub.out"));
        net.rootCompound->nodes().remove(net.a);
        net.subCompound->createCompoundPort(Quorl::kPortOutput, "extra", floatType());
        net.b->setName("Renamed");
    }
    // The edits themselves reach none of these callbacks; only undo and redo do. Whatever is in
    // the list after this point was therefore caused by the replay.
    ASSERT_TRUE(editor.heard.empty());
    ASSERT_TRUE(journal.undo());
    // The order is that of the edits reversed: the rename was made last and is heard first. The
    // comparison is exact, so an extra or repeated callback fails the test too.
    const std::vector<std::string> undone = {
        "node 2 B",              // renamed back
        "compound port 1 extra", // the inner port of the pair goes
        "node 3 Sub",            // and the owner's port
        "node 0 A",              // A comes back
        "connection 1 out in",   // the connection goes
    };
    EXPECT_EQ(editor.heard, undone);
    // Without this the lines from the undo would stand in front of those from the redo.
    editor.heard.clear();
    ASSERT_TRUE(journal.redo());
    // The same changes in the order of the edits. Connection, node A and compound port swap 1 and
    // 0 against the undo, while the rename keeps 2 and the change of Sub keeps 3. Within the port
    // pair the owner's port now comes before the inner one.
    const std::vector<std::string> redone = {
        "connection 0 out in", "node 1 A", "node 3 Sub", "compound port 0 extra", "node 2 Renamed",
    };
    EXPECT_EQ(editor.heard, redone);
}

} // namespace
