// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "format/FormatTestSupport.h"
#include "model/RecordingOwners.h"
#include "session/ExactSnapshot.h"

#include <quorl/EditJournal.h>
#include <quorl/Metadata.h>
#include <quorl/NetworkCheck.h>
#include <quorl/NetworkClipboard.h>
#include <quorl/NetworkFactory.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Quorl;
using namespace QuorlTest;
using QuorlTest::Hook;

namespace {

// A compound whose onNodeAdd refuses the names it is given.
class PickyCompound : public Compound {
public:
    using Compound::Compound;
    // Empty by default, so every name is let in. A test fills it only after its set-up, or the
    // set-up's own nodes could be turned away.
    std::set<std::string> refused;
    bool onNodeAdd(const AddRefWrapper<Node>& node) override { return !refused.count(node->getName()); }
};

// The base constructor has already registered the data types when this body runs, so ports can be
// added as soon as the document exists. The root node has to exist before the compound, which is
// constructed on it.
struct ClipboardDocument : FormatDocument {
    ClipboardDocument()
    {
        root = Node::createNew(this, "Root");
        // Made directly as a PickyCompound, because a test reaches its list of refused names
        // through `top` and relies on its onNodeAdd being asked.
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
        // The order of these calls is the order of the nodes in the compound: S, A, B, G. Tests
        // that index the pasted nodes rely on it, for example position 1 for A.
        s = doc.addNode(doc.top, "S", {}, {"out"});
        a = doc.addNode(doc.top, "A", {"in"}, {"out"});
        b = doc.addNode(doc.top, "B", {"in"}, {});
        g = doc.addNode(doc.top, "G", {"x"}, {});
        const AddRefWrapper<Compound> inner = Compound::createNew(g, nullptr);
        // The inner port carries the same name as G's outer input, "x", and is added by hand after
        // the compound is made.
        inner->innerInputs().addPort("x", doc.type("float"));
        i = doc.addNode(inner, "I", {"in", "in2"}, {});
        // The same pair is connected twice on purpose. Both entries count, so A's input has two
        // peers, and a copy has to bring back two and not one.
        a->inputs()[0]->addConnection(s->outputs()[0]);
        a->inputs()[0]->addConnection(s->outputs()[0]);
        b->inputs()[0]->addConnection(a->outputs()[0]);
        g->inputs()[0]->addConnection(a->outputs()[0]);
        i->inputs()[0]->addConnection(inner->innerInputs()[0]);
        i->inputs()[1]->addConnection(s->outputs()[0]);
        a->metadata().set(Metadata::kUiPosition, MetadataValue::numbers({10, 20}));
    }

    // Returns handles in compound order, in a vector of its own, so a paste that adds nodes to the
    // same compound does not change the list already taken.
    std::vector<AddRefWrapper<Node>> topNodes(ClipboardDocument& document)
    {
        std::vector<AddRefWrapper<Node>> nodes;
        for (int k = 0; k < document.top->nodes().size(); ++k)
            nodes.push_back(document.top->nodes()[k]);
        return nodes;
    }

    void expectSound(ClipboardDocument& document)
    {
        // A StatusStr negates to true on failure, so EXPECT_FALSE(!status) passes on success. The
        // error string is printed only when the check fails.
        const StatusStr status = checkNetwork(*document.root);
        EXPECT_FALSE(!status) << status.getErrorString();
    }

    // Declared before the factory, which is given its address, and before the node handles.
    // Members are destroyed in reverse, so the handles and the factory go while the document still
    // exists.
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
    // The flags are 0, so no connection is looked up by path. None needs to be, because every node
    // that a connection touches is part of the copy.
    const StatusStr status = NetworkClipboard::paste(text, other.top, otherFactory, &pasted, 0, &report);
    ASSERT_FALSE(!status) << status.getErrorString();
    EXPECT_EQ(dumpOf(other.root), dumpOf(doc.root));
    EXPECT_EQ(report.outsideConnectionsDropped, 0);
    ASSERT_EQ(pasted.size(), 4u);
    EXPECT_EQ(*pasted[1]->metadata().get(Metadata::kUiPosition), MetadataValue::numbers({10, 20}));
    EXPECT_STRNE(pasted[1]->getId(), a->getId()) << "copies are other nodes";
    expectSound(other);
}

TEST_F(NetworkClipboardTest, ConnectionListsComeBackInTheirOrderAcrossTheCopiedNodes)
{
    // G's inner input feeds I, then B (another copied node, a level up), then I
    // again: connections inside one copied node and between two interleave.
    const AddRefWrapper<Node> group = doc.addNode(doc.top, "G", {"x"}, {});
    const AddRefWrapper<Compound> inner = Compound::createNew(group, nullptr);
    inner->innerInputs().addPort("x", doc.type("float"));
    const AddRefWrapper<Node> node = doc.addNode(inner, "I", {"in", "in2"}, {});
    const AddRefWrapper<Node> other = doc.addNode(doc.top, "B", {"in"}, {});
    const AddRefWrapper<Port> x = inner->innerInputs()[0];
    // The && runs the three calls from left to right and stops at the first failure, so x's list
    // is exactly I.in, B.in, I.in2. A paste that restored inner connections first and the others
    // afterwards would give I.in, I.in2, B.in.
    ASSERT_TRUE(x->addConnection(node->inputs()[0]) && x->addConnection(other->inputs()[0]) &&
                x->addConnection(node->inputs()[1]));

    ClipboardDocument target;
    NetworkFactory targetFactory(&target);
    std::vector<AddRefWrapper<Node>> pasted;
    const StatusStr status =
        NetworkClipboard::paste(NetworkClipboard::copy({group, other}), target.top, targetFactory, &pasted);
    ASSERT_FALSE(!status) << status.getErrorString();
    PortList& peers = pasted[0]->getAsCompound()->innerInputs()[0]->connectedTo();
    ASSERT_EQ(peers.size(), 3);
    // The paths can be compared as fixed text because both documents name their root "Root" and
    // the target is empty, so no pasted node has to be renamed.
    EXPECT_STREQ(peers[0]->getFullPathName().getName(), "Root.G.I.in");
    EXPECT_STREQ(peers[1]->getFullPathName().getName(), "Root.B.in");
    EXPECT_STREQ(peers[2]->getFullPathName().getName(), "Root.G.I.in2");
    EXPECT_EQ(dumpOf(target.root), dumpOf(doc.root));
    expectSound(target);
}

TEST_F(NetworkClipboardTest, ConnectionsAcrossTheEdgeAreKeptByPathOrDroppedAndCounted)
{
    build();
    // Copied once, before the loop, so both passes paste the same text even though the first one
    // adds a node to the document. A's connections across the edge are two from S, one to B and
    // one to G, four in all.
    const std::string text = NetworkClipboard::copy({a});
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        std::vector<AddRefWrapper<Node>> pasted;
        NetworkClipboard::PasteReport report;
        const StatusStr status = NetworkClipboard::paste(text, doc.top, factory, &pasted,
                                                         keep ? NetworkClipboard::kKeepOutsideConnections : 0, &report);
        ASSERT_FALSE(!status) << status.getErrorString();
        ASSERT_EQ(pasted.size(), 1u);
        // Both pastes go into the compound that still holds A. The pass without outside
        // connections takes the name A1, which stays, so the next pass has to take A2.
        EXPECT_STREQ(pasted[0]->getName(), keep ? "A2" : "A1");
        EXPECT_EQ(report.outsideConnectionsMade, keep ? 4 : 0);
        EXPECT_EQ(report.outsideConnectionsDropped, keep ? 0 : 4);
        const AddRefWrapper<Port> in = pasted[0]->inputs()[0];
        // With the flag, the paths lead back to the original nodes: S twice on the input, B and G
        // on the output. Together these are the four connections of the report.
        EXPECT_EQ(in->connectedTo().size(), keep ? 2 : 0);
        EXPECT_EQ(pasted[0]->outputs()[0]->connectedTo().size(), keep ? 2 : 0);
        expectSound(doc);
    }
}

TEST_F(NetworkClipboardTest, DuplicateKeepsOutsideConnectionsAndMovesThePosition)
{
    build();
    std::vector<AddRefWrapper<Node>> copies;
    // No target is passed, unlike in paste. The checks below show the copies next to their
    // originals: they get new names and connect to the same outside nodes.
    const StatusStr status = NetworkClipboard::duplicate({a, b}, factory, &copies);
    ASSERT_FALSE(!status) << status.getErrorString();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_STREQ(copies[0]->getName(), "A1");
    EXPECT_STREQ(copies[1]->getName(), "B1");
    const double offset = NetworkClipboard::kDuplicateOffset;
    EXPECT_EQ(*copies[0]->metadata().get(Metadata::kUiPosition), MetadataValue::numbers({10 + offset, 20 + offset}));
    // A1 is fed by S twice like A, and feeds B1 (copied with it) and G (outside).
    EXPECT_EQ(copies[0]->inputs()[0]->connectedTo().size(), 2);
    // B1 must be fed by the copy A1 and not by the original A, because a connection between two
    // copied nodes belongs to the copy.
    EXPECT_EQ(copies[1]->inputs()[0]->connectedTo()[0], copies[0]->outputs()[0]);
    // G's input had one peer, A. Keeping the outside connections adds A1 as the second, so an
    // original node changes too.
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
            // A null result stands for a kind the factory does not know. The paste has to go on
            // with a node of its own making and still keep the kind's name.
            return std::string(typeName) == "Known" ? NetworkFactory::createNode(name, typeName) : nullptr;
        }
    };
    const AddRefWrapper<Node> exotic = doc.addNode(doc.top, "E", {}, {});
    exotic->setNodeTypeName("Exotic");
    // The type is created directly and not asked of the document's runtime. The receiving
    // document's runtime registers only "float", "color" and "", so "strange" can reach it only
    // through the text.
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
    // Overwrites the first number of the first connection run: `from` is the index just after
    // "[[", and everything up to the next comma becomes 99. A and B have three ports between them,
    // so 99 is out of range, and the text stays valid JSON. The search needs the text to be
    // written without spaces at that place.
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
    // Each place is a part of the expected message, not all of it. Columns count from 1 and point
    // just past a text that ends too early: the first text has 11 characters and fails at column
    // 12, the second has 53 and fails at column 54.
    const std::vector<Case> cases = {
        {"not a fragment", "{\"format\": ", "line 1, column 12 (in /format): not a fragment"},
        {"not JSON", "{\"format\": \"quorl-fragment\", \"version\": 2, \"nodes\": [", "line 1, column 54"},
        {"another format", "{\"format\": \"quorl-network\", \"version\": 2}", "/format"},
        {"a newer version",
         "{\"format\": \"quorl-fragment\", \"version\": 99, \"nodes\": [], \"connections\": [], "
         "\"outside\": []}",
         "/version"},
        {"a broken node",
         "{\"format\": \"quorl-fragment\", \"version\": 2, \"nodes\": [{\"format\": 1}], "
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
        // Compared inside the loop, so that a leftover is reported under the case that caused it
        // and not under a later one.
        EXPECT_EQ(dumpOf(doc.root), before);
    }
    // The document already has A and B, so the pasted nodes would be named A1 and B1. Refusing B1
    // makes the second node fail, which the message reports as /nodes/1, and the unchanged dump
    // proves that A1 did not stay behind either. The name is added after the cases above, so those
    // fail because of their text alone.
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
    // Copy returns no status: an empty string is its only sign that the nodes cannot be copied.
    // That covers an empty list, nodes of different compounds and a null handle among valid ones.
    // A node listed twice is no error and is copied once.
    EXPECT_EQ(NetworkClipboard::copy({}), "");
    EXPECT_EQ(NetworkClipboard::copy({a, i}), "");
    EXPECT_EQ(NetworkClipboard::copy({a, AddRefWrapper<Node>()}), "");
    EXPECT_EQ(NetworkClipboard::copy({doc.root}), "") << "the root node stands in no compound";
    EXPECT_EQ(NetworkClipboard::copy({a, a}), NetworkClipboard::copy({a}));
}

TEST_F(NetworkClipboardTest, AConnectionOfTwoDeliveringPortsIsNotCopied)
{
    // A feeds G's inner input x from outside G: both ends deliver, which no
    // network file holds, between copied nodes or across the copy's edge.
    build();
    // The connection is legal in a live network, as the check on the next line shows. The empty
    // texts below therefore come from what a fragment can hold, not from a broken network.
    ASSERT_TRUE(g->getAsCompound()->innerInputs()[0]->addConnection(a->outputs()[0]));
    expectSound(doc);
    EXPECT_EQ(NetworkClipboard::copy({a, g}), "");
    EXPECT_EQ(NetworkClipboard::copy({g}), "");
    EXPECT_EQ(NetworkClipboard::copy({a}), "");
    // B's only connection runs from A's output to its own input, which a fragment can hold. That A
    // has another connection elsewhere does not stop B from being copied.
    EXPECT_NE(NetworkClipboard::copy({b}), "");
}

TEST_F(NetworkClipboardTest, APasteInAJournalStepIsUndoneWithIt)
{
    build();
    const std::string text = NetworkClipboard::copy({a, g});
    const std::string before = dumpOf(doc.root);
    EditJournal journal(doc.root);
    {
        // The inner block ends the step's lifetime before the journal is asked for its label or
        // told to undo.
        const EditJournal::Step step(journal, "Paste");
        // Keeping the outside connections makes the paste change S and B as well, which are not
        // part of the copy. The undo has to clean up their connection lists too, not just remove
        // the two new nodes.
        ASSERT_FALSE(
            !NetworkClipboard::paste(text, doc.top, factory, nullptr, NetworkClipboard::kKeepOutsideConnections));
    }
    const std::string after = dumpOf(doc.root);
    EXPECT_STREQ(journal.undoLabel(), "Paste");
    ASSERT_TRUE(journal.undo());
    EXPECT_EQ(dumpOf(doc.root), before);
    ASSERT_TRUE(journal.redo());
    EXPECT_EQ(dumpOf(doc.root), after);
    expectSound(doc);
}

// Makes the pasted nodes and compounds recording owners of one log, each
// answering as `answers` says, so that their hooks are asked and can refuse.
class RecordingFactory : public NetworkFactory {
public:
    // Both arguments are held by reference, so the log and the answers must outlive the factory.
    // The base class gets no document, since both create methods are overridden to make recording
    // objects.
    RecordingFactory(HookLog& log, const Answers& answers) : NetworkFactory(nullptr), m_log(log), m_answers(answers) {}

    AddRefWrapper<Node> createNode(const char* name, const char*) override
    {
        const AddRefWrapper<RecordingNode> node = makeNode(m_log, name);
        // Each node gets its own copy of the answers as they are at this moment, so they must be
        // set before the paste starts. A counter captured by reference in `refuseWhen` is still
        // shared by all the copies.
        node->answers = m_answers;
        return node;
    }
    AddRefWrapper<Compound> createCompound(const AddRefWrapper<Node>& owner) override
    {
        const AddRefWrapper<RecordingCompound> compound = makeCompound(m_log, owner);
        compound->answers = m_answers;
        return compound;
    }

private:
    HookLog& m_log;
    const Answers& m_answers;
};

// A and B copied, A feeding B inside the copy, A feeding Sub and Sub feeding
// B across its edge; pasted into the root's compound, keeping those.
struct PasteRun {
    // The network is declared first and so destroyed last, after the journal that was opened on
    // its root and after the handles to the pasted nodes.
    SampleNetwork net;
    Answers answers;
    std::unique_ptr<EditJournal> journal;
    std::string before;
    std::vector<AddRefWrapper<Node>> pasted;
    NetworkClipboard::PasteReport report;
    StatusStr status;

    // Runs the whole scenario during construction, and a test then reads the members. An empty
    // `refuseWhen` means that no ask is refused through it.
    PasteRun(bool withJournal, const std::function<bool(const HookCall&)>& refuseWhen)
    {
        // The first connection lies inside the copy. The other two cross its edge through Sub,
        // once out of A and once into B, so a paste that all owners agree to reports two outside
        // connections made.
        net.port("B.in")->addConnection(net.port("A.out"));
        net.port("Sub.in")->addConnection(net.port("A.out2"));
        net.port("B.in2")->addConnection(net.port("Sub.out"));
        const std::string text = NetworkClipboard::copy({net.a, net.b});
        if (withJournal)
            journal = std::make_unique<EditJournal>(net.root);
        before = QuorlFuzz::exactSnapshot(*net.root);
        // The target never lets go of a node it took.
        net.rootCompound->answers.refused.insert(Hook::NodeRemove);
        answers.refuseWhen = refuseWhen;
        // The existing owners get the same answer as the pasted ones, because a connection across
        // the edge has one end on each side and either owner may be asked.
        for (RecordingNode* node : {net.root.get(), net.a.get(), net.b.get(), net.sub.get(), net.inner.get()})
            node->answers.refuseWhen = refuseWhen;
        for (RecordingCompound* compound : {net.rootCompound.get(), net.subCompound.get()})
            compound->answers.refuseWhen = refuseWhen;
        // Drops the calls made by the set-up, so that the log starts with the first ask of the
        // paste. Positions in the log can then be compared between runs.
        net.log.clear();
        RecordingFactory factory(net.log, answers);
        status = NetworkClipboard::paste(text, net.rootCompound, factory, &pasted,
                                         NetworkClipboard::kKeepOutsideConnections, &report);
    }
};

TEST(NetworkClipboardRefusalTest, NothingConnectsToAPastedNodeAnOwnerTookOutAgain)
{
    // A feeds B and Sub across the copy's edge. The pasted copy of A, asked
    // about its first connection, takes itself out of the target and refuses.
    SampleNetwork net;
    net.port("B.in")->addConnection(net.port("A.out"));
    net.port("Sub.in")->addConnection(net.port("A.out"));
    const std::string text = NetworkClipboard::copy({net.a});
    Answers answers;
    bool tookOut = false;
    // Only the nodes made by the factory carry this answer, and the network's own nodes keep
    // theirs. It refuses a single time and agrees to every later ask.
    answers.refuseWhen = [&](const HookCall& call) {
        if (call.hook != Hook::AddConnection || tookOut)
            return false;
        // Set before the removal, because removing the node may ask hooks again and would
        // otherwise enter this branch a second time.
        tookOut = true;
        net.rootCompound->nodes().remove(AddRefWrapper<Node>(call.port->getParentNode()));
        return true;
    };
    RecordingFactory factory(net.log, answers);
    std::vector<AddRefWrapper<Node>> pasted;
    NetworkClipboard::PasteReport report;
    const StatusStr status = NetworkClipboard::paste(text, net.rootCompound, factory, &pasted,
                                                     NetworkClipboard::kKeepOutsideConnections, &report);
    ASSERT_FALSE(!status) << status.getErrorString();
    ASSERT_TRUE(tookOut);
    EXPECT_EQ(report.outsideConnectionsMade, 0);
    // Both connections count as dropped: to the first an owner said no, and the second is not made
    // because its node has left the target. Neither makes the paste as a whole fail.
    EXPECT_EQ(report.outsideConnectionsDropped, 2);
    // The vector's handle keeps the node alive after its removal, so its ports can still be
    // examined here.
    EXPECT_FALSE(pasted[0]->outputs()[0]->isConnected());
    const StatusStr sound = checkNetwork(*net.root);
    EXPECT_FALSE(!sound) << sound.getErrorString();
}

// The hooks whose answer can refuse a change.
bool isVeto(const HookCall& call)
{
    // These two are logged like the others but cannot stop a change. Counting them would shift the
    // numbering of the asks, and some runs would then refuse nothing.
    return call.hook != Hook::GetDefaultValue && call.hook != Hook::PortMoved;
}

TEST(NetworkClipboardRefusalTest, ARefusalAtAnyAskLeavesTheTargetExactlyAsItWas)
{
    for (const bool withJournal : {false, true}) {
        SCOPED_TRACE(withJournal ? "with a journal" : "without a journal");
        // Every ask of a paste that all owners agree to; the asks about the
        // connections across the edge are those whose ends are not both pasted.
        PasteRun agreed(withJournal, nullptr);
        // The agreed run must succeed, since its log is the list of asks that the loop below
        // refuses one at a time.
        ASSERT_FALSE(!agreed.status) << agreed.status.getErrorString();
        ASSERT_EQ(agreed.report.outsideConnectionsMade, 2);
        // A port counts as pasted when its parent is one of the nodes the paste returned. A null
        // port never does.
        const auto isPasted = [&agreed](const Port* port) {
            for (const AddRefWrapper<Node>& node : agreed.pasted) {
                if (port && port->getParentNode() == node)
                    return true;
            }
            return false;
        };
        std::vector<HookCall> vetoes;
        std::vector<bool> acrossTheEdge;
        for (const HookCall& call : agreed.net.log.calls) {
            if (!isVeto(call))
                continue;
            vetoes.push_back(call);
            // An ask is across the edge when at least one end is not pasted. A.out to B.in has
            // both ends pasted and gives false, while A.out2 to Sub.in gives true because Sub was
            // there before.
            acrossTheEdge.push_back(call.hook == Hook::AddConnection && !(isPasted(call.port) && isPasted(call.other)));
        }
        // Guards against an empty pass: with no asks collected, the loop below would check nothing
        // and the test would still succeed.
        ASSERT_GT(vetoes.size(), 6u);
        if (withJournal) {
            // No step was opened around this paste, so the single entry and its label come from
            // the paste itself. The undo comes after the log has been read, as hooks asked by the
            // undo could add calls to it.
            EXPECT_EQ(agreed.journal->undoCount(), 1);
            EXPECT_STREQ(agreed.journal->undoLabel(), "Paste");
            ASSERT_TRUE(agreed.journal->undo());
            EXPECT_EQ(QuorlFuzz::exactSnapshot(*agreed.net.root), agreed.before);
        }

        // Asks are numbered from 1 and the vectors from 0, hence k - 1. Each turn builds a new
        // network, so one refusal cannot affect the next.
        for (std::size_t k = 1; k <= acrossTheEdge.size(); ++k) {
            SCOPED_TRACE("refused at ask " + std::to_string(k) + ", " + hookName(vetoes[k - 1].hook));
            int asked = 0;
            PasteRun refused(withJournal, [&asked, k](const HookCall& call) {
                // The count moves only on asks that can refuse. With k = 3 the first two are
                // agreed to, the third is refused and all later ones pass, because `asked` has
                // gone beyond k. It is captured by reference, so every owner's copy of the
                // function adds to the same count.
                return isVeto(call) && ++asked == static_cast<int>(k);
            });
            const StatusStr check = checkNetwork(*refused.net.root);
            EXPECT_FALSE(!check) << check.getErrorString();
            if (acrossTheEdge[k - 1]) {
                // A connection across the edge that an owner refuses is dropped and counted.
                EXPECT_FALSE(!refused.status) << refused.status.getErrorString();
                EXPECT_EQ(refused.report.outsideConnectionsMade, 1);
                EXPECT_EQ(refused.report.outsideConnectionsDropped, 1);
                // Here the paste succeeded and the target did change, so the checks below for an
                // unchanged target do not apply.
                continue;
            }
            EXPECT_TRUE(!refused.status);
            EXPECT_EQ(QuorlFuzz::exactSnapshot(*refused.net.root), refused.before);
            // The target refuses every removal, so a paste that asked permission to take its nodes
            // out again could be left half done. The way back has to work without asking owners.
            EXPECT_EQ(refused.net.log.count(Hook::NodeRemove) + refused.net.log.count(Hook::RemoveConnection), 0)
                << "nothing is asked to take the paste back";
            if (withJournal) {
                // A failed paste must leave no entry in the journal, or the user could undo a step
                // that changed nothing.
                EXPECT_FALSE(refused.journal->canUndo());
            }
        }
    }
}

} // namespace
