// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Owner hooks that edit the network while they are asked: whatever they do
// through the public calls, the change asked about is made only where it still
// fits, and the network stays sound.

#include "RecordingOwners.h"

#include <quorl/NetworkCheck.h>

#include <functional>
#include <string>

using namespace Quorl;
using namespace QuorlTest;

namespace {

// The sample network, and a port and a node that stand nowhere yet.
struct Editing : SampleNetwork {
    // The base is built before these members, so port() can already look up paths in the finished
    // network here.
    AddRefWrapper<Port> spare = Port::createNew("spare", kPortInput);
    AddRefWrapper<Node> spareNode = Node::createNew(nullptr, "N");
    // These handles keep A.out and B.in alive when an edit takes the port or its node out, so a
    // row can still read their connection lists afterwards.
    AddRefWrapper<Port> out = port("A.out");
    AddRefWrapper<Port> in = port("B.in");
};

// One owner runs an edit, once, when it is asked the hook `when`, and then
// answers `answer`.
struct EditingCase {
    const char* name;
    // Must be a hook that the operation really asks of the chosen owner; otherwise the edit never
    // runs and the row fails on `edited`.
    Hook when;
    // The owner that edits, and what it does, given the network.
    std::function<Answers&(Editing&)> owner;
    // Runs inside the hook call, before the operation has changed anything itself. Hooks asked by
    // the edit are not refused, because the edit is done only once.
    std::function<void(Editing&)> edit;
    // True in each row below, so a false result comes from the library finding that the change no
    // longer fits, not from the owner refusing it.
    bool answer;
    // The operation asked about; its result.
    std::function<bool(Editing&)> operation;
    // True only for the connection that its owner makes first: listing a peer twice is allowed, so
    // the outer connection still fits.
    bool expected;
    // What else must hold afterwards.
    std::function<void(Editing&)> check;
};

// The selectors return references into the given network, since the test installs its hook on that
// very object and not on a copy.
Answers& ofA(Editing& net)
{
    return net.a->answers;
}
Answers& ofB(Editing& net)
{
    return net.b->answers;
}
Answers& ofRoot(Editing& net)
{
    return net.rootCompound->answers;
}
// Sub has two owners that are asked separately: this is its compound, while ofSubNode is the node
// that carries the outer ports.
Answers& ofSub(Editing& net)
{
    return net.subCompound->answers;
}
Answers& ofSubNode(Editing& net)
{
    return net.sub->answers;
}

// The call starts at B.in, yet the connection rows listen at A, so they rely on the peer's owner
// being asked too.
bool connects(Editing& net)
{
    return net.in->addConnection(net.out);
}

bool disconnects(Editing& net)
{
    return net.in->removeConnection(net.out);
}

// Looks at both ends, so an entry left on one side only is caught as well.
void noConnection(Editing& net)
{
    EXPECT_EQ(net.out->connectedTo().size(), 0);
    EXPECT_EQ(net.in->connectedTo().size(), 0);
}

// A null type for the compound ports. It stands at namespace scope so that the captureless lambdas
// in the table can use it.
const AddRefWrapper<PortDataType> kNoType;

// In each row the edit takes away or alters something the pending operation counted on before
// asking. Moving port 1 to 0 in B shows it: the edit brings "in2" to the front, so position 1 now
// holds another port, and carrying on with the old numbers would undo the edit. The outer move
// must return false and leave "in2" first.
const EditingCase kCases[] = {
    {"a connection whose owner removes its own node", Hook::AddConnection, ofA,
     [](Editing& net) { net.rootCompound->nodes().remove(net.a); }, true, connects, false, noConnection},
    {"a connection whose owner removes the peer's node", Hook::AddConnection, ofA,
     [](Editing& net) { net.rootCompound->nodes().remove(net.b); }, true, connects, false, noConnection},
    {"a connection whose owner removes its own port", Hook::AddConnection, ofA,
     [](Editing& net) { net.a->outputs().remove(net.out); }, true, connects, false, noConnection},
    {"a connection whose owner makes it first", Hook::AddConnection, ofA, [](Editing& net) { connects(net); }, true,
     connects, true, [](Editing& net) { EXPECT_EQ(net.in->connectedTo().size(), 2); }},
    {"a disconnection whose owner disconnects first", Hook::RemoveConnection, ofA,
     [](Editing& net) { disconnects(net); }, true, disconnects, false, noConnection},
    {"a disconnection whose owner removes the peer's node", Hook::RemoveConnection, ofA,
     [](Editing& net) { net.rootCompound->nodes().remove(net.b); }, true, disconnects, false, noConnection},
    {"a port whose owner lists it in its other list first", Hook::PortAdded, ofB,
     [](Editing& net) { net.b->outputs().add(net.spare); }, true,
     [](Editing& net) { return net.b->inputs().add(net.spare); }, false,
     [](Editing& net) {
         // B keeps the two inputs it had. The port went to the outputs during the hook, and a port
         // must not stand in two lists.
         EXPECT_EQ(net.b->inputs().size(), 2);
         EXPECT_EQ(net.b->outputs().findPort(net.spare), 0);
     }},
    {"a port whose owner gives it to another node", Hook::PortAdded, ofB,
     [](Editing& net) { net.a->outputs().add(net.spare); }, true,
     [](Editing& net) { return net.b->inputs().add(net.spare); }, false,
     [](Editing& net) {
         EXPECT_EQ(net.b->inputs().size(), 2);
         // A already had two outputs, so the spare port lands at index 2 and stays there, since
         // the edit's own addition holds.
         EXPECT_EQ(net.a->outputs().findPort(net.spare), 2);
     }},
    {"a node whose compound adds it elsewhere first", Hook::NodeAdd, ofSub,
     [](Editing& net) { net.rootCompound->nodes().add(net.spareNode); }, true,
     [](Editing& net) { return net.subCompound->nodes().add(net.spareNode); }, false,
     [](Editing& net) {
         EXPECT_EQ(net.subCompound->nodes().size(), 1);
         // The edit's addition to the root stands; only the later one to Sub is dropped, which
         // leaves Sub with its single node.
         EXPECT_EQ(net.rootCompound->nodes()["N"], net.spareNode);
     }},
    {"a node whose compound adds it there first", Hook::NodeAdd, ofSub,
     [](Editing& net) { net.subCompound->nodes().add(net.spareNode); }, true,
     [](Editing& net) { return net.subCompound->nodes().add(net.spareNode); }, false,
     [](Editing& net) { EXPECT_EQ(net.subCompound->nodes().size(), 2); }},
    {"a node whose compound removes it first", Hook::NodeRemove, ofRoot,
     [](Editing& net) { net.rootCompound->nodes().remove(net.a); }, true,
     [](Editing& net) { return net.rootCompound->nodes().remove(net.a); }, false,
     [](Editing& net) { EXPECT_EQ(net.rootCompound->nodes().size(), 2); }},
    {"a move whose owner moves another port to its place", Hook::PortMove, ofB,
     [](Editing& net) { net.b->inputs().movePort(1, 0); }, true,
     [](Editing& net) { return net.b->inputs().movePort(1, 0); }, false,
     [](Editing& net) { EXPECT_STREQ(net.b->inputs()[0]->getName(), "in2"); }},
    {"a data type whose owner removes its port", Hook::SetDataType, ofB,
     [](Editing& net) { net.b->inputs().remove(net.in); }, true,
     [](Editing& net) {
         const AddRefWrapper<Port> port = net.in;
         // By the time the owner has answered, the port is no longer in B's inputs, so the type is
         // not set and the port is left without one.
         const bool set = port->setDataType(PortDataType::createNew("float"));
         EXPECT_FALSE(port->getDataType());
         return set;
     },
     false, nullptr},
    {"a name whose owner gives the port another name", Hook::SetName, ofB, [](Editing& net) { net.in->setName("z_1"); },
     true,
     [](Editing& net) {
         const AddRefWrapper<Port> port = net.in;
         port->setName("z");
         // The result is read from the name itself, as a std::string so that characters and not
         // pointers are compared. False means that the outer "z" did not replace what the owner
         // chose.
         return std::string(port->getName()) == "z";
     },
     false, nullptr},
    {"a compound port whose owner node makes another pair first", Hook::PortAdded, ofSubNode,
     [](Editing& net) { net.subCompound->createCompoundPort(kPortInput, "w", kNoType); }, true,
     [](Editing& net) { return net.subCompound->createCompoundPort(kPortInput, "y", kNoType) >= 0; }, false,
     [](Editing& net) { EXPECT_EQ(net.sub->inputs().size(), 2); }},
    {"a compound port whose removal is answered by deleting another pair", Hook::PortRemoved, ofSub,
     [](Editing& net) { net.subCompound->deleteCompoundPort(net.port("Sub:in")); }, true,
     [](Editing& net) {
         // This second pair is made first so that the edit can delete "in" while the removal of
         // "in2" is being asked about. The row compares the sizes of the outer and inner lists
         // because each pair must go or stay as a whole.
         net.subCompound->createCompoundPort(kPortInput, "in2", kNoType);
         return net.subCompound->deleteCompoundPort(net.subCompound->innerInputs()["in2"]) >= 0;
     },
     false, [](Editing& net) { EXPECT_EQ(net.sub->inputs().size(), net.subCompound->innerInputs().size()); }},
};

} // namespace

TEST(EditingHooks, AChangeIsMadeOnlyWhereItStillFitsAndTheNetworkStaysSound)
{
    // Each row gets a network of its own, so edits cannot leak from one row into the next.
    for (const EditingCase& row : kCases) {
        SCOPED_TRACE(row.name);
        Editing net;
        // Handles the host keeps, as a host that takes pieces out does.
        const AddRefWrapper<Node> a = net.a;
        const AddRefWrapper<Node> b = net.b;
        // The disconnection rows need something to take apart. This comes before the hook is
        // installed, so it cannot trigger the edit.
        if (row.when == Hook::RemoveConnection)
            connects(net);
        bool edited = false;
        const Hook when = row.when;
        const auto edit = row.edit;
        const bool answer = row.answer;
        // A true result refuses the call, hence the negated answer. The lambda holds references to
        // `net` and `edited`, so it must not be called after this pass of the loop.
        row.owner(net).refuseWhen = [&net, &edited, when, edit, answer](const HookCall& call) {
            if (call.hook != when || edited)
                return false;
            // Set before the edit runs: many edits ask the same hook again, and would otherwise
            // start themselves over without end.
            edited = true;
            edit(net);
            return !answer;
        };
        EXPECT_EQ(row.operation(net), row.expected);
        // Guards against a row that passes for the wrong reason, such as an operation that fails
        // before it asks the hook.
        EXPECT_TRUE(edited);
        // Two rows have no further check and pass nullptr; calling an empty std::function would
        // throw.
        if (row.check)
            row.check(net);
        const StatusStr status = checkNetwork(*net.root);
        EXPECT_FALSE(!status) << status.getErrorString();
        // `edited` is destroyed before `net`, so the hook is taken off first; a hook asked while
        // the network is torn down would otherwise write to a dead variable.
        row.owner(net).refuseWhen = nullptr;
    }
}
