// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "model/RecordingOwners.h"

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/HostEditor.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quorl;
using namespace QuorlTest;

namespace {

// Checks what a node reports about itself and how it behaves inside a network: its ports, its
// path, the walk through its ancestors, the end of its connections and the effect of assignment.
// Most tests use the recording sample network and read its log to see which owner was asked.
// Others create plain nodes and compounds to see the behaviour without recording hooks. The small
// helpers here stand in for a host's container and editor and collect names during a walk.
class EmptyContainer : public Container {
public:
    AddRefWrapper<Node> getRootNode() override { return AddRefWrapper<Node>(); }
    void rebuildCompounds() override {}
    Runtime* getRuntime() override { return nullptr; }
};

// Counts notifications, so a test can tell which node's editor list a change went through.
class CountingEditor : public HostEditor {
public:
    int calls = 0;
    void quorl_onNodeChange(ENodeChangeType, const AddRefWrapper<Compound>&, const AddRefWrapper<Node>&) override
    {
        ++calls;
    }
};

// Callback for recurse_parent_first. The untyped pointer must be the address of a vector of
// strings, since the cast back is not checked.
void collectNames(Node* node, void* data)
{
    static_cast<std::vector<std::string>*>(data)->push_back(node->getName());
}

} // namespace

TEST(Node, NewNodeHasNoPortsNoCompoundsAndTheGivenContainer)
{
    // Declared before the node so that it is destroyed after it; the node hands back this same
    // address below.
    EmptyContainer container;
    // A null name is stored as an empty one, which also makes the whole path empty for a node
    // without a parent.
    const AddRefWrapper<Node> node = Node::createNew(&container, nullptr);
    EXPECT_STREQ(node->getName(), "");
    EXPECT_STREQ(node->getFullPathName().getName(), "");
    EXPECT_STREQ(node->getNodeTypeName(), "");
    EXPECT_FALSE(node->isCompound());
    EXPECT_TRUE(node->getAsCompound().isNull());
    EXPECT_TRUE(node->getParentCompound().isNull());
    EXPECT_EQ(node->getContainer(), &container);
    EXPECT_EQ(node->inputs().size(), 0);
    EXPECT_EQ(node->outputs().size(), 0);

    // The list decides the direction: addPort takes none, yet the port becomes an input here and
    // an output on the next line.
    const AddRefWrapper<Port> in = node->inputs().addPort("in", AddRefWrapper<PortDataType>());
    const AddRefWrapper<Port> out = node->outputs().addPort("out", AddRefWrapper<PortDataType>());
    EXPECT_EQ(in->getPortIOType(), kPortInput);
    EXPECT_EQ(out->getPortIOType(), kPortOutput);
    // A port knows its owner as a PortNotification, so the node is compared through that base.
    EXPECT_EQ(in->getParent(), static_cast<PortNotification*>(node.get()));
    EXPECT_EQ(out->getParentNode(), node);

    node->setNodeTypeName("blur");
    EXPECT_STREQ(node->getNodeTypeName(), "blur");
}

TEST(Node, PathsJoinTheNamesFromTheRootDown)
{
    SampleNetwork net;
    // The path is stored by value while the table is built, so the later renaming of Sub cannot
    // alter a row.
    struct Case {
        Namable path;
        const char* expected;
    };
    const Case cases[] = {
        {net.root->getFullPathName(), "Root"},
        {net.a->getFullPathName(), "Root.A"},
        {net.inner->getFullPathName(), "Root.Sub.Inner"},
        {net.port("A.out")->getFullPathName(), "Root.A.out"},
        {net.port("Inner.i")->getFullPathName(), "Root.Sub.Inner.i"},
        // Inner ports carry the owner node's path.
        {net.port("Sub.in")->getFullPathName(), "Root.Sub.in"},
        {net.port("Sub:in")->getFullPathName(), "Root.Sub.in"},
        {net.port("Sub:out")->getFullPathName(), "Root.Sub.out"},
        {net.subCompound->onGetParentFullPathName(), "Root.Sub"},
    };
    for (const Case& row : cases)
        EXPECT_STREQ(row.path.getName(), row.expected);

    // An empty name keeps its separators: Root, nothing and Inner join to "Root..Inner". The paths
    // below it follow the change at once, with no call to refresh them.
    net.sub->setName("");
    EXPECT_STREQ(net.inner->getFullPathName().getName(), "Root..Inner");
    EXPECT_STREQ(net.port("Inner.o")->getFullPathName().getName(), "Root..Inner.o");
}

// Ancestors are visited before the node the walk starts from, and that node comes last.
TEST(Node, RecurseParentFirstVisitsTheChainFromTheTop)
{
    SampleNetwork net;
    std::vector<std::string> names;
    net.inner->recurse_parent_first(collectNames, &names);
    EXPECT_EQ(names, (std::vector<std::string>{"Root", "Sub", "Inner"}));

    names.clear();
    // Started on a compound, the walk ends with the compound's owner node, so Sub is the last
    // name.
    net.subCompound->recurse_parent_first(collectNames, &names);
    EXPECT_EQ(names, (std::vector<std::string>{"Root", "Sub"}));

    names.clear();
    net.root->recurse_parent_first(collectNames, &names);
    EXPECT_EQ(names, std::vector<std::string>{"Root"});
}

TEST(Node, DeletedNodeEndsItsConnectionsAtBothEnds)
{
    SampleNetwork net;
    const AddRefWrapper<Port> out = net.port("A.out");
    const AddRefWrapper<Port> subOut = net.port("Sub.out");
    // Builds a crossed pattern: A.out feeds both inputs of B, and B.in2 has two sources, so a port
    // with several peers is covered at each end.
    net.port("B.in")->addConnection(out);
    net.port("B.in2")->addConnection(subOut);
    net.port("B.in2")->addConnection(out);
    net.log.clear();

    // Called directly, so the node and its ports still exist and can be examined afterwards.
    net.b->onThisNodeDeleted();

    // No owner is asked, so none can hold on to a connection of a node that goes away.
    EXPECT_TRUE(net.log.calls.empty());
    EXPECT_FALSE(out->isConnected());
    EXPECT_FALSE(subOut->isConnected());
    EXPECT_FALSE(net.port("B.in")->isConnected());
    EXPECT_FALSE(net.port("B.in2")->isConnected());
}

// Without overridden hooks, the owners used here agree to each change, both for a node's ports and
// for a compound's inner ports.
TEST(Node, PlainNodesAndCompoundsAllowEveryChange)
{
    const AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
    const AddRefWrapper<Compound> compound = Compound::createNew(root, nullptr);
    const AddRefWrapper<Node> node = Node::createNew(nullptr, "N");
    ASSERT_TRUE(compound->nodes().add(node));
    // The returned 0 is the index of the new port pair, and the table below takes its inner input
    // from that place.
    ASSERT_EQ(compound->createCompoundPort(kPortInput, "in", AddRefWrapper<PortDataType>()), 0);
    const AddRefWrapper<PortDataType> type = PortDataType::createNew("float");
    const AddRefWrapper<Port> nodeOutput = node->outputs().addPort("o", AddRefWrapper<PortDataType>());

    // A node's input fed by an inner input, and an inner output fed by a node's output.
    struct Case {
        // A pointer, so that the row works on the owner's live list and not on a copy.
        PortList* list;
        AddRefWrapper<Port> peer;
    };
    const Case cases[] = {{&node->inputs(), compound->innerInputs()[0]}, {&compound->innerOutputs(), nodeOutput}};
    for (const Case& row : cases) {
        PortList& list = *row.list;
        const AddRefWrapper<Port> port = list.addPort("x", AddRefWrapper<PortDataType>());
        // New ports go to the end of the list.
        ASSERT_EQ(list.findPort(port), list.size() - 1);
        EXPECT_TRUE(port->setDataType(type));
        port->setName("y");
        port->setPortDefaultValue("v");
        EXPECT_STREQ(port->getName(), "y");
        EXPECT_STREQ(port->getPortDefaultValue(), "v");
        EXPECT_TRUE(list.movePort(list.size() - 1, 0));
        // Connected from the peer's side and disconnected from the port's, so both directions of
        // the call are used.
        EXPECT_TRUE(row.peer->addConnection(port));
        EXPECT_TRUE(port->removeConnection(row.peer));
        EXPECT_TRUE(list.remove(port));
    }
    EXPECT_TRUE(compound->nodes().remove(node));
}

// After assignment two nodes work on the same port lists, while the editors registered with each
// remain separate.
TEST(Node, AssignmentSharesTheSourcesListsAndKeepsItsOwnEditors)
{
    SampleNetwork net;
    net.a->setNodeTypeName("source");
    const AddRefWrapper<Node> copy = Node::createNew(nullptr, "copy");
    CountingEditor editor;
    copy->registerEditor(&editor);

    *copy = *net.a;

    EXPECT_STREQ(copy->getName(), "A");
    EXPECT_STREQ(copy->getNodeTypeName(), "source");
    // Comparing addresses shows that this is one shared list, not two lists with equal entries.
    EXPECT_EQ(&copy->outputs(), &net.a->outputs());
    // The shared list still answers to A, so changes made through the copy are put to A's hooks.
    EXPECT_EQ(copy->outputs().getParent(), asOwner(net.a.get()));
    EXPECT_EQ(copy->getParentCompound(), net.rootCompound);
    // The copy names the compound as its parent but was not entered in its list, and the source's
    // count was not taken over: our handle is the one reference.
    EXPECT_EQ(copy->getRefCount(), 1);

    net.port("A.out")->setName("renamed"); // still asks the source
    EXPECT_EQ(net.log.calls.back().owner, asOwner(net.a.get()));

    copy->notifyNodeChange(kNodeChanged, AddRefWrapper<Compound>(), copy);
    net.a->notifyNodeChange(kNodeChanged, AddRefWrapper<Compound>(), net.a);
    // One call out of two notifications: the copy kept its editor, and A did not receive it.
    EXPECT_EQ(editor.calls, 1);

    // Sharing a compound node's compound: the node given up goes, the shared one stays.
    const AddRefWrapper<Node> compoundCopy = Node::createNew(nullptr, "c");
    Compound::createNew(compoundCopy, nullptr);
    *compoundCopy = *net.sub;
    EXPECT_EQ(compoundCopy->getAsCompound(), net.subCompound);
}
