// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Node.h>
#include <quorl/NodeDefinition.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>
#include <quorl/Runtime.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Quorl;

namespace {

// "name:type=default" for each port of the list.
std::string describe(PortList& ports)
{
    // Spaces go between entries only, a port without data type shows "-", and a missing default
    // value shows as nothing after "=". The inputs of clampKind() give "value:float=0.5
    // min:float=0 note:-=text".
    std::string text;
    for (int i = 0; i < ports.size(); ++i) {
        const AddRefWrapper<Port> port = ports[i];
        const AddRefWrapper<PortDataType> type = port->getDataType();
        text += std::string(text.empty() ? "" : " ") + port->getName() + ":" + (type ? type->getName() : "-") + "=" +
                port->getPortDefaultValue();
    }
    return text;
}

// A "clamp" kind: inputs and outputs interleaved, one port without data type.
AddRefWrapper<NodeDefinition> clampKind()
{
    const AddRefWrapper<NodeDefinition> kind = NodeDefinition::createNew("clamp");
    // The output sits between two inputs so that the tests can tell template order from order
    // within one direction.
    const PortTemplate ports[] = {
        {kPortInput, "value", "float", "0.5"},
        {kPortOutput, "result", "float", nullptr},
        {kPortInput, "min", "float", "0"},
        {kPortInput, "note", nullptr, "text"},
    };
    for (const PortTemplate& port : ports)
        EXPECT_TRUE(kind->addPortTemplate(port));
    return kind;
}

// The fixture gives the runtime "float" and no other type, which is what makes "vector" unknown in
// the test below.
class NodeDefinitionPorts : public ::testing::Test {
protected:
    Runtime runtime;
    void SetUp() override { runtime.createPortDataType("float"); }
};

// Refuses every port named "min".
class Picky : public Node {
public:
    using Node::Node;
    bool onPortListPortAdded(const PortList&, const AddRefWrapper<Port>& port) override
    {
        // Returning false refuses the port. In clampKind() that is the third template, so two
        // ports have been taken by then.
        return std::strcmp(port->getName(), "min") != 0;
    }
};

// Notes each port as it is asked to take it, and refuses every default value
// set on a port it already holds.
class Inspecting : public Node {
public:
    using Node::Node;
    std::string seen;
    bool onPortListPortAdded(const PortList&, const AddRefWrapper<Port>& port) override
    {
        // The text is built during the call, so it shows what the port already carries when its
        // owner is asked, not what is set on it later.
        const AddRefWrapper<PortDataType> type = port->getDataType();
        seen += std::string(seen.empty() ? "" : " ") + port->getName() + ":" + (type ? type->getName() : "-") + "=" +
                port->getPortDefaultValue();
        return true;
    }
    bool onPortSetDefaultValue(const AddRefWrapper<Port>&, const char*) override { return false; }
};

} // namespace

TEST(NodeDefinition, PortTemplatesAreCopiesKeptInOrder)
{
    const AddRefWrapper<NodeDefinition> kind = NodeDefinition::createNew("kind");
    char name[] = "first";
    EXPECT_TRUE(kind->addPortTemplate({kPortInput, name, "float", "1"}));
    // Changing the caller's buffer after the call would show up as "Xirst" below if the template
    // kept the pointer instead of a copy.
    name[0] = 'X';
    EXPECT_TRUE(kind->addPortTemplate({static_cast<PortIOType>(7), "second", nullptr, nullptr}));
    // A null name is refused and adds nothing, so the count stays at two. A null data type or
    // default value is accepted and reads back as an empty text.
    EXPECT_FALSE(kind->addPortTemplate({kPortInput, nullptr, "float", ""}));
    ASSERT_EQ(kind->getNumberOfPortTemplates(), 2);

    struct Case {
        int index;
        PortIOType direction;
        const char* name;
        const char* dataType;
        const char* defaultValue;
    };
    const Case cases[] = {
        {0, kPortInput, "first", "float", "1"},
        {1, kPortOutput, "second", "", ""}, // any direction but input is an output
        {2, kPortInput, "", "", ""},        // out of range
        {-1, kPortInput, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // An index out of range gives an input template with empty texts, not null ones:
        // EXPECT_STREQ treats null and "" as different.
        const PortTemplate port = kind->getPortTemplate(c.index);
        EXPECT_EQ(port.direction, c.direction);
        EXPECT_STREQ(port.name, c.name);
        EXPECT_STREQ(port.dataType, c.dataType);
        EXPECT_STREQ(port.defaultValue, c.defaultValue);
    }
}

TEST(NodeDefinition, TemplateTextsStayValidWhileMoreTemplatesAreAdded)
{
    const AddRefWrapper<NodeDefinition> kind = NodeDefinition::createNew("kind");
    kind->addPortTemplate({kPortInput, "a", "float", "1"});
    // `first` holds pointers to texts, not copies of them. The kind's list grows by 100 templates
    // next, and the pointers must still be valid afterwards.
    const PortTemplate first = kind->getPortTemplate(0);
    for (int i = 0; i < 100; ++i)
        kind->addPortTemplate({kPortOutput, "more", "float", ""});
    EXPECT_STREQ(first.name, "a");
    EXPECT_STREQ(first.dataType, "float");
    EXPECT_STREQ(first.defaultValue, "1");
}

TEST_F(NodeDefinitionPorts, CreateNodeMakesTheKindWithItsPortsInOrder)
{
    struct Case {
        const char* name;
        const char* expectedName;
    };
    // Without a name the node takes the name of its kind.
    for (const Case& c : {Case{"c1", "c1"}, Case{nullptr, "clamp"}}) {
        SCOPED_TRACE(c.expectedName);
        AddRefWrapper<Node> node;
        ASSERT_FALSE(!clampKind()->createNode(runtime, nullptr, c.name, node));
        ASSERT_FALSE(node.isNull());
        EXPECT_STREQ(node->getName(), c.expectedName);
        EXPECT_STREQ(node->getNodeTypeName(), "clamp");
        EXPECT_EQ(describe(node->inputs()), "value:float=0.5 min:float=0 note:-=text");
        EXPECT_EQ(describe(node->outputs()), "result:float=");
        // The port holds the runtime's own type object, not another of the same name.
        EXPECT_EQ(node->inputs()[0]->getDataType(), runtime.getPortDataType("float"));
    }
}

TEST_F(NodeDefinitionPorts, AnUnknownDataTypeIsNamedAndNothingIsMade)
{
    const AddRefWrapper<NodeDefinition> kind = clampKind();
    // The bad template is last, after four good ones, so leaving the node empty requires the data
    // types to be checked before ports are added for good.
    kind->addPortTemplate({kPortOutput, "clamped", "vector", ""});
    const char* const expected = "Unknown port data type \"vector\" for port \"clamped\" of node kind \"clamp\"";

    AddRefWrapper<Node> node;
    const StatusStr created = kind->createNode(runtime, nullptr, "c", node);
    EXPECT_TRUE(!created);
    EXPECT_STREQ(created.getErrorString(), expected);
    EXPECT_TRUE(node.isNull());

    const AddRefWrapper<Node> existing = Node::createNew(nullptr, "existing");
    EXPECT_STREQ(kind->addPortsTo(*existing, runtime).getErrorString(), expected);
    EXPECT_EQ(existing->inputs().size() + existing->outputs().size(), 0);
}

TEST_F(NodeDefinitionPorts, ARefusedPortIsNamedAndThePortsBeforeItStay)
{
    const AddRefWrapper<Node> node(new Picky(nullptr));
    node->setName("P");
    // Ports are added in template order: value and result are taken, min is refused, and note is
    // not added. The ports already taken are not rolled back.
    const StatusStr status = clampKind()->addPortsTo(*node, runtime);
    EXPECT_TRUE(!status);
    EXPECT_STREQ(status.getErrorString(), "Node \"P\" refused port \"min\"");
    EXPECT_EQ(describe(node->inputs()), "value:float=0.5");
    EXPECT_EQ(describe(node->outputs()), "result:float=");
}

TEST_F(NodeDefinitionPorts, TheOwnerDecidesOnEachPortWithItsDataTypeAndDefaultValue)
{
    const AddRefWrapper<Inspecting> node(new Inspecting(nullptr));
    // This owner refuses default values on ports it holds, so success and the "0.5" below require
    // the value to be set before the port is offered.
    EXPECT_FALSE(!clampKind()->addPortsTo(*node, runtime));
    EXPECT_EQ(node->seen, "value:float=0.5 result:float= min:float=0 note:-=text");
    EXPECT_EQ(describe(node->inputs()), "value:float=0.5 min:float=0 note:-=text");
}
