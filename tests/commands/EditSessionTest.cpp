// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/ConnectCommand.h>
#include <quorl/CreateCompoundCommand.h>
#include <quorl/ModifyCompoundPortCommand.h>

#include "commands/CommandFixture.h"

#include <gtest/gtest.h>

using namespace Quorl;
using namespace QuorlTest;

// A host's session on a nested network: S feeds the compound G, whose inner
// nodes P and Q pass the value on to G's output and T; R stands idle inside G.
// Each undoable step is undone and redone against snapshots, and the
// network's connections must stay symmetric throughout.
TEST(EditSession, ConnectCollapseAndEditCompoundPortsInTurn)
{
    Document doc;
    AddRefWrapper<Node> s = doc.addNode(doc.top(), "S", {}, {"out"});
    AddRefWrapper<Node> t = doc.addNode(doc.top(), "T", {"in"}, {});
    AddRefWrapper<HostCompound> g = doc.addCompound(doc.top(), "G");
    doc.addCompoundPort(*g, kPortInput, "x");
    doc.addCompoundPort(*g, kPortOutput, "y");
    AddRefWrapper<Node> p = doc.addNode(*g, "P", {"in"}, {"out"});
    AddRefWrapper<Node> q = doc.addNode(*g, "Q", {"in"}, {"out"});
    AddRefWrapper<Node> r = doc.addNode(*g, "R", {"in"}, {"out"});
    input(g->getAsNode(), "x")->addConnection(output(s, "out"));
    input(p, "in")->addConnection(innerInput(*g, "x"));
    input(q, "in")->addConnection(output(p, "out"));
    innerOutput(*g, "y")->addConnection(output(q, "out"));
    input(t, "in")->addConnection(output(g->getAsNode(), "y"));

    auto network = [&doc] { return describe(*doc.root); };
    auto sound = [&doc] { return connectionFault(*doc.root); };
    const std::string start = network();

    const AddRefWrapper<Port> pOut = output(p, "out");
    ConnectCommand feedR;
    AddRefWrapper<Port> rIn = input(r, "in");
    AddRefWrapper<Port> source = pOut;
    ASSERT_TRUE(feedR.connect(&doc, rIn, source)); // exchanges the two handles
    const std::string rFed = network();
    ASSERT_TRUE(feedR.undo(&doc));
    EXPECT_EQ(network(), start);
    ASSERT_TRUE(feedR.redo(&doc));
    EXPECT_EQ(network(), rFed);

    ConnectCommand loop;
    AddRefWrapper<Port> rOut = output(r, "out");
    AddRefWrapper<Port> qIn = input(q, "in");
    ASSERT_TRUE(loop.connect(&doc, rOut, qIn));
    const std::string looped = network();
    EXPECT_EQ(sound(), "");
    ASSERT_TRUE(loop.undo(&doc));
    EXPECT_EQ(network(), rFed);
    ASSERT_TRUE(loop.redo(&doc));
    EXPECT_EQ(network(), looped);

    // Collapsing Q and R: P feeds the new compound, which feeds G's output.
    CreateCompoundCommand collapse;
    ASSERT_TRUE(collapse.setParentCompound(&doc, "Root.G"));
    ASSERT_TRUE(collapse.addNodeToMove("R"));
    ASSERT_TRUE(collapse.addNodeToMove("Q"));
    ASSERT_TRUE(collapse.doit());
    ASSERT_STREQ(collapse.getCreatedCompoundPath(), "Root.G.Compound");
    const std::string collapsed = network();
    EXPECT_EQ(sound(), "");
    EXPECT_FALSE(collapse.undo(&doc));
    EXPECT_EQ(network(), collapsed);
    AddRefWrapper<Node> inner = doc.findNodeFromPath("Root.G.Compound");
    ASSERT_TRUE(inner);
    EXPECT_EQ(input(inner, "in")->connectedTo()[0], pOut);
    EXPECT_EQ(output(inner, "out")->connectedTo()[0], innerOutput(*g, "y"));

    ModifyCompoundPortCommand ports;
    ASSERT_TRUE(ports.setParentCompound(&doc, collapse.getCreatedCompoundPath()));
    ASSERT_TRUE(ports.createPort(kPortOutput, "extra", "int"));
    ASSERT_TRUE(ports.deletePort("out"));
    ASSERT_TRUE(ports.renamePort("in", "feed"));
    ASSERT_TRUE(ports.doit());
    const std::string edited = network();
    EXPECT_EQ(sound(), "");
    EXPECT_FALSE(innerOutput(*g, "y")->isConnected());
    ports.undo(&doc);
    EXPECT_EQ(network(), collapsed);
    ports.redo(&doc);
    EXPECT_EQ(network(), edited);

    // The new port takes over G's output; then P is cut off from everything.
    ConnectCommand useExtra;
    AddRefWrapper<Port> extra = output(inner, "extra");
    AddRefWrapper<Port> y = innerOutput(*g, "y");
    ASSERT_TRUE(useExtra.connect(&doc, extra, y));
    const std::string extraUsed = network();
    ASSERT_TRUE(useExtra.undo(&doc));
    EXPECT_EQ(network(), edited);
    ASSERT_TRUE(useExtra.redo(&doc));
    EXPECT_EQ(network(), extraUsed);

    ConnectCommand isolate;
    AddRefWrapper<Port> cutOff = pOut;
    ASSERT_TRUE(isolate.disconnectAll(&doc, cutOff));
    const std::string isolated = network();
    EXPECT_EQ(sound(), "");
    ASSERT_TRUE(isolate.undo(&doc));
    EXPECT_EQ(network(), extraUsed);
    ASSERT_TRUE(isolate.redo(&doc));
    EXPECT_EQ(network(), isolated);

    // Back down the stack to the collapse, which is as far as undo reaches.
    ASSERT_TRUE(isolate.undo(&doc));
    ASSERT_TRUE(useExtra.undo(&doc));
    EXPECT_EQ(network(), edited);
    ports.undo(&doc);
    EXPECT_EQ(network(), collapsed);
    EXPECT_EQ(sound(), "");
}
