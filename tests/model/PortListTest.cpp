// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "model/RecordingOwners.h"

#include <quorl/Port.h>
#include <quorl/PortList.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quorl;
using namespace QuorlTest;

namespace {

// A recording node with the inputs P, Q and R.
struct ThreeInputs {
    // The member order matters: each initialiser below reads a member above it. Destruction runs
    // the other way, so the log outlives the node that writes to it.
    HookLog log;
    AddRefWrapper<RecordingNode> node = makeNode(log, "N", {"P", "Q", "R"});
    PortList& list = node->inputs();
    // These handles add a reference each, so P, Q and R start with a count of 2: one for the list
    // and one for the handle.
    AddRefWrapper<Port> p = list[0];
    AddRefWrapper<Port> q = list[1];
    AddRefWrapper<Port> r = list[2];
    // Drops the calls logged while the three ports were added, so a test sees just its own.
    ThreeInputs() { log.clear(); }
};

} // namespace

// A list created on its own has no owner to ask, and lookups in it report a missing port by null
// or -1.
TEST(PortList, NewListIsAnEmptyConnectionList)
{
    const AddRefWrapper<PortList> list = PortList::createNew();
    EXPECT_EQ(list->size(), 0);
    EXPECT_TRUE((*list)[0].isNull());
    EXPECT_EQ(list->findPort(Port::createNew("x", kPortInput)), -1);
    EXPECT_EQ(list->getParent(), nullptr);
    // With no owner to set a direction, addPort makes an input.
    EXPECT_EQ(list->addPort("x", AddRefWrapper<PortDataType>())->getPortIOType(), kPortInput);
    EXPECT_FALSE(list->add(AddRefWrapper<Port>()));
}

// The parent is set before the question, and each entry counts as a reference of its own, even
// when the same port is entered twice.
TEST(PortList, OwningListMakesItsOwnerTheParentBeforeAskingAndHoldsAReferencePerEntry)
{
    ThreeInputs net;
    const AddRefWrapper<Port> port = Port::createNew("x", kPortInput);

    EXPECT_TRUE(net.list.add(port));
    EXPECT_TRUE(net.list.add(port));

    ASSERT_EQ(net.log.hooks(), (std::vector<Hook>{Hook::PortAdded, Hook::PortAdded}));
    // Recorded during the call, so it proves that the owner was already the parent when asked.
    EXPECT_EQ(net.log.calls[0].portParent, asOwner(net.node.get()));
    EXPECT_EQ(net.log.calls[0].list, &net.list);
    EXPECT_EQ(net.log.calls[0].port, port.get());
    // Our handle plus two entries make 3, and the list grows from three entries to five.
    EXPECT_EQ(port->getRefCount(), 3);
    EXPECT_EQ(net.list.size(), 5);
    net.log.clear();

    // One call removes each entry of the port but asks the owner once per entry, hence the two
    // PortRemoved calls below and the count falling from 3 to 1.
    EXPECT_TRUE(net.list.remove(port));

    EXPECT_EQ(net.log.hooks(), (std::vector<Hook>{Hook::PortRemoved, Hook::PortRemoved}));
    EXPECT_EQ(port->getRefCount(), 1);
    EXPECT_EQ(entriesOf(net.list), (std::vector<Port*>{net.p.get(), net.q.get(), net.r.get()}));
    EXPECT_EQ(port->getParent(), asOwner(net.node.get())); // not reset by the removal
}

TEST(PortList, RefusedAddLeavesTheListButThePortKeepsItsNewParent)
{
    ThreeInputs net;
    net.node->answers.refused.insert(Hook::PortAdded);
    const AddRefWrapper<Port> port = Port::createNew("x", kPortInput);

    EXPECT_FALSE(net.list.add(port));
    // addPort returns the port even when the owner refuses it, so a handle that is not null does
    // not mean that the port was added; the list size tells.
    const AddRefWrapper<Port> made = net.node->outputs().addPort("y", AddRefWrapper<PortDataType>());

    EXPECT_EQ(net.list.size(), 3);
    EXPECT_EQ(net.node->outputs().size(), 0);
    EXPECT_EQ(port->getParent(), asOwner(net.node.get()));
    // The refused entry left no reference behind, just our handle.
    EXPECT_EQ(port->getRefCount(), 1);
    ASSERT_FALSE(made.isNull());
    EXPECT_EQ(made->getPortIOType(), kPortOutput);
    EXPECT_EQ(made->getParentNode(), net.node.get());
    EXPECT_EQ(made->getRefCount(), 1);
}

// A port's connection list stores peers without keeping them alive and leaves their parent alone.
TEST(PortList, ConnectionListHoldsNoReferencesAndAsksNobody)
{
    ThreeInputs net;
    const AddRefWrapper<Port> out = Port::createNew("out", kPortOutput);
    PortList& connections = out->connectedTo();

    EXPECT_TRUE(connections.add(net.p));
    EXPECT_TRUE(connections.add(net.p));
    EXPECT_EQ(net.p->getRefCount(), 2); // the owning list and the fixture's handle
    EXPECT_EQ(net.p->getParent(), asOwner(net.node.get()));

    // Both entries go at once. Since the list holds no references, entries left behind would point
    // at a freed port.
    connections.onPortDeleted(net.p.get());
    EXPECT_EQ(connections.size(), 0);
    EXPECT_EQ(net.p->getRefCount(), 2);
    EXPECT_TRUE(net.log.calls.empty());
}

TEST(PortList, RefusalPartWayThroughARemovalKeepsWhatWasErased)
{
    ThreeInputs net;
    net.list.add(net.p); // P now stands at 0 and 3
    net.log.clear();
    // A call is logged before it is answered, so the count is already 1 at the first question and
    // 2 at the second, which is the one refused.
    net.node->answers.refuseWhen = [&](const HookCall&) { return net.log.count(Hook::PortRemoved) == 2; };

    EXPECT_FALSE(net.list.remove(net.p));

    // From P, Q, R, P the entry at 0 was erased and not put back; the one at the end survives with
    // its reference.
    EXPECT_EQ(entriesOf(net.list), (std::vector<Port*>{net.q.get(), net.r.get(), net.p.get()}));
    EXPECT_EQ(net.p->getRefCount(), 2);
}

TEST(PortList, RemovingAPortThatIsNotThereAsksNobodyAndPrintsItsPath)
{
    ThreeInputs net;
    const AddRefWrapper<RecordingNode> other = makeNode(net.log, "M", {"x"});
    const AddRefWrapper<Port> stranger = other->inputs()[0];
    net.log.clear();

    // Starts as true so that the false checked below must come from the call.
    bool removed = true;
    EXPECT_EQ(captureStdout([&] { removed = net.list.remove(stranger); }),
              "Quorl::did not find a connection to remove to M.x\n");
    EXPECT_FALSE(removed);
    EXPECT_TRUE(net.log.calls.empty());
    EXPECT_FALSE(net.list.remove(AddRefWrapper<Port>()));
}

TEST(PortList, MovePortTakesTheFinalPositionAndAsksBeforeAndTellsAfter)
{
    struct Case {
        // Both positions refer to the list as it stands before and after the move: 0 to 2 takes P
        // out, leaving Q, R, and puts it behind them, giving QRP.
        int from;
        int to;
        bool moved;
        const char* order; // names of the entries afterwards
        bool asked;
    };
    // Equal positions succeed without a range check, so 3 to 3 is true although three entries end
    // at index 2. Different positions must both lie in the list.
    const Case cases[] = {
        {2, 0, true, "RPQ", true},   {0, 2, true, "QRP", true},    {1, 2, true, "PRQ", true},
        {1, 1, true, "PQR", false},  {3, 3, true, "PQR", false},   {3, 0, false, "PQR", false},
        {0, 3, false, "PQR", false}, {-1, 0, false, "PQR", false}, {0, 4, false, "PQR", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::to_string(row.from) + " -> " + std::to_string(row.to));
        // A fresh list per row, since a successful move would change the starting order of the
        // next.
        ThreeInputs net;

        EXPECT_EQ(net.list.movePort(row.from, row.to), row.moved);

        std::string order;
        for (int index = 0; index < net.list.size(); ++index)
            order += net.list[index]->getName();
        EXPECT_EQ(order, row.order);
        // Rows that move nothing, whether accepted or out of range, bring no question to the
        // owner.
        if (!row.asked) {
            EXPECT_TRUE(net.log.calls.empty());
            continue;
        }
        // PortMove comes first and can be refused; PortMoved reports the finished move with the
        // same positions.
        ASSERT_EQ(net.log.hooks(), (std::vector<Hook>{Hook::PortMove, Hook::PortMoved}));
        for (const HookCall& call : net.log.calls) {
            EXPECT_EQ(call.list, &net.list);
            EXPECT_EQ(call.from, row.from);
            EXPECT_EQ(call.to, row.to);
        }
    }
}

TEST(PortList, RefusedMoveKeepsTheOrderAndTellsNothing)
{
    ThreeInputs net;
    net.node->answers.refused.insert(Hook::PortMove);
    EXPECT_FALSE(net.list.movePort(2, 0));
    EXPECT_EQ(entriesOf(net.list), (std::vector<Port*>{net.p.get(), net.q.get(), net.r.get()}));
    EXPECT_EQ(net.log.hooks(), std::vector<Hook>{Hook::PortMove});
}

TEST(PortList, MoveFailsWhenTheOwnerShortensTheListWhileAsked)
{
    ThreeInputs net;
    // The callback serves to change the list in the middle of the move; it returns false, so it
    // refuses nothing.
    net.node->answers.refuseWhen = [&](const HookCall& call) {
        // Removing R asks this same callback about PortRemoved. Without the test on the hook it
        // would start the removal again from inside itself.
        if (call.hook == Hook::PortMove)
            net.list.remove(net.r);
        return false;
    };
    // Index 2 was valid when the move began but not after the question, so the list must check it
    // again before touching the entries.
    EXPECT_FALSE(net.list.movePort(2, 0));
    EXPECT_EQ(entriesOf(net.list), (std::vector<Port*>{net.p.get(), net.q.get()}));
    EXPECT_EQ(net.log.count(Hook::PortMoved), 0);
}

TEST(PortList, LookupsByPositionAndName)
{
    ThreeInputs net;
    // The second Q is appended at index 3. The lookup by name returns the earlier one, while
    // findPort tells the two apart by identity.
    const AddRefWrapper<Port> secondQ = net.list.addPort("Q", AddRefWrapper<PortDataType>());
    EXPECT_EQ(net.list["Q"], net.q);
    EXPECT_EQ(net.list.findPort(secondQ), 3);
    EXPECT_EQ(net.list.findPort(AddRefWrapper<Port>()), -1);
    EXPECT_TRUE(net.list["q"].isNull());
    EXPECT_TRUE(net.list[static_cast<const char*>(nullptr)].isNull());
    EXPECT_TRUE(net.list[-1].isNull());
    // With four entries, 4 is the first index past the end.
    EXPECT_TRUE(net.list[4].isNull());
}

TEST(PortList, CopiesAndAssignmentsOfAnOwningListHoldTheirOwnReferences)
{
    ThreeInputs net;
    {
        const AddRefWrapper<PortList> copy(new PortList(net.list));
        EXPECT_EQ(copy->getRefCount(), 1);
        EXPECT_EQ(copy->getParent(), asOwner(net.node.get()));
        EXPECT_EQ(entriesOf(*copy), entriesOf(net.list));
        // The list, the fixture's handle and the copy each hold P.
        EXPECT_EQ(net.p->getRefCount(), 3);

        const AddRefWrapper<Port> own = copy->addPort("own", AddRefWrapper<PortDataType>());
        // A second handle raises the copy's own count to 2, which shows below that assignment
        // leaves the target's count alone.
        const AddRefWrapper<PortList> extra = copy;
        *copy = net.node->outputs(); // empty, with the same owner
        EXPECT_EQ(copy->getRefCount(), 2);
        EXPECT_EQ(copy->size(), 0);
        // Assigning over the copy released its entry, so just our handle is left.
        EXPECT_EQ(own->getRefCount(), 1);
        EXPECT_EQ(net.p->getRefCount(), 2);

        *copy = net.list;
        // Assigning a list to itself must not lose or double its references: P is still held three
        // times.
        const PortList& same = *copy;
        *copy = same;
        EXPECT_EQ(net.p->getRefCount(), 3);
    }
    // The copy was freed at the end of the block and gave its reference on P back.
    EXPECT_EQ(net.p->getRefCount(), 2);
}
