// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "merge/MergeCheck.h"

#include "session/NetworkSnapshot.h"

#include <quorl/Compound.h>
#include <quorl/Metadata.h>
#include <quorl/NetworkCheck.h>
#include <quorl/NetworkDiff.h>
#include <quorl/NetworkFactory.h>
#include <quorl/NetworkMerge.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>

#include <vector>

namespace QuorlFuzz {

using Quorl::AddRefWrapper;
using Quorl::Compound;
using Quorl::Node;
using Quorl::Port;
using Quorl::PortList;

namespace {

// Few names, so that renames and additions meet namesakes often.
const char* const kNames[] = {"a", "b", "c", "d", "e", "f"};
// Port data types and the node type names that edit() sets share this list, and both are picked
// with below(2), so that bound has to follow the length of the list.
const char* const kTypes[] = {"float", "color"};

// One cursor runs over the input from front to back, and each draw takes one byte, so below()
// cannot give more than 255. A byte of 200 with a count of 14 gives 4. A read past the end gives 0
// instead of failing, so a short input still builds a whole session.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_at >= m_size; }
    unsigned next() { return m_at < m_size ? m_data[m_at++] : 0u; }
    // A number below `count` (count > 0).
    std::size_t below(std::size_t count) { return next() % count; }
    const char* name() { return kNames[below(sizeof kNames / sizeof *kNames)]; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

AddRefWrapper<Quorl::PortDataType> dataType(Bytes& bytes)
{
    // The types are made on the first call and then shared by the networks of the process, so two
    // ports that draw the same number hold the same type object.
    static const AddRefWrapper<Quorl::PortDataType> types[] = {Quorl::PortDataType::createNew(kTypes[0]),
                                                               Quorl::PortDataType::createNew(kTypes[1])};
    return types[bytes.below(2)];
}

// Every node below the root, parents first.
std::vector<AddRefWrapper<Node>> nodesOf(const AddRefWrapper<Node>& root)
{
    std::vector<AddRefWrapper<Node>> nodes{root};
    // The vector grows while it is walked, so the loop goes by index and reads the size anew each
    // round; an iterator would not survive push_back. The root itself is entry 0, which lets
    // edit() aim at it too.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (const AddRefWrapper<Compound> compound = nodes[i]->getAsCompound())
            for (int k = 0; k < compound->nodes().size(); ++k)
                nodes.push_back(compound->nodes()[k]);
    return nodes;
}

// Collects the ports on one side of a connection: those that deliver values or those that take
// them. connectSome() draws one end from each collection.
std::vector<AddRefWrapper<Port>> portsOf(const std::vector<AddRefWrapper<Node>>& nodes, bool delivering)
{
    std::vector<AddRefWrapper<Port>> ports;
    for (const AddRefWrapper<Node>& node : nodes) {
        PortList& own = delivering ? node->outputs() : node->inputs();
        for (int k = 0; k < own.size(); ++k)
            ports.push_back(own[k]);
        if (const AddRefWrapper<Compound> compound = node->getAsCompound()) {
            // Seen from inside a compound the sides swap: its inner inputs deliver to the nodes
            // within, and its inner outputs take from them.
            PortList& inner = delivering ? compound->innerInputs() : compound->innerOutputs();
            for (int k = 0; k < inner.size(); ++k)
                ports.push_back(inner[k]);
        }
    }
    return ports;
}

// A compound node's ports come in pairs with its compound's inner ports, as
// checkNetwork wants them.
void addPort(Bytes& bytes, const AddRefWrapper<Node>& node, Quorl::PortIOType direction)
{
    // One read a statement, so that every compiler reads the bytes in one order.
    const char* name = bytes.name();
    const AddRefWrapper<Quorl::PortDataType> type = dataType(bytes);
    if (const AddRefWrapper<Compound> compound = node->getAsCompound())
        compound->createCompoundPort(direction, name, type);
    else
        (direction == Quorl::kPortInput ? node->inputs() : node->outputs()).addPort(name, type);
}

// Reads a name, whether the node is a compound (one draw in four), zero to two inputs and one
// output, in that order. The compound is made before the ports, since addPort() asks for it to
// decide between a plain port and a pair. Zero bytes give a compound named "a" with one output.
AddRefWrapper<Node> newNode(Bytes& bytes)
{
    const AddRefWrapper<Node> node = Node::createNew(nullptr, bytes.name());
    if (bytes.below(4) == 0)
        Compound::createNew(node, nullptr);
    for (std::size_t k = bytes.below(3); k > 0; --k)
        addPort(bytes, node, Quorl::kPortInput);
    addPort(bytes, node, Quorl::kPortOutput);
    return node;
}

// The inner port paired with the `index`-th port of `ports`, null for a plain node.
AddRefWrapper<Port> innerPartner(const AddRefWrapper<Node>& node, const PortList& ports, int index)
{
    const AddRefWrapper<Compound> compound = node->getAsCompound();
    if (!compound)
        return nullptr;
    // The side is told by the address of the list, so `ports` has to be the node's own list and
    // not a copy. The same index then holds the partner, because pairs stand at equal positions in
    // both lists.
    return &ports == &node->inputs() ? compound->innerInputs()[index] : compound->innerOutputs()[index];
}

std::vector<AddRefWrapper<Node>> compoundsOf(const std::vector<AddRefWrapper<Node>>& nodes)
{
    std::vector<AddRefWrapper<Node>> compounds;
    for (const AddRefWrapper<Node>& node : nodes)
        if (node->isCompound())
            compounds.push_back(node);
    return compounds;
}

// Draws a delivering and a receiving port from anywhere in the network, so the two may lie on
// different levels or already be connected. The result of addConnection is not looked at: a
// refused connection is a fair outcome of an edit.
void connectSome(Bytes& bytes, const AddRefWrapper<Node>& root)
{
    const std::vector<AddRefWrapper<Node>> nodes = nodesOf(root);
    const std::vector<AddRefWrapper<Port>> from = portsOf(nodes, true);
    const std::vector<AddRefWrapper<Port>> to = portsOf(nodes, false);
    if (from.empty() || to.empty())
        return;
    // The first draw has a statement of its own, which fixes the order in which the two bytes are
    // read.
    const AddRefWrapper<Port> start = from[bytes.below(from.size())];
    start->addConnection(to[bytes.below(to.size())]);
}

// Sets or removes one of a few keys, to one of a few values.
void editMetadata(Bytes& bytes, Quorl::Metadata& metadata)
{
    // Three keys are enough for x and y to touch the same entry often, which is where a merge of
    // metadata has something to decide.
    const char* key = kNames[bytes.below(3)];
    switch (bytes.below(4)) {
    case 0:
        metadata.remove(key);
        break;
    case 1:
        metadata.set(key, Quorl::MetadataValue::integer(static_cast<long long>(bytes.below(3))));
        break;
    case 2:
        metadata.set(key, Quorl::MetadataValue::text(bytes.name()));
        break;
    default:
        metadata.set(key, Quorl::MetadataValue::numbers({static_cast<double>(bytes.below(3)), 0.5}));
        break;
    }
}

// One edit of the network, chosen and aimed by the bytes.
void edit(Bytes& bytes, const AddRefWrapper<Node>& root)
{
    // These lists show the network as it stood before the edit, and the target is drawn from them
    // before the kind of edit is. The lists are built again for the next edit, since this one may
    // remove or move nodes.
    const std::vector<AddRefWrapper<Node>> nodes = nodesOf(root);
    const AddRefWrapper<Node> node = nodes[bytes.below(nodes.size())];
    const bool isRoot = node == root;
    const std::vector<AddRefWrapper<Node>> compounds = compoundsOf(nodes);
    const bool inputs = bytes.below(2) == 0;
    PortList& ports = inputs ? node->inputs() : node->outputs();
    // An empty list draws no byte and asks for index 0; the code below takes a null port to mean
    // that there is none.
    const int index = ports.size() > 0 ? static_cast<int>(bytes.below(static_cast<std::size_t>(ports.size()))) : 0;
    const AddRefWrapper<Port> port = ports[index];
    const AddRefWrapper<Port> inner = port ? innerPartner(node, ports, index) : nullptr;
    switch (bytes.below(14)) {
    case 0:
        node->setName(bytes.name());
        break;
    case 1:
        // The list of compounds holds at least the root, which checkMergeSession() makes a
        // compound and which the cases below do not remove, so the draw has something to pick
        // from.
        compounds[bytes.below(compounds.size())]->getAsCompound()->nodes().add(newNode(bytes));
        break;
    case 2:
        if (!isRoot)
            node->getParentCompound()->nodes().remove(node);
        break;
    case 3:
        if (!isRoot) {
            // The destination is drawn from the list made before the removal, so it can be the
            // moved node itself or a compound inside it.
            const AddRefWrapper<Node> into = compounds[bytes.below(compounds.size())];
            node->getParentCompound()->nodes().remove(node);
            // Where the destination does not take the node, it goes to the root's compound, so
            // that a move does not turn into a removal.
            if (!into->getAsCompound()->nodes().add(node))
                root->getAsCompound()->nodes().add(node);
        }
        break;
    case 4:
        node->setNodeTypeName(kTypes[bytes.below(2)]);
        break;
    case 5:
        addPort(bytes, node, inputs ? Quorl::kPortInput : Quorl::kPortOutput);
        break;
    case 6:
        // For a compound node the pair is deleted through its compound, so that the outer and the
        // inner list stay equally long; a plain port is taken out of its own list.
        if (inner)
            node->getAsCompound()->deleteCompoundPort(inner);
        else if (port)
            ports.remove(port);
        break;
    case 7:
        if (port) {
            // The name is read once and given to both ports of a pair, because checkNetwork wants
            // the two to agree.
            const char* name = bytes.name();
            port->setName(name);
            if (inner)
                inner->setName(name);
        }
        break;
    case 8:
        if (port)
            port->setPortDefaultValue(bytes.name());
        break;
    case 9:
        if (port) {
            const AddRefWrapper<Quorl::PortDataType> type = dataType(bytes);
            port->hidePort(!port->isPortHidden());
            port->setDataType(type);
            if (inner)
                inner->setDataType(type);
        }
        break;
    case 10:
        connectSome(bytes, root);
        break;
    case 11:
        editMetadata(bytes, port ? port->metadata() : node->metadata());
        break;
    case 12:
        if (const AddRefWrapper<Compound> compound = node->getAsCompound())
            editMetadata(bytes, compound->metadata());
        break;
    default:
        // Cuts the first connection of the chosen port or, where there is none, moves the first
        // port to the end. A compound node's ports are not moved, since moving the outer one alone
        // would break the pairing by position.
        if (port && port->isConnected())
            port->removeConnection(port->connectedTo()[0]);
        else if (ports.size() > 1 && !node->isCompound())
            ports.movePort(0, ports.size() - 1);
        break;
    }
}

class Checker {
public:
    explicit Checker(MergeOutcome& outcome) : m_outcome(outcome) {}

    // Returns the description of the differences, which callers compare with the empty text. A
    // compare that fails, and an empty diff over networks whose snapshots differ, come back as
    // text as well, so a caller testing for equality sees them as a difference.
    std::string diffOf(const AddRefWrapper<Node>& a, const AddRefWrapper<Node>& b)
    {
        ++m_outcome.operations;
        Quorl::NetworkDiff diff;
        const Quorl::StatusStr status = Quorl::NetworkDiff::compare(a, b, &diff);
        if (!status)
            return std::string("diff failed: ") + status.getErrorString();
        if (diff.isEmpty() && snapshotNetwork(*a) != snapshotNetwork(*b))
            return "an empty diff between different networks:\n" + snapshotNetwork(*a) + "\n" + snapshotNetwork(*b);
        return diff.describe();
    }

    // Returns the merged root, or null after recording a failure; `conflicts` is written only on
    // success. Callers test the root before they use it and need not report the failure again.
    AddRefWrapper<Node> merge(const AddRefWrapper<Node>& base, const AddRefWrapper<Node>& ours,
                              const AddRefWrapper<Node>& theirs, int flags, std::string* conflicts)
    {
        ++m_outcome.operations;
        Quorl::NetworkFactory factory(nullptr);
        Quorl::NetworkMerge result;
        const Quorl::StatusStr status = Quorl::NetworkMerge::merge(base, ours, theirs, factory, flags, &result);
        if (!status) {
            fail(std::string("merge failed: ") + status.getErrorString() + "\nbase:\n" + snapshotNetwork(*base) +
                 "ours:\n" + snapshotNetwork(*ours) + "theirs:\n" + snapshotNetwork(*theirs));
            return nullptr;
        }
        *conflicts = result.describeConflicts();
        return result.getRoot();
    }

    // The merge of a network with no change on one side is the other side.
    void expectOneSided(const AddRefWrapper<Node>& base, const AddRefWrapper<Node>& side, bool sideIsOurs)
    {
        std::string conflicts;
        const AddRefWrapper<Node> result =
            sideIsOurs ? merge(base, side, base, 0, &conflicts) : merge(base, base, side, 0, &conflicts);
        if (!result)
            return;
        const char* which = sideIsOurs ? "merge(B, X, B)" : "merge(B, B, Y)";
        if (!conflicts.empty())
            return fail(std::string(which) + " has conflicts:\n" + conflicts);
        // The diff and the snapshots are both asked, so that an error in one of them does not hide
        // a wrong merge from the other.
        const std::string differences = diffOf(result, side);
        if (!differences.empty() || snapshotNetwork(*result) != snapshotNetwork(*side))
            fail(std::string(which) + " differs from the side:\n" + differences);
    }

    void fail(const std::string& failure)
    {
        // Later checks go on after a failure, so the first text is kept: what follows may be no
        // more than its consequence.
        if (m_outcome.failure.empty())
            m_outcome.failure = failure;
    }

private:
    MergeOutcome& m_outcome;
};

} // namespace

// An empty input still runs the checks. It builds a root holding one compound node and makes no
// edits; when the properties hold, it counts 13 operations, of which 7 are merges and 6 are diffs.
MergeOutcome checkMergeSession(const std::uint8_t* data, std::size_t size)
{
    MergeOutcome outcome;
    Checker check(outcome);
    Bytes bytes(data, size);

    const AddRefWrapper<Node> base = Node::createNew(nullptr, "root");
    Compound::createNew(base, nullptr);
    const std::size_t count = 1 + bytes.below(8);
    for (std::size_t k = 0; k < count; ++k) {
        // The compounds are gathered again in each round, so that a compound added in one round
        // can receive the node of the next.
        const std::vector<AddRefWrapper<Node>> compounds = compoundsOf(nodesOf(base));
        compounds[bytes.below(compounds.size())]->getAsCompound()->nodes().add(newNode(bytes));
    }
    for (std::size_t k = bytes.below(6); k > 0; --k)
        connectSome(bytes, base);

    std::string conflicts;
    // Merging the base with itself serves as the way to copy it, which gives x and y networks of
    // their own to edit and leaves the base as it is.
    const AddRefWrapper<Node> x = check.merge(base, base, base, 0, &conflicts);
    const AddRefWrapper<Node> y = check.merge(base, base, base, 0, &conflicts);
    if (!x || !y)
        return outcome;
    if (const std::string same = check.diffOf(base, x); !same.empty())
        check.fail("a copy differs from its network:\n" + same);
    for (const AddRefWrapper<Node>& side : {x, y}) {
        // Each side gets up to seven edits, those of x being read first. The loop also ends with
        // the input, since edits read from zeros alone would just repeat the renaming of the root.
        for (std::size_t k = bytes.below(8); k > 0 && !bytes.empty(); --k) {
            edit(bytes, side);
            ++outcome.operations;
        }
        // The edits must leave a sound network before anything is merged. Otherwise a failing
        // merge could not be told from a bad input, so the session stops here.
        const Quorl::StatusStr sound = Quorl::checkNetwork(*side);
        if (!sound)
            return check.fail(std::string("an edit broke the network: ") + sound.getErrorString()), outcome;
    }
    if (const std::string self = check.diffOf(x, x); !self.empty())
        check.fail("diff(X, X) is not empty:\n" + self);
    check.diffOf(base, x);
    check.expectOneSided(base, x, true);
    check.expectOneSided(base, y, false);

    std::string refusingConflicts;
    // Runs the merge with the flag that refuses loops; merge() records a failure of it by itself.
    check.merge(base, x, y, Quorl::NetworkMerge::kRefuseLoops, &refusingConflicts);
    std::string forward;
    const AddRefWrapper<Node> merged = check.merge(base, x, y, 0, &forward);
    std::string backward;
    const AddRefWrapper<Node> swapped = check.merge(base, y, x, 0, &backward);
    // The two orders are compared only when the first one has no conflict. With conflicts the
    // result may depend on which side is called ours, so nothing is expected of it.
    if (merged && swapped && forward.empty()) {
        if (!backward.empty())
            check.fail("merge(B, X, Y) is clean but merge(B, Y, X) has conflicts:\n" + backward);
        else if (const std::string differences = check.diffOf(merged, swapped); !differences.empty())
            check.fail("merge(B, X, Y) and merge(B, Y, X) differ:\n" + differences + "base:\n" +
                       snapshotNetwork(*base) + "X:\n" + snapshotNetwork(*x) + "Y:\n" + snapshotNetwork(*y) +
                       "merge(B, X, Y):\n" + snapshotNetwork(*merged));
    }
    return outcome;
}

} // namespace QuorlFuzz
