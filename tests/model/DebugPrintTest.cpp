// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Compound.h>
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

// Compares everything debugPrint() writes to standard output with a complete expected text, so a
// changed word, blank line, count or order fails a test. The fixture supplies a compound on a node
// named Root, and each test hangs nodes and ports below it with addNode() before it takes the
// dump. Covered are an empty compound, a compound nested in another, and nodes, ports and
// compounds that lack an owner or a type.
std::string dump(Compound& compound)
{
    // Text still waiting in the stdio buffer would otherwise end up in the capture, ahead of the
    // dump.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    compound.debugPrint();
    // Pushes the dump's buffered text out while standard output still leads to the capture.
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

AddRefWrapper<Node> addNode(Compound& parent, const char* name)
{
    // The nodes get no container; the full path names in the dump come from the chain of parent
    // compounds, which add() extends.
    AddRefWrapper<Node> node = Node::createNew(nullptr, name);
    parent.nodes().add(node);
    return node;
}

class DebugPrint : public testing::Test {
protected:
    // Members are initialized in declaration order and top is built on root, so root has to stay
    // above it.
    const AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
    const AddRefWrapper<Compound> top = Compound::createNew(root, nullptr);
    const AddRefWrapper<PortDataType> floatType = PortDataType::createNew("float");
};

// A heading is printed for an empty list too, with the count 0. The inner port lists come before
// the outer ones, and the node count follows without a blank line in front.
TEST_F(DebugPrint, EmptyCompoundPrintsItsHeaders)
{
    EXPECT_EQ(dump(*top), "Quorl Compound \"Root\"\n"
                          "\n0 Internal Inputs:\n"
                          "\n0 Internal Outputs:\n"
                          "\n0 Inputs:\n"
                          "\n0 Outputs:\n"
                          "0 nodes\n");
}

// Source.out feeds the compound node Sub and the node Sink; inside Sub the
// inner input feeds Inner.
TEST_F(DebugPrint, NestedCompoundStandsInPlaceOfItsNodeBlock)
{
    // The order of the addNode() calls fixes the numbers in the dump: Source is 0, Sub is 1 and
    // Sink is 2. Sub's own dump takes the place of its block but still uses up number 1, so Sink
    // appears as NODE 2.
    AddRefWrapper<Node> source = addNode(*top, "Source");
    AddRefWrapper<Port> out = source->outputs().addPort("out", floatType);
    AddRefWrapper<Node> subNode = addNode(*top, "Sub");
    AddRefWrapper<Compound> sub = Compound::createNew(subNode, nullptr);
    // One call makes both sides of the port: the input that Source feeds from outside and the
    // inner input that feeds Inner.
    sub->createCompoundPort(kPortInput, "in", floatType);
    AddRefWrapper<Node> inner = addNode(*sub, "Inner");
    inner->inputs().addPort("in", floatType);
    AddRefWrapper<Node> sink = addNode(*top, "Sink");
    sink->inputs().addPort("in", floatType);

    // Connections are listed in the order they were made, so Sub stands before Sink under "out".
    // Each connection is made from one end only but shows up in the dump of both.
    ASSERT_TRUE(subNode->inputs()[0]->addConnection(out));
    ASSERT_TRUE(sink->inputs()[0]->addConnection(out));
    // An inner port reports the node of its compound as its own, which is why Inner's input reads
    // as connected to "in" on node Sub.
    ASSERT_TRUE(sub->innerInputs()[0]->addConnection(inner->inputs()[0]));

    EXPECT_EQ(dump(*top), "Quorl Compound \"Root\"\n"
                          "\n0 Internal Inputs:\n"
                          "\n0 Internal Outputs:\n"
                          "\n0 Inputs:\n"
                          "\n0 Outputs:\n"
                          "3 nodes\n"
                          "\n====================================\n"
                          "NODE 0 of compound \"Root\"\n"
                          "name: Root.Source\n"
                          "\n0 inputs:\n"
                          "\n1 outputs:\n"
                          "#0:  \"out\" of type \"float\"\n"
                          "  connected to in on node Sub\n"
                          "  connected to in on node Sink\n"
                          "Quorl Compound \"Sub\"\n"
                          "\n1 Internal Inputs:\n"
                          "#0:  \"in\" of type \"float\"\n"
                          "  connected to in on node Inner\n"
                          "\n0 Internal Outputs:\n"
                          "\n1 Inputs:\n"
                          "#0:  \"in\" of type \"float\"\n"
                          "  connected to out on node Source\n"
                          "\n0 Outputs:\n"
                          "1 nodes\n"
                          "\n====================================\n"
                          "NODE 0 of compound \"Sub\"\n"
                          "name: Root.Sub.Inner\n"
                          "\n1 inputs:\n"
                          "#0:  \"in\" of type \"float\"\n"
                          "  connected to in on node Sub\n"
                          "\n0 outputs:\n"
                          "\n====================================\n"
                          "NODE 2 of compound \"Root\"\n"
                          "name: Root.Sink\n"
                          "\n1 inputs:\n"
                          "#0:  \"in\" of type \"float\"\n"
                          "  connected to out on node Source\n"
                          "\n0 outputs:\n");
}

TEST_F(DebugPrint, MissingPiecesPrintAsEmptyText)
{
    AddRefWrapper<Node> loose = addNode(*top, "Loose");
    // Only the node's link to its parent is cleared; top goes on listing the node. The dump
    // therefore still counts 1 node, but the block names no compound and the path shrinks from
    // Root.Loose to Loose.
    loose->setParentCompound(nullptr);
    AddRefWrapper<Port> untyped = loose->outputs().addPort("out", nullptr);
    // The probe belongs to no node, so its connection line ends right after "on node " with the
    // trailing space kept.
    AddRefWrapper<Port> probe = Port::createNew("probe", kPortInput);
    ASSERT_TRUE(untyped->addConnection(probe));

    EXPECT_EQ(dump(*top), "Quorl Compound \"Root\"\n"
                          "\n0 Internal Inputs:\n"
                          "\n0 Internal Outputs:\n"
                          "\n0 Inputs:\n"
                          "\n0 Outputs:\n"
                          "1 nodes\n"
                          "\n====================================\n"
                          "NODE 0 of compound \"\"\n"
                          "name: Loose\n"
                          "\n0 inputs:\n"
                          "\n1 outputs:\n"
                          "#0:  \"out\" of type \"\"\n"
                          "  connected to probe on node \n");

    // A compound left without owner node has no name and no outer ports.
    const AddRefWrapper<Compound> orphan = Compound::createNew(AddRefWrapper<Node>(), nullptr);
    // Inner does have a parent compound here, but that compound has no node to lend a name, so the
    // path is just "Inner".
    addNode(*orphan, "Inner");
    EXPECT_EQ(dump(*orphan), "Quorl Compound \"\"\n"
                             "\n0 Internal Inputs:\n"
                             "\n0 Internal Outputs:\n"
                             "\n0 Inputs:\n"
                             "\n0 Outputs:\n"
                             "1 nodes\n"
                             "\n====================================\n"
                             "NODE 0 of compound \"\"\n"
                             "name: Inner\n"
                             "\n0 inputs:\n"
                             "\n0 outputs:\n");
}

} // namespace
