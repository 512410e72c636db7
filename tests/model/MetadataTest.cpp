// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "model/RecordingOwners.h"

#include <quorl/HostEditor.h>
#include <quorl/Metadata.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace Quorl;
using namespace QuorlTest;

namespace {

// One announcement, with whose metadata it was and what get(key) read then.
struct Heard {
    EMetadataChangeType type;
    // The three pointers hold no reference and serve only for comparing addresses. They may dangle
    // once the delivery is over, so they must not be followed.
    Node* node;
    Port* port;
    Compound* compound;
    std::string key;
    // Read during the delivery, which shows that the change is already made when it is announced:
    // true after a set, false after a removal.
    bool present;
};

class MetadataEditor : public HostEditor {
public:
    std::vector<Heard> heard;

    // The key is copied into a string, so the record does not depend on how long the caller's
    // characters live.
    void quorl_onMetadataChange(EMetadataChangeType type, const Metadata& metadata, const char* key) override
    {
        heard.push_back({type, metadata.getNode().get(), metadata.getPort().get(), metadata.getCompound().get(), key,
                         metadata.get(key) != nullptr});
    }
};

// A list of two numbers whose order counts: (1, 2) and (2, 1) are different values.
MetadataValue position(double x, double y)
{
    return MetadataValue::numbers({x, y});
}

} // namespace

// Asking for another kind never converts: the number 2.5 read as an integer gives 0, not 2, and a
// boolean read as text gives "". A caller has to look at the kind to tell a stored zero from a
// mismatch.
TEST(MetadataValue, EachKindKeepsItsValueAndGivesNeutralValuesForTheOthers)
{
    const MetadataValue text = MetadataValue::text("Grün");
    const MetadataValue number = MetadataValue::number(2.5);
    // Minus two to the power of 62 does not fit in 32 bits, so a narrower store would show up
    // here.
    const MetadataValue integer = MetadataValue::integer(-(1LL << 62));
    const MetadataValue boolean = MetadataValue::boolean(true);
    const MetadataValue numbers = MetadataValue::numbers({1.0, 0.5, 0.0});

    EXPECT_EQ(text.kind(), MetadataValue::kText);
    EXPECT_TRUE(text.isText());
    EXPECT_STREQ(text.asText(), "Grün");
    EXPECT_EQ(text.asNumber(), 0.0);
    EXPECT_TRUE(number.isNumber());
    EXPECT_EQ(number.asNumber(), 2.5);
    EXPECT_EQ(number.asInteger(), 0);
    EXPECT_TRUE(integer.isInteger());
    EXPECT_EQ(integer.asInteger(), -(1LL << 62));
    EXPECT_EQ(integer.asNumber(), 0.0);
    EXPECT_TRUE(boolean.isBoolean());
    EXPECT_TRUE(boolean.asBoolean());
    EXPECT_STREQ(boolean.asText(), "");
    EXPECT_TRUE(numbers.isNumbers());
    EXPECT_EQ(numbers.asNumbers(), (std::vector<double>{1.0, 0.5, 0.0}));
    EXPECT_TRUE(text.asNumbers().empty());

    // A default value is the empty text, and a null pointer given to text() ends up as the same
    // thing.
    EXPECT_TRUE(MetadataValue().isText());
    EXPECT_STREQ(MetadataValue::text(nullptr).asText(), "");
    EXPECT_EQ(MetadataValue::number(1.0), MetadataValue::number(1.0));
    // The kind takes part in equality, so 1.0 and 1 differ, as do false and 0, even though they
    // look alike as numbers.
    EXPECT_NE(MetadataValue::number(1.0), MetadataValue::integer(1));
    EXPECT_NE(MetadataValue::boolean(false), MetadataValue::integer(0));
    EXPECT_NE(position(1, 2), position(2, 1));

    // Assignment has to replace the kind as well as the content, here from text to a list. The
    // source `text` is compared again below to show that the copy shares nothing with it.
    MetadataValue assigned = text;
    assigned = numbers;
    EXPECT_EQ(assigned, numbers);
    EXPECT_EQ(text, MetadataValue::text("Grün"));
    const MetadataValue moved = std::move(assigned);
    EXPECT_EQ(moved, numbers);
    EXPECT_EQ(assigned, MetadataValue()); // NOLINT(bugprone-use-after-move): moved-from is the empty text
    // A moved-from value can still be assigned to, and takes on a new kind like any other.
    assigned = boolean;
    EXPECT_EQ(assigned, boolean);
}

// Four sets leave three keys, because the second "ui:position" replaces the first. Byte order puts
// capitals before small letters: Z is 0x5A, a is 0x61 and u is 0x75, hence "Zeta", "alpha",
// "ui:position".
TEST(Metadata, KeepsOneValueAKeyInByteOrder)
{
    Metadata metadata;
    EXPECT_EQ(metadata.size(), 0);
    EXPECT_EQ(metadata.get("ui:position"), nullptr);
    EXPECT_TRUE(metadata.set("ui:position", position(10, 20)));
    EXPECT_TRUE(metadata.set("Zeta", MetadataValue::integer(1)));
    EXPECT_TRUE(metadata.set("alpha", MetadataValue::text("a")));
    EXPECT_TRUE(metadata.set("ui:position", position(30, 40)));

    EXPECT_EQ(metadata.size(), 3);
    EXPECT_EQ(metadata.keys(), (std::vector<std::string>{"Zeta", "alpha", "ui:position"}));
    ASSERT_NE(metadata.get("ui:position"), nullptr);
    EXPECT_EQ(*metadata.get("ui:position"), position(30, 40));

    EXPECT_TRUE(metadata.remove("alpha"));
    // The second removal finds nothing and says so by returning false; a null key is answered the
    // same way and does not crash.
    EXPECT_FALSE(metadata.remove("alpha"));
    EXPECT_FALSE(metadata.remove(nullptr));
    EXPECT_EQ(metadata.get(nullptr), nullptr);
    EXPECT_EQ(metadata.keys(), (std::vector<std::string>{"Zeta", "ui:position"}));
}

TEST(Metadata, RefusesBadKeysAndValuesAndChangesNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        const char* key;
        MetadataValue value;
    };
    // Each row has a single fault: the bad keys come with a valid integer, and the bad values with
    // the valid key "k". As "k" already holds "kept", a bad value that got through would overwrite
    // it and be noticed.
    const Case cases[] = {
        {"null key", nullptr, MetadataValue::integer(1)},
        {"empty key", "", MetadataValue::integer(1)},
        {"key not UTF-8", "a\xff", MetadataValue::integer(1)},
        {"key with an overlong form", "\xc0\xaf", MetadataValue::integer(1)},
        {"key with a surrogate", "\xed\xa0\x80", MetadataValue::integer(1)},
        {"text not UTF-8", "k", MetadataValue::text("\xe2\x82")},
        {"NaN", "k", MetadataValue::number(nan)},
        {"infinity", "k", MetadataValue::number(-inf)},
        {"NaN in a list", "k", MetadataValue::numbers({1.0, nan})},
        {"infinity in a list", "k", MetadataValue::numbers({inf})},
    };
    const AddRefWrapper<Node> node = Node::createNew(nullptr, "N");
    MetadataEditor editor;
    node->registerEditor(&editor);
    ASSERT_TRUE(node->metadata().set("k", MetadataValue::text("kept")));
    // The editor was registered before the first value was set, so that announcement is dropped
    // here. Whatever is heard from now on would come from a refused set.
    editor.heard.clear();
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.name);
        EXPECT_FALSE(node->metadata().set(bad.key, bad.value));
        EXPECT_EQ(node->metadata().keys(), std::vector<std::string>{"k"});
        EXPECT_EQ(*node->metadata().get("k"), MetadataValue::text("kept"));
    }
    EXPECT_TRUE(editor.heard.empty());
    EXPECT_FALSE(Metadata::isValidKey(""));
    EXPECT_TRUE(Metadata::isValidKey("ui:comment"));
    // Well-formed sequences of three and four bytes are accepted in key and value, so the check
    // turns away malformed bytes and not everything beyond ASCII.
    EXPECT_TRUE(node->metadata().set("\xe2\x82\xac", MetadataValue::text("\xf0\x9f\x98\x80")));
}

// Node A and port A.out, inner port Sub:in and Sub's compound: each change is
// heard by the editors of the node it concerns, with whose metadata it was.
TEST(Metadata, EveryChangeIsAnnouncedToTheEditorsOfTheNodeConcernedAndAsksNoHook)
{
    // Seven calls follow and five are heard. A hears its position set, the colour of its port and
    // the removal of the position; Sub hears the note on its inner port and the flag on its
    // compound. The repeated position and the missing key change nothing and stay silent.
    SampleNetwork network;
    MetadataEditor onA;
    MetadataEditor onSub;
    network.a->registerEditor(&onA);
    network.sub->registerEditor(&onSub);
    const AddRefWrapper<Port> out = network.port("A.out");
    const AddRefWrapper<Port> innerIn = network.port("Sub:in");

    network.a->metadata().set("ui:position", position(1, 2));
    network.a->metadata().set("ui:position", position(1, 2)); // unchanged: not announced
    out->metadata().set("ui:color", MetadataValue::numbers({1, 0, 0}));
    out->metadata().remove("missing"); // nothing removed: not announced
    innerIn->metadata().set("note", MetadataValue::text("from outside"));
    network.subCompound->metadata().set("ui:collapsed", MetadataValue::boolean(true));
    network.a->metadata().remove("ui:position");

    ASSERT_EQ(onA.heard.size(), 3u);
    EXPECT_EQ(onA.heard[0].type, kMetadataSet);
    EXPECT_EQ(onA.heard[0].node, network.a.get());
    EXPECT_TRUE(onA.heard[0].present);
    // The port has no editor registered on it; its change reaches the editor of A, the node that
    // owns it.
    EXPECT_EQ(onA.heard[1].port, out.get());
    EXPECT_EQ(onA.heard[1].key, "ui:color");
    EXPECT_EQ(onA.heard[2].type, kMetadataRemoved);
    EXPECT_EQ(onA.heard[2].key, "ui:position");
    EXPECT_FALSE(onA.heard[2].present);

    ASSERT_EQ(onSub.heard.size(), 2u);
    EXPECT_EQ(onSub.heard[0].port, innerIn.get());
    EXPECT_EQ(onSub.heard[1].compound, network.subCompound.get());
    // Metadata names only the object it belongs to: for a compound the node is null, although the
    // editors of that node are the ones told.
    EXPECT_EQ(onSub.heard[1].node, nullptr);

    // Metadata changes are announced but not put to the owners for approval, so the network's log
    // of hook calls stays empty.
    EXPECT_TRUE(network.log.calls.empty());
}

// The node and its compound use the same key with different texts, so a store shared between them
// would show the later text in both. The port, which was given nothing, must stay empty.
TEST(Metadata, NodePortAndCompoundEachHaveTheirOwn)
{
    const AddRefWrapper<Node> node = Node::createNew(nullptr, "N");
    const AddRefWrapper<Compound> compound = Compound::createNew(node, nullptr);
    const AddRefWrapper<Port> port = node->inputs().addPort("in", AddRefWrapper<PortDataType>());
    node->metadata().set("ui:comment", MetadataValue::text("node"));
    compound->metadata().set("ui:comment", MetadataValue::text("compound"));

    EXPECT_STREQ(node->metadata().get("ui:comment")->asText(), "node");
    EXPECT_STREQ(compound->metadata().get("ui:comment")->asText(), "compound");
    EXPECT_EQ(port->metadata().size(), 0);
    EXPECT_EQ(node->metadata().getNode(), node);
    EXPECT_EQ(port->metadata().getPort(), port);
    EXPECT_EQ(compound->metadata().getCompound(), compound);
    EXPECT_TRUE(compound->metadata().getNode().isNull());
}

TEST(Metadata, ReadingThroughAConstObjectMakesNothing)
{
    const AddRefWrapper<Node> node = Node::createNew(nullptr, "N");
    // The const reference selects the const metadata(), which must not create a map just because
    // somebody looks.
    const Node& reading = *node;
    EXPECT_EQ(reading.metadata().size(), 0);
    EXPECT_TRUE(reading.metadata().getNode().isNull()); // the shared empty map
    node->metadata().set("k", MetadataValue::boolean(false));
    // Once the node has a map of its own, const and non-const access give the same object. A
    // reference taken through the const call before the first write would still be to the shared
    // empty map.
    EXPECT_EQ(&reading.metadata(), &node->metadata());
}

// The copy holds a=1 and b=2, while the node goes on to b=20 without a. Assigning the copy back
// therefore sets both a and b, which makes two announcements, heard in key order.
TEST(Metadata, ACopyBelongsToNothingAndAssigningItBackMakesTheChangesAnnounced)
{
    const AddRefWrapper<Node> node = Node::createNew(nullptr, "N");
    MetadataEditor editor;
    node->registerEditor(&editor);
    node->metadata().set("a", MetadataValue::integer(1));
    node->metadata().set("b", MetadataValue::integer(2));
    // The copy takes the values but not the link to the node, which is why adding and removing "c"
    // on it goes unheard.
    Metadata saved = node->metadata();
    EXPECT_TRUE(saved.getNode().isNull());
    saved.set("c", MetadataValue::integer(3)); // a copy announces nothing
    node->metadata().remove("a");
    node->metadata().set("b", MetadataValue::integer(20));
    // Drops the four announcements made so far: two sets, one removal and one more set.
    editor.heard.clear();

    saved.remove("c");
    node->metadata() = saved;
    EXPECT_EQ(node->metadata().keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(*node->metadata().get("b"), MetadataValue::integer(2));
    // Assignment brings in values only; the map still belongs to its node and goes on announcing
    // to that node's editors.
    EXPECT_EQ(node->metadata().getNode(), node);
    ASSERT_EQ(editor.heard.size(), 2u);
    EXPECT_EQ(editor.heard[0].key, "a");
    EXPECT_EQ(editor.heard[1].key, "b");
    // Assigning a map to itself alters no value, so the count stays at two.
    node->metadata() = node->metadata();
    EXPECT_EQ(editor.heard.size(), 2u);
}

TEST(Metadata, AssignedNodesAndCompoundsKeepTheirOwn)
{
    const AddRefWrapper<Node> a = Node::createNew(nullptr, "A");
    const AddRefWrapper<Node> b = Node::createNew(nullptr, "B");
    const AddRefWrapper<Compound> ca = Compound::createNew(a, nullptr);
    const AddRefWrapper<Compound> cb = Compound::createNew(b, nullptr);
    a->metadata().set("k", MetadataValue::text("a"));
    b->metadata().set("k", MetadataValue::text("b"));
    cb->metadata().set("k", MetadataValue::text("cb"));
    *a = *b;
    *ca = *cb;
    // Assigning one node or compound to another leaves metadata out. `ca` shows the empty case: it
    // had none before, and does not pick up the entry of `cb`.
    EXPECT_STREQ(a->metadata().get("k")->asText(), "a");
    EXPECT_EQ(a->metadata().getNode(), a);
    EXPECT_EQ(ca->metadata().size(), 0);
    EXPECT_STREQ(cb->metadata().get("k")->asText(), "cb");
}

// An editor may drop the last handle of what it hears about: the delivery
// keeps it alive to the end.
TEST(Metadata, AnEditorThatLetsGoOfThePortDuringTheDeliveryIsSafe)
{
    AddRefWrapper<Node> node = Node::createNew(nullptr, "N");
    AddRefWrapper<Port> port = node->outputs().addPort("out", AddRefWrapper<PortDataType>());
    struct Dropping : MetadataEditor {
        // Points at the test's own handle, so the editor can release it in the middle of the
        // delivery.
        AddRefWrapper<Node>* node = nullptr;
        void quorl_onMetadataChange(EMetadataChangeType type, const Metadata& metadata, const char* key) override
        {
            *node = AddRefWrapper<Node>();
            // Recording comes after the release, so the metadata and its owner are read when only
            // the delivery can be keeping them alive.
            MetadataEditor::quorl_onMetadataChange(type, metadata, key);
        }
    } first;
    MetadataEditor second;
    first.node = &node;
    node->registerEditor(&first);
    node->registerEditor(&second);
    // A plain reference that holds nothing. With the port handle cleared next, the port lives on
    // through its node alone, and the node through the handle that `first` is about to drop. After
    // the set below, `kept` may refer to a destroyed port and must not be used.
    Port& kept = *port;
    port = AddRefWrapper<Port>();
    kept.metadata().set("k", MetadataValue::integer(1));
    // The second editor must still be told once, with a key and a value it can read, whatever the
    // first one let go of.
    ASSERT_EQ(second.heard.size(), 1u);
    EXPECT_EQ(second.heard[0].key, "k");
    EXPECT_TRUE(second.heard[0].present);
}
