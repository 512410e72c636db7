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

class RefusingNode : public Node {
public:
    RefusingNode() : Node(nullptr) {}
    bool onPortAddConnection(const AddRefWrapper<Port>&, const AddRefWrapper<Port>&) override { return false; }
};

bool connected(const AddRefWrapper<Port>& a, const AddRefWrapper<Port>& b)
{
    return a->connectedTo().findPort(b) >= 0 && b->connectedTo().findPort(a) >= 0;
}

// Root
//   Sub (compound on which makeConnection is called; compound input "in", compound output "res")
//     X (input "in", output "out"), Y (input "in", output "out"), Gate (refuses connections; output "out")
//   Z (output "zout"), outside Sub
class MakeConnection : public testing::Test {
protected:
    MakeConnection()
    {
        Compound::createNew(root, nullptr);
        root->getAsCompound()->nodes().add(owner);
        sub = Compound::createNew(owner, nullptr);
        sub->createCompoundPort(kPortInput, "in", nullptr);
        sub->createCompoundPort(kPortOutput, "res", nullptr);
        for (const AddRefWrapper<Node>& node : {x, y}) {
            node->inputs().addPort("in", nullptr);
            node->outputs().addPort("out", nullptr);
            sub->nodes().add(node);
        }
        gate->setName("Gate");
        gate->outputs().addPort("out", nullptr);
        sub->nodes().add(gate);
        z->outputs().addPort("zout", nullptr);
        root->getAsCompound()->nodes().add(z);
    }

    int connectionCount()
    {
        int count = 0;
        for (PortList* list :
             {&sub->innerInputs(), &sub->innerOutputs(), &owner->inputs(), &owner->outputs(), &x->inputs(),
              &x->outputs(), &y->inputs(), &y->outputs(), &gate->outputs(), &z->outputs()})
            for (int i = 0; i < list->size(); ++i)
                count += (*list)[i]->connectedTo().size();
        return count;
    }

    const AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
    const AddRefWrapper<Node> owner = Node::createNew(nullptr, "Sub");
    const AddRefWrapper<Node> x = Node::createNew(nullptr, "X");
    const AddRefWrapper<Node> y = Node::createNew(nullptr, "Y");
    const AddRefWrapper<Node> gate = new RefusingNode;
    const AddRefWrapper<Node> z = Node::createNew(nullptr, "Z");
    AddRefWrapper<Compound> sub;
};

TEST_F(MakeConnection, ReportsWhatIsMissingAndChangesNothing)
{
    const AddRefWrapper<Node> none;
    const struct {
        AddRefWrapper<Node> first;
        const char* firstPort;
        AddRefWrapper<Node> second;
        const char* secondPort;
        const char* message;
    } cases[] = {
        {none, "out", none, "in", "Missing first node in makeConnection"},
        {none, "out", y, "in", "Missing first node in makeConnection"},
        {x, "out", none, "in", "Missing second node in makeConnection"},
        {x, "nope", y, "in", "Can't find port nope on X in makeConnection"},
        {x, "out", y, "nope", "Can't find port nope on Y in makeConnection"},
        // The delivering node is searched among its outputs only; the ends are not exchanged.
        {y, "in", x, "in", "Can't find port in on Y in makeConnection"},
        {x, "out", y, "out", "Can't find port out on Y in makeConnection"},
        // The owner node delivers through inner inputs and receives through inner outputs only.
        {owner, "res", y, "in", "Can't find port res on Sub in makeConnection"},
        {x, "out", owner, "in", "Can't find port in on Sub in makeConnection"},
        // Without a port name there is nothing to put in the message.
        {x, nullptr, y, "in", "Can't find port %s on %s in makeConnection"},
    };
    for (const auto& c : cases) {
        StatusStr status = sub->makeConnection(c.first, c.firstPort, c.second, c.secondPort);
        EXPECT_TRUE(!status) << c.message;
        EXPECT_STREQ(status.getErrorString(), c.message);
    }
    EXPECT_EQ(connectionCount(), 0);
}

TEST_F(MakeConnection, ConnectsTheDeliveringToTheReceivingPort)
{
    EXPECT_FALSE(!sub->makeConnection(x, "out", y, "in"));
    EXPECT_TRUE(connected(x->outputs()["out"], y->inputs()["in"]));

    // The owner node stands for the compound's inside, not for its own ports.
    EXPECT_FALSE(!sub->makeConnection(owner, "in", x, "in"));
    EXPECT_TRUE(connected(sub->innerInputs()["in"], x->inputs()["in"]));
    EXPECT_FALSE(owner->inputs()["in"]->isConnected());

    EXPECT_FALSE(!sub->makeConnection(y, "out", owner, "res"));
    EXPECT_TRUE(connected(y->outputs()["out"], sub->innerOutputs()["res"]));
    EXPECT_FALSE(owner->outputs()["res"]->isConnected());

    // Only the owner node is special: a node outside the compound is connected as it is.
    EXPECT_FALSE(!sub->makeConnection(z, "zout", x, "in"));
    EXPECT_TRUE(connected(z->outputs()["zout"], x->inputs()["in"]));

    EXPECT_EQ(connectionCount(), 8);
}

TEST_F(MakeConnection, RefusedConnectionIsAFailureNamingBothPaths)
{
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    StatusStr refusedByOwner = sub->makeConnection(gate, "out", y, "in");
    // Two inner ports of one compound are a pair the ports themselves refuse.
    StatusStr innerToInner = sub->makeConnection(owner, "in", owner, "res");
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    EXPECT_TRUE(!refusedByOwner);
    EXPECT_STREQ(refusedByOwner.getErrorString(), "Can't connect Root.Sub.Gate.out to Root.Sub.Y.in in makeConnection");
    EXPECT_TRUE(!innerToInner);
    EXPECT_STREQ(innerToInner.getErrorString(), "Can't connect Root.Sub.in to Root.Sub.res in makeConnection");
    EXPECT_EQ(connectionCount(), 0);
}

} // namespace
