// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace Quorl;

namespace {

class Document : public Container {
public:
    AddRefWrapper<Node> root;

    AddRefWrapper<Node> getRootNode() override { return root; }
    void rebuildCompounds() override {}
    Runtime* getRuntime() override { return nullptr; }
};

AddRefWrapper<Node> addNode(Document& doc, const AddRefWrapper<Node>& parent, const char* name)
{
    AddRefWrapper<Node> node = Node::createNew(&doc, name);
    parent->getAsCompound()->nodes().add(node);
    return node;
}

// Root (compound; compound input "rin")
//   A (compound; compound input "in", compound output "res", plain input "loose")
//     B (input "in", output "out")
//   P (input "in", input "x", output "x")
//   Q (input "in", output "out")
class ContainerPaths : public testing::Test {
protected:
    ContainerPaths()
    {
        doc.root = Node::createNew(&doc, "Root");
        Compound::createNew(doc.root, nullptr)->createCompoundPort(kPortInput, "rin", nullptr);
        a = addNode(doc, doc.root, "A");
        AddRefWrapper<Compound> aCompound = Compound::createNew(a, nullptr);
        aCompound->createCompoundPort(kPortInput, "in", nullptr);
        aCompound->createCompoundPort(kPortOutput, "res", nullptr);
        a->inputs().addPort("loose", nullptr);
        b = addNode(doc, a, "B");
        b->inputs().addPort("in", nullptr);
        b->outputs().addPort("out", nullptr);
        p = addNode(doc, doc.root, "P");
        p->inputs().addPort("in", nullptr);
        p->inputs().addPort("x", nullptr);
        p->outputs().addPort("x", nullptr);
        q = addNode(doc, doc.root, "Q");
        q->inputs().addPort("in", nullptr);
        q->outputs().addPort("out", nullptr);
    }

    Document doc;
    AddRefWrapper<Node> a, b, p, q;
};

std::string pathOf(const AddRefWrapper<Node>& node)
{
    return node ? node->getFullPathName().getName() : "(none)";
}

TEST(ContainerOneCharacterNames, PathsOfSingleLetterNamesAreTheNamesAndLeadBack)
{
    Document doc;
    doc.root = Node::createNew(&doc, "R");
    Compound::createNew(doc.root, nullptr);
    const AddRefWrapper<Node> x = addNode(doc, doc.root, "x");
    const AddRefWrapper<Port> p = x->outputs().addPort("p", nullptr);

    struct Case {
        Namable path;
        const char* expected;
    };
    const Case cases[] = {
        {doc.root->getFullPathName(), "R"},
        {x->getFullPathName(), "R.x"},
        {p->getFullPathName(), "R.x.p"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.path.getName(), c.expected);
    EXPECT_EQ(doc.findNodeFromPath("R"), doc.root);
    EXPECT_EQ(doc.findNodeFromPath("R.x"), x);
    EXPECT_EQ(doc.findPortFromPath("R.x.p", kPortOutput, Container::eNodePortsOnly), p);
}

TEST_F(ContainerPaths, FindNodeFromPathWalksFromTheRootNode)
{
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"Root", "Root"},       {"Root.", "Root"},     {"Root.A", "Root.A"}, {"Root.A.B", "Root.A.B"},
        {"Root.Q", "Root.Q"},   {"", "(none)"},        {"root", "(none)"}, // names compare case-sensitively
        {"Root.a", "(none)"},   {"Root.B", "(none)"},                      // B is inside A, not inside Root
        {"Root.Q.B", "(none)"},                                            // Q has no compound to walk into
        {"Root..A", "(none)"},                                             // the empty name matches no node
        {".Root", "(none)"},    {"Other.A", "(none)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pathOf(doc.findNodeFromPath(c.path)), c.expected) << "path \"" << c.path << "\"";
}

TEST(ContainerWithoutRootNode, EveryLookupFails)
{
    Document empty;
    EXPECT_FALSE(empty.findNodeFromPath("Root"));
    EXPECT_FALSE(empty.findPortFromPath("Root.rin", kPortInput, Container::eIncludeInnerPorts));
    AddRefWrapper<Port> source, sink;
    EXPECT_FALSE(empty.findPortsForConnection("Root.P.x", "Root.Q.in", &source, &sink));
}

TEST_F(ContainerPaths, FindPortFromPathTakesTheLastNameAsPort)
{
    const auto nodeOnly = Container::eNodePortsOnly;
    EXPECT_EQ(doc.findPortFromPath("Root.Q.out", kPortOutput, nodeOnly), q->outputs()[0]);
    EXPECT_EQ(doc.findPortFromPath("Root.Q.in", kPortInput, nodeOnly), q->inputs()[0]);
    EXPECT_EQ(doc.findPortFromPath("Root.rin", kPortInput, nodeOnly), doc.root->inputs()[0]);
    EXPECT_EQ(doc.findPortFromPath("Root.P.x", kPortInput, nodeOnly), p->inputs()[1]);
    EXPECT_EQ(doc.findPortFromPath("Root.P.x", kPortOutput, nodeOnly), p->outputs()[0]);

    EXPECT_FALSE(doc.findPortFromPath("Root.Q.out", kPortInput, nodeOnly)); // wrong list
    EXPECT_FALSE(doc.findPortFromPath("Root", kPortInput, nodeOnly));       // no port name
    EXPECT_FALSE(doc.findPortFromPath("Root.", kPortInput, nodeOnly));
    EXPECT_FALSE(doc.findPortFromPath("", kPortInput, nodeOnly));
    EXPECT_FALSE(doc.findPortFromPath("Root.Q.out.out", kPortOutput, nodeOnly)); // through a plain node
    EXPECT_FALSE(doc.findPortFromPath("Root.Z.out", kPortOutput, nodeOnly));
}

TEST_F(ContainerPaths, InnerPortsAreReachedOnlyWhenAsked)
{
    AddRefWrapper<Compound> aCompound = a->getAsCompound();
    const auto nodeOnly = Container::eNodePortsOnly;
    const auto inner = Container::eIncludeInnerPorts;

    // A's input "in" has no output of that name: only the inner input delivers it.
    EXPECT_FALSE(doc.findPortFromPath("Root.A.in", kPortOutput, nodeOnly));
    EXPECT_EQ(doc.findPortFromPath("Root.A.in", kPortOutput, inner), aCompound->innerInputs()[0]);
    EXPECT_EQ(doc.findPortFromPath("Root.A.in", kPortInput, nodeOnly), a->inputs()[0]);
    EXPECT_EQ(doc.findPortFromPath("Root.A.in", kPortInput, inner), a->inputs()[0]);

    // Likewise the inner output "res" is the receiving end of A's output.
    EXPECT_FALSE(doc.findPortFromPath("Root.A.res", kPortInput, nodeOnly));
    EXPECT_EQ(doc.findPortFromPath("Root.A.res", kPortInput, inner), aCompound->innerOutputs()[0]);

    // A mode outside the enumeration searches like eNodePortsOnly.
    EXPECT_FALSE(doc.findPortFromPath("Root.A.in", kPortOutput, static_cast<Container::ESearchMode>(7)));
    // A plain node has no inner ports to fall back on.
    EXPECT_FALSE(doc.findPortFromPath("Root.Q.in", kPortOutput, inner));
}

TEST_F(ContainerPaths, ConnectionEndsAreOrderedSourceFirst)
{
    AddRefWrapper<Compound> rootCompound = doc.root->getAsCompound();
    AddRefWrapper<Compound> aCompound = a->getAsCompound();
    const struct {
        const char* first;
        const char* second;
        AddRefWrapper<Port> source;
        AddRefWrapper<Port> sink;
    } cases[] = {
        {"Root.Q.out", "Root.P.in", q->outputs()[0], p->inputs()[0]},
        // An output is preferred to an input of the same name, in either position.
        {"Root.P.x", "Root.Q.in", p->outputs()[0], q->inputs()[0]},
        // Ports of opposite direction connect wherever their nodes are.
        {"Root.Q.out", "Root.A.B.in", q->outputs()[0], b->inputs()[0]},
        // Same direction, one node directly inside the other: the container's
        // port is replaced by its inner counterpart.
        {"Root.A.in", "Root.A.B.in", aCompound->innerInputs()[0], b->inputs()[0]},
        {"Root.A.res", "Root.A.B.out", b->outputs()[0], aCompound->innerOutputs()[0]},
        {"Root.rin", "Root.Q.in", rootCompound->innerInputs()[0], q->inputs()[0]},
    };
    for (const auto& c : cases) {
        for (bool swapped : {false, true}) {
            AddRefWrapper<Port> source, sink;
            const char* first = swapped ? c.second : c.first;
            const char* second = swapped ? c.first : c.second;
            ASSERT_TRUE(doc.findPortsForConnection(first, second, &source, &sink)) << first << " and " << second;
            EXPECT_EQ(source, c.source) << first << " and " << second;
            EXPECT_EQ(sink, c.sink) << first << " and " << second;
        }
    }
}

TEST_F(ContainerPaths, UnusablePairsFailWithoutWritingTheEnds)
{
    const struct {
        const char* first;
        const char* second;
        bool reported;
    } cases[] = {
        {"Root.P.x", "Root.Q.out", true},      // sibling outputs
        {"Root.P.in", "Root.Q.in", true},      // sibling inputs
        {"Root.Q.in", "Root.Q.in", true},      // one port twice
        {"Root.rin", "Root.A.B.in", true},     // B is not directly inside Root
        {"Root.A.loose", "Root.A.B.in", true}, // the compound has no counterpart of "loose"
        {"Root.Q.nope", "Root.P.in", false},   {"Root.Q.out", "Root.P.nope", false}, {"", "Root.P.in", false},
    };
    AddRefWrapper<Port> marker = Port::createNew("marker", kPortInput);
    for (const auto& c : cases) {
        AddRefWrapper<Port> source = marker, sink = marker;
        std::fflush(stdout);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(doc.findPortsForConnection(c.first, c.second, &source, &sink)) << c.first << " and " << c.second;
        std::fflush(stdout);
        const std::string printed = testing::internal::GetCapturedStdout();
        const std::string expected = c.reported ? std::string("bad set of ports in findPortsForConnection: ") +
                                                      c.first + " and " + c.second + "\n"
                                                : std::string();
        EXPECT_EQ(printed, expected);
        EXPECT_EQ(source, marker);
        EXPECT_EQ(sink, marker);
    }
}

TEST(ContainerUUID, RegistryKeepsTheLastContainerPerText)
{
    Document first, second;
    EXPECT_EQ(Container::getFromUUID("uuid-never-registered"), nullptr);

    Container::registerWithUUID("uuid-registry-a", &first);
    Container::registerWithUUID("uuid-registry-b", &second);
    EXPECT_EQ(Container::getFromUUID("uuid-registry-a"), &first);
    EXPECT_EQ(Container::getFromUUID("uuid-registry-b"), &second);
    EXPECT_EQ(Container::getFromUUID("UUID-REGISTRY-A"), nullptr);

    Container::registerWithUUID("uuid-registry-a", &second);
    EXPECT_EQ(Container::getFromUUID("uuid-registry-a"), &second);

    // Registering null is how a host retires a container before destroying it.
    Container::registerWithUUID("uuid-registry-a", nullptr);
    Container::registerWithUUID("uuid-registry-b", nullptr);
    EXPECT_EQ(Container::getFromUUID("uuid-registry-a"), nullptr);
    EXPECT_EQ(Container::getFromUUID("uuid-registry-b"), nullptr);
}

} // namespace
