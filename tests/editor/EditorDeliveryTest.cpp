// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "editor/LoggingEditor.h"

#include <quorl/Compound.h>
#include <quorl/HostEditorNotifier.h>
#include <quorl/Node.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Quorl;
using namespace QuorlTest;

namespace {

// A node with the editors E0 to E3 registered in that order, and X, which is not.
struct FourEditors {
    // Every editor writes its name into this one vector through a reference it keeps, so the
    // vector is declared before the editors and outlives them. Members go in reverse order: at the
    // end the editors are destroyed first, then the node, then the log.
    std::vector<std::string> calls;
    AddRefWrapper<Node> node = Node::createNew(nullptr, "N");
    std::vector<std::unique_ptr<LoggingEditor>> editors;
    std::unique_ptr<LoggingEditor> extra = std::make_unique<LoggingEditor>("X", calls);

    FourEditors()
    {
        for (const char* name : {"E0", "E1", "E2", "E3"}) {
            editors.push_back(std::make_unique<LoggingEditor>(name, calls));
            // The node gets a plain pointer and ownership stays in the vector. Growing the vector
            // moves only the unique_ptrs, so the registered addresses stay valid.
            node->registerEditor(editors.back().get());
        }
    }

    // Gives null once a test has reset that entry; the index is not checked against the size.
    LoggingEditor* editor(int index) { return editors[static_cast<std::size_t>(index)].get(); }
    void unregister(int index) { node->unregisterEditor(editor(index)); }
    // Needs a node: after a test has dropped the handle, check it before calling this.
    void notify() { node->notifyNodeChange(kNodeChanged, AddRefWrapper<Compound>(), node); }

    // The names called since the last look, joined by blanks.
    std::string takeCalls()
    {
        std::string joined;
        for (const std::string& name : calls)
            joined += (joined.empty() ? "" : " ") + name;
        // Emptying the log lets a test look twice, once for the delivery that was disturbed and
        // once for the one after it.
        calls.clear();
        return joined;
    }
};

} // namespace

TEST(EditorDelivery, EditorsHearInOrderOfRegistration)
{
    FourEditors net;
    net.notify();
    EXPECT_EQ(net.takeCalls(), "E0 E1 E2 E3");

    net.unregister(1);
    // Registering again does not give E1 its old second place back; it joins at the end.
    net.node->registerEditor(net.editor(1));
    net.notify();
    EXPECT_EQ(net.takeCalls(), "E0 E2 E3 E1");
}

TEST(EditorDelivery, ChangesFromInsideACallbackSkipNoEditor)
{
    struct Case {
        const char* what; // what E1 does on its first callback
        // Runs after E1 has logged its name, so E1 appears in `during` even when it unregisters or
        // destroys itself. By then E0 has been called, and E2 and E3 are still to come.
        std::function<void(FourEditors&)> action;
        const char* during; // the editors called, in order
        const char* after;  // the editors called by the next delivery
    };
    // Removing an editor that has had its turn must not shift E2 out of the running delivery,
    // while removing E2 before its turn takes effect at once, giving "E0 E1 E3". An editor
    // registered meanwhile, such as X, is still called in the same delivery.
    const Case cases[] = {
        {"unregisters itself", [](FourEditors& n) { n.unregister(1); }, "E0 E1 E2 E3", "E0 E2 E3"},
        {"unregisters an earlier editor", [](FourEditors& n) { n.unregister(0); }, "E0 E1 E2 E3", "E1 E2 E3"},
        {"unregisters a later editor", [](FourEditors& n) { n.unregister(2); }, "E0 E1 E3", "E0 E1 E3"},
        {"unregisters itself and the one before",
         [](FourEditors& n) {
             // Two entries at or before the current position disappear together, and E2 must still
             // be the next one called.
             n.unregister(1);
             n.unregister(0);
         },
         "E0 E1 E2 E3", "E2 E3"},
        {"destroys itself", [](FourEditors& n) { n.editors[1].reset(); }, "E0 E1 E2 E3", "E0 E2 E3"},
        {"destroys an earlier editor", [](FourEditors& n) { n.editors[0].reset(); }, "E0 E1 E2 E3", "E1 E2 E3"},
        {"destroys a later editor", [](FourEditors& n) { n.editors[2].reset(); }, "E0 E1 E3", "E0 E1 E3"},
        {"registers another editor", [](FourEditors& n) { n.node->registerEditor(n.extra.get()); }, "E0 E1 E2 E3 X",
         "E0 E1 E2 E3 X"},
        {"unregisters an earlier editor and registers it again",
         [](FourEditors& n) {
             // E0 has already been called, but its new registration lies ahead of the running
             // delivery, so it is called a second time, after E3.
             n.unregister(0);
             n.node->registerEditor(n.editor(0));
         },
         "E0 E1 E2 E3 E0", "E1 E2 E3 E0"},
        {"unregisters itself and starts a nested delivery",
         [](FourEditors& n) {
             // The nested delivery no longer finds E1 and calls E0 E2 E3; then the outer one
             // carries on with E2 E3. That makes seven names with E1's own call.
             n.unregister(1);
             n.notify();
         },
         "E0 E1 E0 E2 E3 E2 E3", "E0 E2 E3"},
        {"starts a nested delivery in which E2 unregisters E0 and E1",
         [](FourEditors& n) {
             // Set only now, so that E2 acts within the nested delivery. That one calls E0 E1 E2
             // E3, E2 removing two editors that have had their turn in both deliveries. The outer
             // one then goes on with E2 E3. E1's second call starts nothing, as its action was
             // cleared before it ran.
             n.editor(2)->onFirstCall = [&n] {
                 n.unregister(0);
                 n.unregister(1);
             };
             n.notify();
         },
         "E0 E1 E0 E1 E2 E3 E2 E3", "E2 E3"},
        {"drops the last handle to the notifier", [](FourEditors& n) { n.node = AddRefWrapper<Node>(); }, "E0 E1", ""},
    };
    // Each row gets a fresh set of editors, since the actions change or destroy the registrations.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        FourEditors net;
        net.editor(1)->onFirstCall = [&net, &row] { row.action(net); };

        // Through a plain pointer: the callback may destroy the node it was called on.
        Node* notifier = net.node.get();
        // The node argument is an empty handle, so it adds no reference to the node and the last
        // row really drops the last one.
        notifier->notifyNodeChange(kNodeChanged, AddRefWrapper<Compound>(), AddRefWrapper<Node>());
        EXPECT_EQ(net.takeCalls(), row.during);

        // In the last row the node is gone and nobody is notified; the check below then confirms
        // that the log stayed empty.
        if (net.node)
            net.notify();
        EXPECT_EQ(net.takeCalls(), row.after);
    }
}

TEST(EditorDelivery, ConnectionNotificationsPutThePortsInOrder)
{
    const AddRefWrapper<Node> node = Node::createNew(nullptr, "N");
    const AddRefWrapper<PortDataType> none;
    const AddRefWrapper<Port> in = node->inputs().addPort("in", none);
    const AddRefWrapper<Port> in2 = node->inputs().addPort("in2", none);
    const AddRefWrapper<Port> out = node->outputs().addPort("out", none);
    const AddRefWrapper<Port> out2 = node->outputs().addPort("out2", none);
    const AddRefWrapper<Compound> compound = Compound::createNew(node, nullptr);
    // The inner ports have to exist before their lists are indexed below.
    compound->createCompoundPort(kPortInput, "cin", none);
    compound->createCompoundPort(kPortOutput, "cout", none);
    const AddRefWrapper<Port> innerIn = compound->innerInputs()[0];   // reports kPortOutput
    const AddRefWrapper<Port> innerOut = compound->innerOutputs()[0]; // reports kPortInput
    const AddRefWrapper<Port> null;

    struct Case {
        bool compoundConnection; // else a plain connection
        AddRefWrapper<Port> a, b;
        AddRefWrapper<Port> first, second; // as the editor receives them
    };
    // In a plain connection a first port that is no output swaps the pair: in, in2 arrive as in2,
    // in, although neither is an output. An empty first port leaves the order alone. In a compound
    // connection the pair is swapped when the second port is an inner one, even if the first is
    // inner too: innerIn, innerOut arrive as innerOut, innerIn.
    const Case cases[] = {
        // The output end first; only the first port is looked at.
        {false, in, out, out, in},
        {false, out, in, out, in},
        {false, in, in2, in2, in},
        {false, out, out2, out, out2},
        {false, innerOut, out, out, innerOut},
        {false, innerIn, in, innerIn, in},
        {false, in, null, null, in},
        {false, null, in, null, in},
        // The inner end first; only the second port is looked at.
        {true, out, innerIn, innerIn, out},
        {true, innerOut, in, innerOut, in},
        {true, innerIn, innerOut, innerOut, innerIn},
        {true, in, out, in, out},
        {true, null, innerIn, innerIn, null},
        {true, innerIn, null, innerIn, null},
    };
    std::vector<std::string> calls;
    LoggingEditor editor("E", calls);
    node->registerEditor(&editor);
    const auto hostValue = static_cast<ECnxChangeType>(42);
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.a ? row.a->getName() : "null") + ", " + (row.b ? row.b->getName() : "null"));
        // One editor serves all rows, so without this the count of one would fail from the second
        // row on.
        editor.received.clear();
        if (row.compoundConnection)
            node->notifyCompoundConnectionChange(hostValue, row.a, row.b);
        else
            node->notifyConnectionChange(hostValue, row.a, row.b);
        // Stops the test here if nothing arrived, because the next lines index the first entry.
        ASSERT_EQ(editor.received.size(), 1u);
        EXPECT_EQ(editor.received[0].type, 42);
        EXPECT_EQ(editor.received[0].first, row.first.get());
        EXPECT_EQ(editor.received[0].second, row.second.get());
    }
}

TEST(EditorDelivery, OtherNotificationsPassTheirArgumentsThrough)
{
    std::vector<std::string> calls;
    LoggingEditor editor("E", calls);
    const AddRefWrapper<Node> node = Node::createNew(nullptr, "N");
    const AddRefWrapper<Compound> compound = Compound::createNew(node, nullptr);
    const AddRefWrapper<Port> input = node->inputs().addPort("in", AddRefWrapper<PortDataType>());
    // Registered after the set-up, so that the two notifications below are the only ones that can
    // be counted.
    node->registerEditor(&editor);

    node->notifyCompoundPortChange(static_cast<ECompoundPortChangeType>(9), input);
    node->notifyNodeChange(kNodeRenamed, compound, node);

    ASSERT_EQ(editor.received.size(), 2u);
    EXPECT_EQ(editor.received[0].type, 9);
    EXPECT_EQ(editor.received[0].first, input.get());
    EXPECT_EQ(editor.received[1].type, kNodeRenamed);
    EXPECT_EQ(editor.received[1].compound, compound.get());
    EXPECT_EQ(editor.received[1].node, node.get());
}

TEST(EditorDelivery, PortsStayAliveUntilTheLastEditorReturns)
{
    std::vector<std::string> calls;
    LoggingEditor dropper("E0", calls);
    LoggingEditor reader("E1", calls);
    const AddRefWrapper<Node> node = Node::createNew(nullptr, "N");
    // Not const, unlike the other handles, because the callback empties it.
    AddRefWrapper<Port> out = node->outputs().addPort("out", AddRefWrapper<PortDataType>());
    const AddRefWrapper<Port> in = node->inputs().addPort("in", AddRefWrapper<PortDataType>());
    node->registerEditor(&dropper);
    node->registerEditor(&reader);
    // The first editor takes the port out of its list and drops the caller's handle.
    dropper.onFirstCall = [&] {
        // After these two statements neither the list nor the test holds the port, so only the
        // running delivery can keep it alive for the second editor.
        node->outputs().remove(out);
        out = AddRefWrapper<Port>();
    };

    // The handle passed here is the very one the callback empties.
    node->notifyConnectionChange(kConnectionRemoved, out, in);

    ASSERT_EQ(reader.received.size(), 1u);
    // The name was read from the port during the second callback, so it shows that the port was
    // still alive then. The stored pointer is not used, as the port may be gone by now.
    EXPECT_EQ(reader.received[0].firstName, "out");
    EXPECT_EQ(reader.received[0].second, in.get());
}
