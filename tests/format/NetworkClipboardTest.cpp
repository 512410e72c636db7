// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "format/FormatTestSupport.h"

#include <quorl/EditJournal.h>
#include <quorl/Metadata.h>
#include <quorl/NetworkCheck.h>
#include <quorl/NetworkClipboard.h>
#include <quorl/NetworkFactory.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace Quorl;
using namespace QuorlTest;

namespace {

// A compound whose onNodeAdd refuses the names it is given.
class PickyCompound : public Compound {
public:
    using Compound::Compound;
    std::set<std::string> refused;
    bool onNodeAdd(const AddRefWrapper<Node>& node) override { return !refused.count(node->getName()); }
};

struct ClipboardDocument : FormatDocument {
    ClipboardDocument()
    {
        root = Node::createNew(this, "Root");
        top = new PickyCompound(root);
    }
    AddRefWrapper<PickyCompound> top;
};

class NetworkClipboardTest : public ::testing::Test {
protected:
    // S feeds A twice; A feeds B; G is a compound node whose input feeds its
    // inner node I, which S feeds too (across levels); A has a position.
    void build()
    {
        s = doc.addNode(doc.top, "S", {}, {"out"});
        a = doc.addNode(doc.top, "A", {"in"}, {"out"});
        b = doc.addNode(doc.top, "B", {"in"}, {});
        g = doc.addNode(doc.top, "G", {"x"}, {});
        const AddRefWrapper<Compound> inner = Compound::createNew(g, nullptr);
        inner->innerInputs().addPort("x", doc.type("float"));
        i = doc.addNode(inner, "I", {"in", "in2"}, {});
        a->inputs()[0]->addConnection(s->outputs()[0]);
        a->inputs()[0]->addConnection(s->outputs()[0]);
        b->inputs()[0]->addConnection(a->outputs()[0]);
        g->inputs()[0]->addConnection(a->outputs()[0]);
        i->inputs()[0]->addConnection(inner->innerInputs()[0]);
        i->inputs()[1]->addConnection(s->outputs()[0]);
        a->metadata().set(Metadata::kUiPosition, MetadataValue::numbers({10, 20}));
    }

    std::vector<AddRefWrapper<Node>> topNodes(ClipboardDocument& document)
    {
        std::vector<AddRefWrapper<Node>> nodes;
        for (int k = 0; k < document.top->nodes().size(); ++k)
            nodes.push_back(document.top->nodes()[k]);
        return nodes;
    }

    void expectSound(ClipboardDocument& document)
    {
        const StatusStr status = checkNetwork(*document.root);
        EXPECT_FALSE(!status) << status.getErrorString();
    }

    ClipboardDocument doc;
    NetworkFactory factory{&doc};
    AddRefWrapper<Node> s, a, b, g, i;
};

TEST_F(NetworkClipboardTest, EveryTopLevelNodePastedIntoAnEmptyRootGivesTheSameNetwork)
{
    build();
    const std::string text = NetworkClipboard::copy(topNodes(doc));
    ASSERT_FALSE(text.empty());

    ClipboardDocument other;
    NetworkFactory otherFactory(&other);
    std::vector<AddRefWrapper<Node>> pasted;
    NetworkClipboard::PasteReport report;
    const StatusStr status = NetworkClipboard::paste(text, other.top, otherFactory, &pasted, 0, &report);
    ASSERT_FALSE(!status) << status.getErrorString();
    EXPECT_EQ(dumpOf(other.root), dumpOf(doc.root));
    EXPECT_EQ(report.outsideConnectionsDropped, 0);
    ASSERT_EQ(pasted.size(), 4u);
    EXPECT_EQ(*pasted[1]->metadata().get(Metadata::kUiPosition), MetadataValue::numbers({10, 20}));
    EXPECT_STRNE(pasted[1]->getId(), a->getId()) << "copies are other nodes";
    expectSound(other);
}

TEST_F(NetworkClipboardTest, ConnectionsAcrossTheEdgeAreKeptByPathOrDroppedAndCounted)
{
    build();
    const std::string text = NetworkClipboard::copy({a});
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        std::vector<AddRefWrapper<Node>> pasted;
        NetworkClipboard::PasteReport report;
        const StatusStr status = NetworkClipboard::paste(text, doc.top, factory, &pasted,
                                                         keep ? NetworkClipboard::kKeepOutsideConnections : 0, &report);
        ASSERT_FALSE(!status) << status.getErrorString();
        ASSERT_EQ(pasted.size(), 1u);
        EXPECT_STREQ(pasted[0]->getName(), keep ? "A2" : "A1");
        EXPECT_EQ(report.outsideConnectionsMade, keep ? 4 : 0);
        EXPECT_EQ(report.outsideConnectionsDropped, keep ? 0 : 4);
        const AddRefWrapper<Port> in = pasted[0]->inputs()[0];
        EXPECT_EQ(in->connectedTo().size(), keep ? 2 : 0);
        EXPECT_EQ(pasted[0]->outputs()[0]->connectedTo().size(), keep ? 2 : 0);
        expectSound(doc);
    }
}

TEST_F(NetworkClipboardTest, DuplicateKeepsOutsideConnectionsAndMovesThePosition)
{
    build();
    std::vector<AddRefWrapper<Node>> copies;
    const StatusStr status = NetworkClipboard::duplicate({a, b}, factory, &copies);
    ASSERT_FALSE(!status) << status.getErrorString();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_STREQ(copies[0]->getName(), "A1");
    EXPECT_STREQ(copies[1]->getName(), "B1");
    const double offset = NetworkClipboard::kDuplicateOffset;
    EXPECT_EQ(*copies[0]->metadata().get(Metadata::kUiPosition), MetadataValue::numbers({10 + offset, 20 + offset}));
    // A1 is fed by S twice like A, and feeds B1 (copied with it) and G (outside).
    EXPECT_EQ(copies[0]->inputs()[0]->connectedTo().size(), 2);
    EXPECT_EQ(copies[1]->inputs()[0]->connectedTo()[0], copies[0]->outputs()[0]);
    EXPECT_EQ(g->inputs()[0]->connectedTo().size(), 2);
    expectSound(doc);
}

TEST_F(NetworkClipboardTest, UnknownKindsAndDataTypesAreKept)
{
    // A factory that makes only nodes of kind "Known".
    struct Strict : NetworkFactory {
        using NetworkFactory::NetworkFactory;
        AddRefWrapper<Node> createNode(const char* name, const char* typeName) override
        {
            return std::string(typeName) == "Known" ? NetworkFactory::createNode(name, typeName) : nullptr;
        }
    };
    const AddRefWrapper<Node> exotic = doc.addNode(doc.top, "E", {}, {});
    exotic->setNodeTypeName("Exotic");
    exotic->outputs().addPort("odd", PortDataType::createNew("strange"));
    const std::string text = NetworkClipboard::copy({exotic});

    ClipboardDocument other;
    Strict strict(&other);
    std::vector<AddRefWrapper<Node>> pasted;
    const StatusStr status = NetworkClipboard::paste(text, other.top, strict, &pasted);
    ASSERT_FALSE(!status) << status.getErrorString();
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_STREQ(pasted[0]->getNodeTypeName(), "Exotic");
    EXPECT_STREQ(pasted[0]->outputs()[0]->getName(), "odd");
    EXPECT_STREQ(pasted[0]->outputs()[0]->getDataType()->getName(), "strange");
}

TEST_F(NetworkClipboardTest, ABrokenTextOrARefusalNamesThePlaceAndChangesNothing)
{
    build();
    const std::string text = NetworkClipboard::copy({a, b});
    const std::string pastedBad = [&] {
        std::string broken = text;
        const std::string runs = "\"connections\":[[";
        const std::size_t from = broken.find(runs) + runs.size();
        broken.replace(from, broken.find(',', from) - from, "99");
        return broken;
    }();
    struct Case {
        const char* name;
        std::string text;
        const char* place;
    };
    const std::vector<Case> cases = {
        {"not a fragment", "{\"format\": ", "line 1, column 12 (in /format): not a fragment"},
        {"not JSON", "{\"format\": \"quorl-fragment\", \"version\": 2, \"nodes\": [", "line 1, column 54"},
        {"another format", "{\"format\": \"quorl-network\", \"version\": 2}", "/format"},
        {"a newer version", "{\"format\": \"quorl-fragment\", \"version\": 99, \"nodes\": [], \"connections\": [], "
                            "\"outside\": []}",
         "/version"},
        {"a broken node", "{\"format\": \"quorl-fragment\", \"version\": 2, \"nodes\": [{\"format\": 1}], "
                          "\"connections\": [], \"outside\": []}",
         "/nodes/0"},
        {"a port number out of range", pastedBad, "(in /connections/0/0): no port 99 in the fragment"},
        {"an id", "{\"format\": \"quorl-fragment\", \"version\": 2, \"nodes\": [{\"id\": \"x\"}]}",
         "(in /nodes/0/id): the nodes of a fragment have no ids"},
        {"an unknown list outside",
         "{\"format\": \"quorl-fragment\", \"version\": 2, \"nodes\": [{\"name\": \"N\", \"in\": [[\"i\", null]]}], "
         "\"outside\": [[0, {\"path\": \"Root.S\", \"outputs\": \"out\"}]]}",
         "(in /outside/0/1): unknown port list \"outputs\""},
    };
    const std::string before = dumpOf(doc.root);
    for (const Case& broken : cases) {
        SCOPED_TRACE(broken.name);
        const StatusStr status = NetworkClipboard::paste(broken.text, doc.top, factory, nullptr);
        ASSERT_TRUE(!status);
        EXPECT_NE(std::string(status.getErrorString()).find(broken.place), std::string::npos)
            << status.getErrorString();
        EXPECT_EQ(dumpOf(doc.root), before);
    }
    doc.top->refused.insert("B1");
    const StatusStr refused = NetworkClipboard::paste(text, doc.top, factory, nullptr);
    ASSERT_TRUE(!refused);
    EXPECT_NE(std::string(refused.getErrorString()).find("/nodes/1"), std::string::npos);
    EXPECT_EQ(dumpOf(doc.root), before);
    expectSound(doc);
}

TEST_F(NetworkClipboardTest, NodesOfTwoCompoundsOrNoneGiveAnEmptyText)
{
    build();
    EXPECT_EQ(NetworkClipboard::copy({}), "");
    EXPECT_EQ(NetworkClipboard::copy({a, i}), "");
    EXPECT_EQ(NetworkClipboard::copy({a, AddRefWrapper<Node>()}), "");
    EXPECT_EQ(NetworkClipboard::copy({doc.root}), "") << "the root node stands in no compound";
    EXPECT_EQ(NetworkClipboard::copy({a, a}), NetworkClipboard::copy({a}));
}

TEST_F(NetworkClipboardTest, APasteInAJournalStepIsUndoneWithIt)
{
    build();
    const std::string text = NetworkClipboard::copy({a, g});
    const std::string before = dumpOf(doc.root);
    EditJournal journal(doc.root);
    {
        const EditJournal::Step step(journal, "Paste");
        ASSERT_FALSE(!NetworkClipboard::paste(text, doc.top, factory, nullptr, NetworkClipboard::kKeepOutsideConnections));
    }
    const std::string after = dumpOf(doc.root);
    EXPECT_STREQ(journal.undoLabel(), "Paste");
    ASSERT_TRUE(journal.undo());
    EXPECT_EQ(dumpOf(doc.root), before);
    ASSERT_TRUE(journal.redo());
    EXPECT_EQ(dumpOf(doc.root), after);
    expectSound(doc);
}

} // namespace
