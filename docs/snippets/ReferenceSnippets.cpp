// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// The examples of the API reference. Each header shows the code between a
// pair of `// [name]` markers here (Doxygen's @snippet), and each test runs that
// code and checks what it does, so the reference shows only code that works.

#include <quorl/EditGroup.h>
#include <quorl/EditJournal.h>
#include <quorl/NetworkClipboard.h>
#include <quorl/NetworkFactory.h>
#include <quorl/NetworkReader.h>
#include <quorl/NetworkWriter.h>
#include <quorl/Quorl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

using namespace Quorl;

namespace {

// [document]
// The smallest document: a root node whose compound holds the top-level nodes.
class Document : public Container {
public:
    explicit Document(Runtime* runtime) : m_runtime(runtime)
    {
        m_root = Node::createNew(this, "Root");
        Compound::createNew(m_root, nullptr);
    }
    AddRefWrapper<Node> getRootNode() override { return m_root; }
    void rebuildCompounds() override {}
    Runtime* getRuntime() override { return m_runtime; }

private:
    Runtime* m_runtime; // owned by its plug-in
    AddRefWrapper<Node> m_root;
};
// [document]

// [host-compound]
// A host's compound: it can make compound nodes, which collapsing needs.
class HostCompound : public Compound {
public:
    using Compound::Compound;
    AddRefWrapper<Compound> createNewCompound(const char* name) override
    {
        const AddRefWrapper<Node> owner = Node::createNew(getAsNode()->getContainer(), name);
        if (!nodes().add(owner))
            return {};
        return AddRefWrapper<Compound>(new HostCompound(owner));
    }
};
// [host-compound]

// [editor]
// An editor that keeps a line for every connection change it hears of.
class ConnectionLog : public HostEditor {
public:
    std::vector<std::string> lines;
    void quorl_onConnectionChange(ECnxChangeType type, const AddRefWrapper<Port>& output,
                                  const AddRefWrapper<Port>& input) override
    {
        lines.push_back(std::string(type == kConnectionAdded ? "+ " : "- ") + output->getFullPathName().getName() +
                        " -> " + input->getFullPathName().getName());
    }
};
// [editor]

class ReferenceSnippets : public ::testing::Test {
protected:
    ReferenceSnippets() { runtime.createPortDataType("float"); }

    // A node A with output "out" and a node B with input "in" in the root's compound.
    void addTwoNodes()
    {
        const AddRefWrapper<PortDataType> real = runtime.getPortDataType("float");
        const AddRefWrapper<Node> a = Node::createNew(&doc, "A");
        a->outputs().addPort("out", real);
        const AddRefWrapper<Node> b = Node::createNew(&doc, "B");
        b->inputs().addPort("in", real);
        top->nodes().add(a);
        top->nodes().add(b);
    }

    Runtime runtime;
    Document doc{&runtime};
    AddRefWrapper<Compound> top = doc.getRootNode()->getAsCompound();
};

TEST_F(ReferenceSnippets, Node)
{
    // [node]
    const AddRefWrapper<PortDataType> real = runtime.getPortDataType("float");
    const AddRefWrapper<Node> scale = Node::createNew(&doc, "Scale");
    scale->setNodeTypeName("Math/multiply");
    scale->inputs().addPort("value", real);
    scale->inputs().addPort("factor", real)->setPortDefaultValue("2");
    scale->outputs().addPort("result", real);
    top->nodes().add(scale); // now Root.Scale
    // [node]
    EXPECT_STREQ(scale->getFullPathName().getName(), "Root.Scale");
    EXPECT_STREQ(scale->inputs()["factor"]->getPortDefaultValue(), "2");
    EXPECT_EQ(scale->outputs().size(), 1);
}

TEST_F(ReferenceSnippets, Metadata)
{
    const AddRefWrapper<Node> blur = Node::createNew(&doc, "Blur");
    top->nodes().add(blur);
    // [metadata]
    // Where an editor draws the node, and a note of the host's own.
    blur->metadata().set(Metadata::kUiPosition, MetadataValue::numbers({120.0, 40.0}));
    blur->metadata().set("studio:reviewed", MetadataValue::boolean(true));
    const Node& view = *blur; // reading through const makes no map for a node without one
    const MetadataValue* position = view.metadata().get(Metadata::kUiPosition);
    // A loaded file may hold any value under a key: read the position only as [x, y].
    const double x = position && position->asNumbers().size() == 2 ? position->asNumbers()[0] : 0.0;
    // [metadata]
    EXPECT_EQ(x, 120.0);
    EXPECT_EQ(view.metadata().keys(), (std::vector<std::string>{"studio:reviewed", "ui:position"}));
    EXPECT_FALSE(blur->metadata().set("", MetadataValue::integer(1)));
}

TEST_F(ReferenceSnippets, Compound)
{
    const AddRefWrapper<PortDataType> real = runtime.getPortDataType("float");
    // [compound]
    // Group holds Blur, fed through the port pair "in": Group's own input
    // outside, the inner input of the same name inside.
    const AddRefWrapper<Node> group = Node::createNew(&doc, "Group");
    top->nodes().add(group);
    const AddRefWrapper<Compound> inside = Compound::createNew(group, nullptr);
    const int pair = inside->createCompoundPort(kPortInput, "in", real);
    const AddRefWrapper<Node> blur = Node::createNew(&doc, "Blur");
    inside->nodes().add(blur);
    inside->innerInputs()[pair]->addConnection(blur->inputs().addPort("in", real));
    // [compound]
    EXPECT_EQ(inside->getReversePort(inside->innerInputs()[pair]), group->inputs()[pair]);
    EXPECT_EQ(blur->inputs()["in"]->connectedTo()[0], inside->innerInputs()["in"]);
}

TEST_F(ReferenceSnippets, Container)
{
    addTwoNodes();
    // [container]
    const AddRefWrapper<Node> a = doc.findNodeFromPath("Root.A");
    const AddRefWrapper<Port> out = doc.findPortFromPath("Root.A.out", kPortOutput, Container::eNodePortsOnly);
    AddRefWrapper<Port> source, sink;
    if (doc.findPortsForConnection("Root.B.in", "Root.A.out", &source, &sink)) // either order
        source->addConnection(sink);
    // [container]
    ASSERT_TRUE(a && out);
    EXPECT_EQ(source, out);
    EXPECT_EQ(out->connectedTo().size(), 1);
}

TEST_F(ReferenceSnippets, ConnectCommand)
{
    addTwoNodes();
    const AddRefWrapper<Port> in = doc.findPortFromPath("Root.B.in", kPortInput, Container::eNodePortsOnly);
    // [connect-command]
    ConnectCommand command;
    const bool connected =
        command.connect(&doc, doc.findPortFromPath("Root.A.out", kPortOutput, Container::eNodePortsOnly),
                        doc.findPortFromPath("Root.B.in", kPortInput, Container::eNodePortsOnly));
    // ...notify the editors, push the command on the host's undo stack...
    command.undo(&doc); // the connection goes
    command.redo(&doc); // and comes back
    // [connect-command]
    EXPECT_TRUE(connected);
    EXPECT_EQ(in->connectedTo().size(), 1);
}

TEST(ReferenceSnippetsCollapse, CreateCompoundCommand)
{
    Runtime runtime;
    const AddRefWrapper<PortDataType> real = runtime.createPortDataType("float");
    Document doc(&runtime);
    const AddRefWrapper<Compound> top(new HostCompound(doc.getRootNode()));
    const AddRefWrapper<Node> a = Node::createNew(&doc, "A");
    const AddRefWrapper<Node> b = Node::createNew(&doc, "B");
    top->nodes().add(a);
    top->nodes().add(b);
    a->outputs().addPort("out", real)->addConnection(b->inputs().addPort("in", real));
    // [create-compound-command]
    CreateCompoundCommand collapse;
    collapse.setParentCompound(&doc, "Root");
    collapse.setNewCompoundName("Pair");
    collapse.addNodeToMove("A");
    collapse.addNodeToMove("B");
    if (collapse.doit()) // the parent compound's createNewCompound makes "Pair"
        doc.findNodeFromPath(collapse.getCreatedCompoundPath());
    // [create-compound-command]
    EXPECT_STREQ(collapse.getCreatedCompoundPath(), "Root.Pair");
    EXPECT_STREQ(a->getFullPathName().getName(), "Root.Pair.A");
    EXPECT_EQ(b->inputs()["in"]->connectedTo()[0], a->outputs()["out"]);
}

TEST(ReferenceSnippetsCollapse, ExpandCompoundCommand)
{
    Runtime runtime;
    const AddRefWrapper<PortDataType> real = runtime.createPortDataType("float");
    Document doc(&runtime);
    const AddRefWrapper<Compound> top(new HostCompound(doc.getRootNode()));
    const AddRefWrapper<Node> a = Node::createNew(&doc, "A");
    top->nodes().add(a);
    CreateCompoundCommand collapse;
    collapse.setParentCompound(&doc, "Root");
    collapse.addNodeToMove("A");
    ASSERT_TRUE(collapse.doit());
    // [expand-compound-command]
    ExpandCompoundCommand ungroup;
    if (ungroup.setCompoundNode(&doc, "Root.Compound") && ungroup.doit()) {
        for (const auto& rename : ungroup.getRenames())
            std::printf("%s is now %s\n", rename.first.c_str(), rename.second.c_str());
    }
    // ... and later, to take it back:
    ungroup.undo(&doc);
    // [expand-compound-command]
    EXPECT_STREQ(a->getFullPathName().getName(), "Root.Compound.A");
    EXPECT_TRUE(ungroup.redo(&doc));
    EXPECT_STREQ(a->getFullPathName().getName(), "Root.A");
}

TEST_F(ReferenceSnippets, EditJournal)
{
    addTwoNodes();
    const AddRefWrapper<Port> source = doc.findPortFromPath("Root.A.out", kPortOutput, Container::eNodePortsOnly);
    const AddRefWrapper<Port> sink = doc.findPortFromPath("Root.B.in", kPortInput, Container::eNodePortsOnly);
    // [edit-journal]
    EditJournal journal(doc.getRootNode()); // records every change below the root from now on
    {
        const EditJournal::Step step(journal, "Connect A to B"); // one user action, one step
        sink->addConnection(source);
    }
    journal.undoLabel(); // "Connect A to B", for the Undo menu
    journal.undo();      // the connection is gone again
    journal.redo();      // and back, with the very same ports
    // [edit-journal]
    EXPECT_STREQ(journal.undoLabel(), "Connect A to B");
    EXPECT_EQ(sink->connectedTo().size(), 1);
    EXPECT_TRUE(journal.undo());
    EXPECT_EQ(sink->connectedTo().size(), 0);
}

TEST_F(ReferenceSnippets, EditGroup)
{
    addTwoNodes();
    const AddRefWrapper<Port> source = doc.findPortFromPath("Root.A.out", kPortOutput, Container::eNodePortsOnly);
    const AddRefWrapper<Port> sink = doc.findPortFromPath("Root.B.in", kPortInput, Container::eNodePortsOnly);
    const AddRefWrapper<Port> extra = source->getParentNode()->outputs().addPort("extra", source->getDataType());
    bool whole = false;
    {
        // [edit-group]
        EditGroup group(doc.getRootNode(), "Connect twice"); // one change, kept whole or not at all
        whole = sink->addConnection(source) && sink->addConnection(extra);
        if (!whole)
            group.cancel(); // an owner refused one: what was made is taken back, asking nobody
        // [edit-group]
    }
    EXPECT_TRUE(whole);
    EXPECT_EQ(sink->connectedTo().size(), 2);
}

TEST_F(ReferenceSnippets, ModifyCompoundPortCommand)
{
    // [modify-compound-port-command]
    ModifyCompoundPortCommand ports;
    if (ports.setParentCompound(&doc, "Root") && ports.createPort(kPortInput, "gain", "float") &&
        ports.createPort(kPortOutput, "result", "float")) {
        ports.doit();           // both pairs at once
        ports.getFailedCount(); // 0: every queued change was made
        ports.undo(&doc);       // both go again
    }
    // [modify-compound-port-command]
    EXPECT_EQ(ports.getFailedCount(), 0);
    EXPECT_EQ(top->innerInputs().size(), 0);
    ports.redo(&doc);
    EXPECT_EQ(top->innerInputs().size(), 1);
    EXPECT_EQ(top->innerOutputs().size(), 1);
}

TEST_F(ReferenceSnippets, HostEditor)
{
    addTwoNodes();
    const AddRefWrapper<Port> out = doc.findPortFromPath("Root.A.out", kPortOutput, Container::eNodePortsOnly);
    const AddRefWrapper<Port> in = doc.findPortFromPath("Root.B.in", kPortInput, Container::eNodePortsOnly);
    // [editor-use]
    ConnectionLog log;
    doc.getRootNode()->registerEditor(&log); // the root node announces top-level changes
    if (out->addConnection(in))
        doc.getRootNode()->notifyConnectionChange(kConnectionAdded, in, out); // any order
    // log.lines: "+ Root.A.out -> Root.B.in"
    // [editor-use]
    ASSERT_EQ(log.lines.size(), 1U);
    EXPECT_EQ(log.lines[0], "+ Root.A.out -> Root.B.in");
}

TEST_F(ReferenceSnippets, NetworkWriterAndReader)
{
    addTwoNodes();
    // [network-writer]
    std::ostringstream file;
    if (const StatusStr saved = NetworkWriter::write(doc.getRootNode(), file); !saved)
        std::fprintf(stderr, "cannot save: %s\n", saved.getErrorString());
    // [network-writer]
    // [network-reader]
    NetworkFactory factory(&doc); // makes plain nodes; data types from the document's runtime
    std::istringstream text(file.str());
    AddRefWrapper<Node> root;
    if (const StatusStr loaded = NetworkReader::read(text, factory, &root); !loaded)
        std::fprintf(stderr, "cannot load: %s\n", loaded.getErrorString()); // names the place
    // [network-reader]
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getAsCompound()->nodes().size(), 2);
    EXPECT_EQ(root->getAsCompound()->nodes()["B"]->inputs()["in"]->getDataType(), runtime.getPortDataType("float"));
}

TEST_F(ReferenceSnippets, NetworkClipboard)
{
    addTwoNodes();
    NetworkFactory factory(&doc);
    const AddRefWrapper<Node> a = top->nodes()["A"];
    const AddRefWrapper<Node> b = top->nodes()["B"];
    b->inputs()["in"]->addConnection(a->outputs()["out"]);
    // [network-clipboard]
    // Copy: a text for the host's clipboard.
    const std::string clipboard = NetworkClipboard::copy({a, b});
    // Paste: into any compound, here the same one; A and B come in as A1 and B1.
    std::vector<AddRefWrapper<Node>> pasted;
    NetworkClipboard::PasteReport report;
    if (const StatusStr done = NetworkClipboard::paste(clipboard, top, factory, &pasted,
                                                       NetworkClipboard::kKeepOutsideConnections, &report);
        !done)
        std::fprintf(stderr, "cannot paste: %s\n", done.getErrorString()); // names the place
    // [network-clipboard]
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_STREQ(pasted[1]->getName(), "B1");
    EXPECT_EQ(pasted[1]->inputs()["in"]->connectedTo()[0], pasted[0]->outputs()["out"]);
    EXPECT_EQ(report.outsideConnectionsDropped, 0);
}

} // namespace
