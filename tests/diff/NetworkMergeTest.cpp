// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "NetworkEdits.h"
#include "support/SmallStack.h"

#include <quorl/NetworkCheck.h>
#include <quorl/NetworkDiff.h>
#include <quorl/NetworkMerge.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace QuorlTest;
using Quorl::NetworkConflict;
using Quorl::NetworkMerge;
using testing::ElementsAre;

using Edit = std::function<void(const AddRefWrapper<Node>&)>;

// Merges with loops refused, which the "a loop" case needs. A conflict does not make the status
// fail: the status only tells whether a merge could be made at all, and the conflicts are read
// from the returned object. Cases that expect conflicts therefore pass through here as well.
NetworkMerge merged(const AddRefWrapper<Node>& base, const AddRefWrapper<Node>& ours, const AddRefWrapper<Node>& theirs)
{
    Quorl::NetworkFactory factory(nullptr);
    NetworkMerge merge;
    const Quorl::StatusStr status =
        NetworkMerge::merge(base, ours, theirs, factory, NetworkMerge::kRefuseLoops, &merge);
    EXPECT_FALSE(!status) << status.getErrorString();
    return merge;
}

// Gives "" when the networks are the same, so callers compare with "" and a mismatch prints the
// differing lines. If the comparison itself fails, its error text is returned in their place and
// appears in the same message.
std::string differences(const AddRefWrapper<Node>& a, const AddRefWrapper<Node>& b)
{
    Quorl::NetworkDiff diff;
    const Quorl::StatusStr status = Quorl::NetworkDiff::compare(a, b, &diff);
    return !status ? status.getErrorString() : diff.describe();
}

// Keeps the order in which the merge lists its conflicts, so a comparison with an expected list
// checks kinds, count and order together.
std::vector<NetworkConflict::EKind> kindsOf(const NetworkMerge& merge)
{
    std::vector<NetworkConflict::EKind> kinds;
    for (int i = 0; i < merge.getConflictCount(); ++i)
        kinds.push_back(merge.getConflict(i).getKind());
    return kinds;
}

// Both nodes must exist, since output() and input() go through them without a test; a missing port
// just gives false. findPort() gives an index, so 0 counts as found and the test has to be >= 0.
bool connected(const AddRefWrapper<Node>& root, const std::string& from, const std::string& to)
{
    const AddRefWrapper<Port> out = output(root, from);
    const AddRefWrapper<Port> in = input(root, to);
    return out && in && out->connectedTo().findPort(in) >= 0;
}

// Both sides edit a copy of the base network; the merge must give the
// conflicts listed, and a network `check` accepts.
struct MergeCase {
    const char* name;
    // The two edits run on separate copies of one base, so neither sees what the other did. Paths
    // in both are those of the base network.
    Edit ours;
    Edit theirs;
    // The exact kinds in order. An empty list also makes the test merge once more with the sides
    // swapped and expect the same network.
    std::vector<NetworkConflict::EKind> conflicts;
    // Gets the root of the merged network, where a conflict is expected to have been settled in
    // favour of ours.
    std::function<void(const AddRefWrapper<Node>&)> check;
};

// Built once and shared by two tests: one applies both edits of a case, the other applies only
// `ours`. An `ours` edit added here must therefore also make sense as the sole change to the base
// network.
const std::vector<MergeCase>& mergeCases()
{
    using K = NetworkConflict;
    static const std::vector<MergeCase> cases = {
        // Independent changes.
        {"rename and connect",
         [](auto r) { nodeAt(r, "a")->setName("x"); },
         [](auto r) { connect(r, "a", "c"); },
         {},
         [](auto r) {
             // Theirs connected the node while it was still called a there. The merge matches
             // nodes by id, so the new connection and the one from the base both end up on x.
             EXPECT_TRUE(connected(r, "x", "c"));
             EXPECT_TRUE(connected(r, "x", "b"));
         }},
        {"move and edit",
         [](auto r) { moveNode(r, "c", "g"); },
         [](auto r) { input(r, "c")->setPortDefaultValue("1"); },
         {},
         [](auto r) { EXPECT_STREQ(input(r, "g.c")->getPortDefaultValue(), "1"); }},
        {"move and edit metadata",
         [](auto r) { moveNode(r, "c", "g"); },
         [](auto r) {
             nodeAt(r, "c")->metadata().set("ui:color", Quorl::MetadataValue::numbers({1, 0, 0}));
         },
         {},
         [](auto r) {
             const Quorl::Metadata& metadata = static_cast<const Node&>(*nodeAt(r, "g.c")).metadata();
             // ASSERT is needed because the next line dereferences the value. It leaves only this
             // lambda, not the test that calls it.
             ASSERT_TRUE(metadata.get("ui:color"));
             EXPECT_EQ(*metadata.get("ui:color"), Quorl::MetadataValue::numbers({1, 0, 0}));
         }},
        {"metadata of different keys",
         [](auto r) { nodeAt(r, "a")->metadata().set("x", Quorl::MetadataValue::integer(1)); },
         [](auto r) { nodeAt(r, "a")->metadata().set("y", Quorl::MetadataValue::integer(2)); },
         {},
         [](auto r) { EXPECT_EQ(static_cast<const Node&>(*nodeAt(r, "a")).metadata().size(), 2); }},
        {"both add nodes",
         [](auto r) { addNode(r, "e"); },
         [](auto r) { addNode(r, "f"); },
         {},
         [](auto r) {
             EXPECT_TRUE(nodeAt(r, "e"));
             EXPECT_TRUE(nodeAt(r, "f"));
         }},
        {"both add ports",
         [](auto r) { nodeAt(r, "c")->inputs().addPort("in2", floatType()); },
         [](auto r) { nodeAt(r, "c")->inputs().addPort("in3", floatType()); },
         {},
         [](auto r) { EXPECT_EQ(nodeAt(r, "c")->inputs().size(), 3); }},
        {"the same change",
         [](auto r) { nodeAt(r, "a")->setName("x"); },
         [](auto r) { nodeAt(r, "a")->setName("x"); },
         {},
         [](auto r) { EXPECT_TRUE(nodeAt(r, "x")); }},
        {"remove and edit elsewhere",
         [](auto r) { removeNode(r, "c"); },
         [](auto r) { nodeAt(r, "b")->setName("y"); },
         {},
         [](auto r) {
             EXPECT_FALSE(nodeAt(r, "c"));
             // The connection from a to b has to survive the rename of its input's node to y.
             EXPECT_TRUE(connected(r, "a", "y"));
         }},
        {"remove a subtree",
         [](auto r) { removeNode(r, "g"); },
         [](auto r) { moveNode(r, "c", "h"); },
         {},
         [](auto r) {
             EXPECT_FALSE(nodeAt(r, "g"));
             // Only g goes: c was moved into h, outside the removed subtree, so this is no
             // conflict.
             EXPECT_TRUE(nodeAt(r, "h.c"));
         }},
        // Both change one thing differently.
        {"two renames",
         [](auto r) { nodeAt(r, "a")->setName("x"); },
         [](auto r) { nodeAt(r, "a")->setName("y"); },
         {K::kBothChanged},
         [](auto r) { EXPECT_TRUE(nodeAt(r, "x")); }},
        {"two defaults",
         [](auto r) { input(r, "c")->setPortDefaultValue("1"); },
         [](auto r) { input(r, "c")->setPortDefaultValue("2"); },
         {K::kBothChanged},
         [](auto r) { EXPECT_STREQ(input(r, "c")->getPortDefaultValue(), "1"); }},
        {"two values of one key",
         [](auto r) { input(r, "c")->metadata().set("x", Quorl::MetadataValue::integer(1)); },
         [](auto r) { input(r, "c")->metadata().set("x", Quorl::MetadataValue::integer(2)); },
         {K::kBothChanged},
         [](auto r) {
             // The same key set to 1 and 2 is a conflict, and the value of ours stays. Different
             // keys, as in the case "metadata of different keys", are merged without one.
             EXPECT_EQ(*static_cast<const Port&>(*input(r, "c")).metadata().get("x"), Quorl::MetadataValue::integer(1));
         }},
        {"two moves",
         [](auto r) { moveNode(r, "c", "g"); },
         [](auto r) { moveNode(r, "c", "h"); },
         {K::kBothChanged},
         [](auto r) { EXPECT_TRUE(nodeAt(r, "g.c")); }},
        // One removes what the other changed.
        {"ours removes a renamed node",
         [](auto r) { removeNode(r, "c"); },
         [](auto r) { nodeAt(r, "c")->setName("z"); },
         {K::kRemovedByOurs},
         [](auto r) {
             // The removal by ours stands, so the node may be found neither under its old name nor
             // under the one theirs gave it.
             EXPECT_FALSE(nodeAt(r, "c"));
             EXPECT_FALSE(nodeAt(r, "z"));
         }},
        {"ours removes a connected node",
         [](auto r) { removeNode(r, "c"); },
         [](auto r) { connect(r, "b", "c"); },
         {K::kRemovedByOurs},
         [](auto r) { EXPECT_FALSE(output(r, "b")->isConnected()); }},
        {"theirs removes a renamed node",
         [](auto r) { nodeAt(r, "c")->setName("z"); },
         [](auto r) { removeNode(r, "c"); },
         {K::kRemovedByTheirs},
         [](auto r) { EXPECT_TRUE(nodeAt(r, "z")); }},
        {"theirs removes a compound ours changed inside",
         [](auto r) { input(r, "g.d")->setPortDefaultValue("1"); },
         [](auto r) { removeNode(r, "g"); },
         {K::kRemovedByTheirs},
         [](auto r) { EXPECT_STREQ(input(r, "g.d")->getPortDefaultValue(), "1"); }},
        {"ours removes a compound theirs adds to",
         [](auto r) { removeNode(r, "g"); },
         [](auto r) { addNode(nodeAt(r, "g"), "e"); },
         {K::kRemovedByOurs},
         [](auto r) { EXPECT_FALSE(nodeAt(r, "g")); }},
        {"theirs removes a port ours connected",
         [](auto r) { connect(r, "b", "c"); },
         [](auto r) { nodeAt(r, "c")->inputs().remove(input(r, "c")); },
         {K::kRemovedByTheirs},
         [](auto r) { EXPECT_TRUE(connected(r, "b", "c")); }},
        // The merge would break a rule.
        {"two nodes of one name",
         [](auto r) { addNode(r, "e"); },
         [](auto r) { addNode(r, "e", {"x"}, {}); },
         {K::kNameClash},
         [](auto r) {
             // The base has five nodes in the root, and only one of the two new nodes called e may
             // join them, which makes six. The next line tells which one: the e of ours has the
             // input `in`, while that of theirs has only `x`.
             EXPECT_EQ(r->getAsCompound()->nodes().size(), 6);
             EXPECT_TRUE(input(r, "e"));
         }},
        {"renames to one name",
         [](auto r) { nodeAt(r, "a")->setName("k"); },
         [](auto r) { nodeAt(r, "b")->setName("k"); },
         {K::kNameClash},
         [](auto r) { EXPECT_TRUE(connected(r, "k", "b")); }},
        {"compounds into each other",
         [](auto r) { moveNode(r, "g", "h"); },
         [](auto r) { moveNode(r, "h", "g"); },
         {K::kCompoundLoop},
         [](auto r) { EXPECT_TRUE(nodeAt(r, "h.g.d")); }},
        {"a loop",
         [](auto r) { connect(r, "b", "c"); },
         [](auto r) { connect(r, "c", "a"); },
         {K::kConnectionRefused},
         [](auto r) {
             // The base already connects a to b. With b to c from ours, the connection c to a from
             // theirs would close the circle a, b, c, a. Each side is free of loops by itself, so
             // this shows only in the merge, and the connection of theirs is the one left out.
             EXPECT_TRUE(connected(r, "b", "c"));
             EXPECT_FALSE(connected(r, "c", "a"));
         }},
    };
    return cases;
}

TEST(NetworkMerge, MergesIndependentChangesAndListsConflicts)
{
    for (const MergeCase& c : mergeCases()) {
        SCOPED_TRACE(c.name);
        const AddRefWrapper<Node> base = baseNetwork();
        const AddRefWrapper<Node> ours = copyOf(base);
        const AddRefWrapper<Node> theirs = copyOf(base);
        c.ours(ours);
        c.theirs(theirs);
        // Both copies have the ids of the base, which is how the merge tells a changed node from a
        // new one.
        const NetworkMerge merge = merged(base, ours, theirs);
        // The lines below dereference the root, so the test cannot go on without one.
        ASSERT_TRUE(merge.getRoot());
        EXPECT_EQ(kindsOf(merge), c.conflicts) << merge.describeConflicts();
        EXPECT_FALSE(!Quorl::checkNetwork(*merge.getRoot()));
        c.check(merge.getRoot());
        // Without conflicts the result must not depend on which side is called ours. This covers
        // the order of siblings too, as a different order would be listed as a move: e and f have
        // to end up in the same order both ways. With conflicts ours is preferred, so swapping the
        // sides may give another network.
        if (c.conflicts.empty()) {
            EXPECT_EQ(differences(merge.getRoot(), merged(base, theirs, ours).getRoot()), "");
        }
    }
}

// Uses only the `ours` edit of each case and passes the unedited base as the other side. The
// result must equal the edited side, whether that side is given as ours or as theirs; so even
// edits that conflict in the test above have to come through whole here.
TEST(NetworkMerge, OneSidedChangesGiveThatSide)
{
    for (const MergeCase& c : mergeCases()) {
        SCOPED_TRACE(c.name);
        const AddRefWrapper<Node> base = baseNetwork();
        const AddRefWrapper<Node> side = copyOf(base);
        c.ours(side);
        EXPECT_EQ(differences(merged(base, side, base).getRoot(), side), "");
        EXPECT_EQ(differences(merged(base, base, side).getRoot(), side), "");
    }
}

// The host's nodes refuse every connection to an input named "locked".
class LockingNode : public Node {
public:
    using Node::Node;
    // Returning false refuses the connection. Both names are tested, so the answer is the same
    // whichever end of the connection is asked.
    bool onPortAddConnection(const AddRefWrapper<Port>& port, const AddRefWrapper<Port>& other) override
    {
        return std::string(port->getName()) != "locked" && std::string(other->getName()) != "locked";
    }
};

class LockingFactory : public Quorl::NetworkFactory {
public:
    LockingFactory() : NetworkFactory(nullptr) {}
    // The type name is ignored, so each node made by this factory is a LockingNode. The
    // constructor call passes no name, which is why it is set afterwards.
    AddRefWrapper<Node> createNode(const char* name, const char*) override
    {
        const AddRefWrapper<Node> node(new LockingNode(nullptr));
        node->setName(name);
        return node;
    }
};

TEST(NetworkMerge, AConnectionTheNewOwnersRefuseIsAConflict)
{
    const AddRefWrapper<Node> base = baseNetwork();
    const AddRefWrapper<Node> ours = copyOf(base);
    const AddRefWrapper<Node> theirs = copyOf(base);
    nodeAt(theirs, "c")->inputs().addPort("locked", floatType());
    // This is accepted because copyOf() builds its nodes with the plain factory. Only the merged
    // network, built by LockingFactory below, has nodes that refuse it.
    EXPECT_TRUE(output(theirs, "a")->addConnection(input(theirs, "c", "locked")));
    LockingFactory factory;
    NetworkMerge merge;
    // The flags are 0, so the refusal expected below comes from the nodes and not from the check
    // for loops.
    ASSERT_FALSE(!NetworkMerge::merge(base, ours, theirs, factory, 0, &merge));
    EXPECT_THAT(kindsOf(merge), ElementsAre(NetworkConflict::kConnectionRefused));
    EXPECT_EQ(std::string(merge.getConflict(0).describe()),
              "conflict: connection root.a.out [" + std::string(nodeAt(base, "a")->getId()) + "] -> root.c.locked [" +
                  nodeAt(base, "c")->getId() + "] was refused by the network; left out");
    // Only the connection is dropped. The port that theirs added is still merged, and stays
    // unconnected.
    EXPECT_TRUE(input(merge.getRoot(), "c", "locked"));
    EXPECT_FALSE(input(merge.getRoot(), "c", "locked")->isConnected());
}

TEST(NetworkMerge, AConflictLineNamesBothSides)
{
    const AddRefWrapper<Node> base = baseNetwork();
    const AddRefWrapper<Node> ours = copyOf(base);
    const AddRefWrapper<Node> theirs = copyOf(base);
    nodeAt(ours, "a")->setName("x");
    nodeAt(theirs, "a")->setName("y");
    const NetworkMerge merge = merged(base, ours, theirs);
    ASSERT_EQ(merge.getConflictCount(), 1);
    const NetworkConflict& conflict = merge.getConflict(0);
    EXPECT_STREQ(conflict.getNodeId(), nodeAt(base, "a")->getId());
    // The path uses the name in the merged network, which is that of ours, and not root.a from the
    // base.
    EXPECT_STREQ(conflict.getPath(), "root.x");
    EXPECT_STREQ(conflict.getOurs(), "x");
    EXPECT_STREQ(conflict.getTheirs(), "y");
    EXPECT_EQ(std::string(conflict.describe()), "conflict: name of node root.x [" + std::string(conflict.getNodeId()) +
                                                    "]: \"x\" in ours, \"y\" in theirs; kept ours");
}

TEST(NetworkMerge, RefusesWhatItCannotMerge)
{
    const AddRefWrapper<Node> base = baseNetwork();
    const AddRefWrapper<Node> ours = copyOf(base);
    ASSERT_TRUE(nodeAt(ours, "b")->setId(nodeAt(ours, "a")->getId()));
    Quorl::NetworkFactory factory(nullptr);
    NetworkMerge merge;
    // A shared id leaves no clear match between the networks, so it makes the status fail and is
    // not listed as a conflict. The message starts with the side concerned, and no root is left in
    // `merge`.
    const Quorl::StatusStr status = NetworkMerge::merge(base, ours, base, factory, 0, &merge);
    ASSERT_TRUE(!status);
    EXPECT_THAT(status.getErrorString(), testing::StartsWith("ours: two nodes have the id "));
    EXPECT_FALSE(merge.getRoot());
    EXPECT_TRUE(!NetworkMerge::merge(base, AddRefWrapper<Node>(), base, factory, 0, &merge));
}

// Copying, comparing and merging 100,000 levels of compound nodes keep to a
// small stack: one side renames the deepest node.
TEST(NetworkMerge, MergesOneHundredThousandLevelsOnASmallStack)
{
    QuorlTest::runOnSmallStack([] {
        AddRefWrapper<Node> base = Node::createNew(nullptr, "root");
        Compound::createNew(base, nullptr);
        AddRefWrapper<Node> deepest = base;
        for (int level = 0; level < 100000; ++level)
            deepest = addCompoundNode(deepest, "level");
        addNode(deepest, "bottom");
        // Drops the extra reference to the innermost compound, leaving `base` as the test's one
        // handle on the tree.
        deepest = AddRefWrapper<Node>();
        const AddRefWrapper<Node> ours = copyOf(base);
        // Walks down in a loop, since a recursive walk over this many levels would itself use up
        // the small stack. The size is tested before taking child 0, so an empty compound ends the
        // walk as well as a plain node does.
        const auto bottomOf = [](AddRefWrapper<Node> node) {
            while (node->isCompound() && node->getAsCompound()->nodes().size() > 0)
                node = node->getAsCompound()->nodes()[0];
            return node;
        };
        bottomOf(ours)->setName("ours");

        Quorl::NetworkDiff diff;
        ASSERT_FALSE(!Quorl::NetworkDiff::compare(base, ours, &diff));
        EXPECT_EQ(diff.size(), 1);
        // Theirs is the base itself, so the rename in ours is the only change and must arrive
        // without a conflict.
        const NetworkMerge merge = merged(base, ours, base);
        EXPECT_TRUE(merge.isClean());
        ASSERT_TRUE(merge.getRoot());
        EXPECT_FALSE(!Quorl::checkNetwork(*merge.getRoot()));
        EXPECT_STREQ(bottomOf(merge.getRoot())->getName(), "ours");
    });
}

} // namespace
