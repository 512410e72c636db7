// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "format/FormatTestSupport.h"
#include "support/SmallStack.h"

#include <quorl/NetworkCheck.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Quorl;
using QuorlTest::FormatDocument;

namespace {

AddRefWrapper<Compound> makeRoot(FormatDocument& doc)
{
    doc.root = Node::createNew(&doc, "Root");
    return Compound::createNew(doc.root, nullptr);
}

AddRefWrapper<Compound> makeCompound(const AddRefWrapper<Node>& owner)
{
    return Compound::createNew(owner, nullptr);
}

// Source feeds the compound node Sub, whose inner input feeds Inner, whose
// output leaves Sub through its compound output to Sink.
void twoLevels(FormatDocument& doc)
{
    const AddRefWrapper<Compound> top = makeRoot(doc);
    const AddRefWrapper<Node> source = doc.addNode(top, "Source", {}, {"out"});
    const AddRefWrapper<Node> sub = doc.addNode(top, "Sub");
    const AddRefWrapper<Node> sink = doc.addNode(top, "Sink", {"in"});
    source->setNodeTypeName("Utility/color");
    const AddRefWrapper<Compound> inside = makeCompound(sub);
    inside->createCompoundPort(kPortInput, "in", doc.type("float"));
    inside->createCompoundPort(kPortOutput, "out", doc.type("float"));
    const AddRefWrapper<Node> inner = doc.addNode(inside, "Inner", {"in"}, {"out"});
    source->outputs()[0]->addConnection(sub->inputs()[0]);
    inside->innerInputs()[0]->addConnection(inner->inputs()[0]);
    inner->outputs()[0]->addConnection(inside->innerOutputs()[0]);
    sub->outputs()[0]->addConnection(sink->inputs()[0]);
}

// Names that a dotted path cannot tell apart or that JSON must escape.
void oddNames(FormatDocument& doc)
{
    const AddRefWrapper<Compound> top = makeRoot(doc);
    const char* names[] = {"A",
                           "A",
                           "",
                           "v1.2",
                           "quote\" back\\slash /",
                           "line\nbreak\ttab\x01\x7f",
                           "\xc3\xbcnic\xc3\xb6"
                           "de \xe2\x9c\x93",
                           "\xff\xfe not UTF-8 \xed\xa0\x80"};
    for (const char* name : names) {
        const AddRefWrapper<Node> node = doc.addNode(top, name, {name, "x"}, {name, "x"});
        node->setNodeTypeName(name);
        node->inputs()[0]->setPortDefaultValue(name);
    }
    // No data type, and a data type with the empty name.
    top->nodes()[0]->outputs().addPort("untyped", AddRefWrapper<PortDataType>());
    top->nodes()[0]->outputs().addPort("empty type", doc.type(""));
    top->nodes()[0]->outputs()[1]->addConnection(top->nodes()[1]->inputs()[1]);
    top->nodes()[7]->outputs()[0]->addConnection(top->nodes()[0]->inputs()[0]);
}

// Root > L1 > L2 > L3, with connections that skip levels in both directions
// and inner ports wired to nodes of deeper compounds.
void threeDeepAcrossLevels(FormatDocument& doc)
{
    AddRefWrapper<Compound> parent = makeRoot(doc);
    const AddRefWrapper<Node> outside = doc.addNode(parent, "Outside", {"in"}, {"out"});
    std::vector<AddRefWrapper<Compound>> levels;
    std::vector<AddRefWrapper<Node>> workers;
    for (const char* name : {"L1", "L2", "L3"}) {
        const AddRefWrapper<Node> owner = doc.addNode(parent, name);
        parent = makeCompound(owner);
        parent->createCompoundPort(kPortInput, "in", doc.type("float"));
        parent->createCompoundPort(kPortOutput, "out", doc.type("color"));
        levels.push_back(parent);
        workers.push_back(doc.addNode(parent, "work", {"in"}, {"out"}));
    }
    outside->outputs()[0]->addConnection(workers[2]->inputs()[0]);         // Root into L3
    workers[2]->outputs()[0]->addConnection(outside->inputs()[0]);         // L3 out to Root
    levels[0]->innerInputs()[0]->addConnection(workers[1]->inputs()[0]);   // L1's inner input into L2
    workers[2]->outputs()[0]->addConnection(levels[1]->innerOutputs()[0]); // L3 into L2's inner output
    levels[2]->innerInputs()[0]->addConnection(workers[2]->inputs()[0]);   // the usual pairs
    workers[0]->outputs()[0]->addConnection(levels[0]->innerOutputs()[0]);
    outside->outputs()[0]->addConnection(levels[0]->getAsNode()->inputs()[0]);
}

// Hidden ports, default values, and inner lists that differ from the owner's
// in names, types and length.
void hiddenPortsAndUnevenPairs(FormatDocument& doc)
{
    const AddRefWrapper<Compound> top = makeRoot(doc);
    const AddRefWrapper<Node> group = doc.addNode(top, "Group", {"a", "b"}, {"r"});
    group->inputs()[1]->hidePort(true);
    group->inputs()[0]->setPortDefaultValue("0.5");
    const AddRefWrapper<Compound> inside = makeCompound(group);
    inside->innerInputs().addPort("renamed", doc.type("color"))->hidePort(true);
    inside->innerOutputs().addPort("r", doc.type("float"))->setPortDefaultValue("1");
    inside->innerOutputs().addPort("extra", AddRefWrapper<PortDataType>());
    const AddRefWrapper<Node> user = doc.addNode(inside, "User", {"in"});
    makeCompound(doc.addNode(inside, "EmptyCompound"));
    inside->innerInputs()[0]->addConnection(user->inputs()[0]);
}

// A connection made twice, an input with two sources, and lists whose order
// is not the order in which the ports stand.
void repeatsAndOrder(FormatDocument& doc)
{
    const AddRefWrapper<Compound> top = makeRoot(doc);
    const AddRefWrapper<Node> a = doc.addNode(top, "A", {}, {"out"});
    const AddRefWrapper<Node> b = doc.addNode(top, "B", {}, {"out"});
    const AddRefWrapper<Node> c = doc.addNode(top, "C", {"x", "y", "z"});
    a->outputs()[0]->addConnection(c->inputs()[2]);
    a->outputs()[0]->addConnection(c->inputs()[0]);
    a->outputs()[0]->addConnection(c->inputs()[0]);
    b->outputs()[0]->addConnection(c->inputs()[0]);
    a->outputs()[0]->addConnection(c->inputs()[1]);
    c->inputs()[1]->addConnection(b->outputs()[0]);
}

// One input that twenty outputs feed, in an order of their own and with
// repeats, and an output that feeds it and another input in crossed order.
void manySourcesOfOneInput(FormatDocument& doc)
{
    const AddRefWrapper<Compound> top = makeRoot(doc);
    const AddRefWrapper<Node> sink = doc.addNode(top, "Sink", {"in", "other"});
    std::vector<AddRefWrapper<Port>> outputs;
    for (int index = 0; index < 20; ++index)
        outputs.push_back(doc.addNode(top, ("S" + std::to_string(index)).c_str(), {}, {"out"})->outputs()[0]);
    for (int index = 0; index < 20; ++index)
        outputs[static_cast<std::size_t>(index * 7 % 20)]->addConnection(sink->inputs()[0]);
    outputs[3]->addConnection(sink->inputs()[1]);
    outputs[3]->addConnection(sink->inputs()[0]);
    outputs[11]->addConnection(sink->inputs()[0]);
}

// Enough nodes that the parsed file spans many storage blocks, with lists and
// texts longer than a block holds.
void manyNodesAndLongTexts(FormatDocument& doc)
{
    const AddRefWrapper<Compound> top = makeRoot(doc);
    AddRefWrapper<Node> previous;
    for (int index = 0; index < 3000; ++index) {
        const AddRefWrapper<Node> node = doc.addNode(top, ("N" + std::to_string(index)).c_str(), {"a", "b"}, {"out"});
        if (previous) {
            previous->outputs()[0]->addConnection(node->inputs()[0]);
            previous->outputs()[0]->addConnection(node->inputs()[1]);
        }
        previous = node;
    }
    top->nodes()[1500]->setName(std::string(100000, 'n').c_str());
    top->nodes()[1501]->inputs()[0]->setPortDefaultValue(std::string(70000, 'd').c_str());
}

// Every kind of metadata value on a node, its ports, its inner ports and its
// compound, with numbers that test the shortest form and keys JSON must escape.
void metadataEverywhere(FormatDocument& doc)
{
    const AddRefWrapper<Compound> top = makeRoot(doc);
    const AddRefWrapper<Node> sub = doc.addNode(top, "Sub", {}, {});
    const AddRefWrapper<Compound> inside = makeCompound(sub);
    inside->createCompoundPort(kPortInput, "in", doc.type("float"));
    const AddRefWrapper<Node> inner = doc.addNode(inside, "Inner", {"in"}, {"out"});
    inside->innerInputs()[0]->addConnection(inner->inputs()[0]);
    Metadata values;
    values.set("text", MetadataValue::text("\xc3\xbc"
                                           "nic\xc3\xb6"
                                           "de \"q\" \\ \n\t"));
    values.set("number", MetadataValue::number(0.1));
    values.set("tiny", MetadataValue::number(5e-324));
    values.set("huge", MetadataValue::number(-1.7976931348623157e308));
    values.set("negative zero", MetadataValue::number(-0.0));
    values.set("whole number", MetadataValue::number(3.0));
    values.set("integer", MetadataValue::integer(-9223372036854775807LL - 1));
    values.set("yes", MetadataValue::boolean(true));
    values.set("list", MetadataValue::numbers({1.0, 0.5, 1e-9}));
    values.set("empty list", MetadataValue::numbers({}));
    values.set("a/b~c", MetadataValue::integer(1));
    sub->metadata() = values;
    inside->metadata().set(Metadata::kUiComment, MetadataValue::text("inside"));
    sub->inputs()[0]->metadata() = values;
    inside->innerInputs()[0]->metadata().set(Metadata::kUiColor, MetadataValue::numbers({0.0, 1.0, 0.0, 0.5}));
    inner->outputs()[0]->metadata().set(Metadata::kUiCollapsed, MetadataValue::boolean(false));
}

void plainRoot(FormatDocument& doc)
{
    doc.root = Node::createNew(&doc, "Lonely");
    doc.root->inputs().addPort("in", doc.type("float"));
}

struct Network {
    const char* name;
    std::function<void(FormatDocument&)> build;
};

class RoundTrip : public testing::TestWithParam<Network> {};

TEST_P(RoundTrip, GivesTheSameDumpAndTheSameBytes)
{
    FormatDocument original;
    GetParam().build(original);
    const std::string text = QuorlTest::saved(original.root);
    EXPECT_EQ(QuorlTest::saved(original.root), text) << "saving twice gives the same bytes";

    FormatDocument copy;
    NetworkFactory factory(&copy);
    copy.root = QuorlTest::loaded(text, factory);
    ASSERT_TRUE(copy.root);
    EXPECT_EQ(QuorlTest::dumpOf(copy.root), QuorlTest::dumpOf(original.root));
    EXPECT_EQ(QuorlTest::saved(copy.root), text);
    EXPECT_EQ(copy.root->getContainer(), &copy);
}

INSTANTIATE_TEST_SUITE_P(Networks, RoundTrip,
                         testing::Values(Network{"TwoLevels", twoLevels}, Network{"OddNames", oddNames},
                                         Network{"ThreeDeepAcrossLevels", threeDeepAcrossLevels},
                                         Network{"HiddenPortsAndUnevenPairs", hiddenPortsAndUnevenPairs},
                                         Network{"RepeatsAndOrder", repeatsAndOrder},
                                         Network{"ManySourcesOfOneInput", manySourcesOfOneInput},
                                         Network{"ManyNodesAndLongTexts", manyNodesAndLongTexts},
                                         Network{"PlainRoot", plainRoot},
                                         Network{"MetadataEverywhere", metadataEverywhere}),
                         [](const testing::TestParamInfo<Network>& info) { return std::string(info.param.name); });

// Every connection of the network, each as the pair of its ends' paths, so
// that sets of connections compare whatever the order of the lists.
std::vector<std::pair<std::string, std::string>> connectionsOf(const AddRefWrapper<Node>& root)
{
    std::vector<std::pair<std::string, std::string>> connections;
    const AddRefWrapper<Compound> top = root->getAsCompound();
    for (int i = 0; i < top->nodes().size(); ++i) {
        PortList& outputs = top->nodes()[i]->outputs();
        for (int j = 0; j < outputs.size(); ++j) {
            PortList& peers = outputs[j]->connectedTo();
            for (int k = 0; k < peers.size(); ++k)
                connections.emplace_back(outputs[j]->getFullPathName().getName(),
                                         peers[k]->getFullPathName().getName());
        }
    }
    std::sort(connections.begin(), connections.end());
    return connections;
}

TEST(RoundTripOrder, KeepsTheSetWhereNoOrderOfConnectingRebuildsEveryList)
{
    // Out1 lists In1 before In2 and In1 lists Out2 before Out1, but Out2 lists
    // In2 before In1 and In2 lists Out1 before Out2: no sequence gives all four.
    FormatDocument original;
    const AddRefWrapper<Compound> top = makeRoot(original);
    const AddRefWrapper<Port> out1 = original.addNode(top, "A", {}, {"out"})->outputs()[0];
    const AddRefWrapper<Port> out2 = original.addNode(top, "B", {}, {"out"})->outputs()[0];
    const AddRefWrapper<Node> sinks = original.addNode(top, "C", {"in1", "in2"});
    const AddRefWrapper<Port> in1 = sinks->inputs()[0];
    const AddRefWrapper<Port> in2 = sinks->inputs()[1];
    out2->addConnection(in1);
    out1->addConnection(in1);
    out1->addConnection(in2);
    out2->addConnection(in2);
    ASSERT_TRUE(out2->connectedTo().movePort(1, 0));

    const std::string text = QuorlTest::saved(original.root);
    FormatDocument copy;
    NetworkFactory factory(&copy);
    copy.root = QuorlTest::loaded(text, factory);
    ASSERT_TRUE(copy.root);
    EXPECT_EQ(connectionsOf(copy.root), connectionsOf(original.root));
    // What was loaded is rebuilt exactly from then on.
    const std::string again = QuorlTest::saved(copy.root);
    FormatDocument third;
    NetworkFactory thirdFactory(&third);
    EXPECT_EQ(QuorlTest::saved(QuorlTest::loaded(again, thirdFactory)), again);
}

TEST(RoundTripDepth, GivesTheSameTextForCompoundsNestedAThousandDeep)
{
    FormatDocument original;
    AddRefWrapper<Compound> parent = makeRoot(original);
    for (int level = 0; level < 1000; ++level)
        parent = makeCompound(original.addNode(parent, "level", {"in"}, {"out"}));
    const std::string text = QuorlTest::saved(original.root);

    FormatDocument copy;
    NetworkFactory factory(&copy);
    copy.root = QuorlTest::loaded(text, factory);
    ASSERT_TRUE(copy.root);
    EXPECT_EQ(QuorlTest::saved(copy.root), text);
}

// 100,000 levels of compound nodes, with a connection from the top to a node
// at the bottom, are written in both layouts, read back and taken down on a
// thread whose stack a walk that recursed once per level would overflow.
TEST(RoundTripDepth, HoldsOneHundredThousandLevelsOnASmallStack)
{
    QuorlTest::runOnSmallStack([] {
        constexpr int kDepth = 100000;
        FormatDocument original;
        AddRefWrapper<Compound> parent = makeRoot(original);
        const AddRefWrapper<Port> top = original.addNode(parent, "Top", {}, {"out"})->outputs()[0];
        for (int level = 0; level < kDepth; ++level)
            parent = makeCompound(original.addNode(parent, "level"));
        top->addConnection(original.addNode(parent, "Bottom", {"in"})->inputs()[0]);
        parent = AddRefWrapper<Compound>();

        for (const NetworkWriter::Layout layout : {NetworkWriter::kCompact, NetworkWriter::kIndented}) {
            std::ostringstream out;
            ASSERT_FALSE(!NetworkWriter::write(original.root, out, layout));
            const std::string text = out.str();
            FormatDocument copy;
            NetworkFactory factory(&copy);
            copy.root = QuorlTest::loaded(text, factory);
            ASSERT_TRUE(copy.root);
            EXPECT_FALSE(!checkNetwork(*copy.root));
            std::ostringstream again;
            ASSERT_FALSE(!NetworkWriter::write(copy.root, again, layout));
            EXPECT_TRUE(again.str() == text);
            copy.root = AddRefWrapper<Node>();
        }
        original.root = AddRefWrapper<Node>();
        EXPECT_EQ(top->connectedTo().size(), 0);
    });
}

} // namespace
