// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "NetworkEdits.h"

#include <quorl/NetworkDiff.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace QuorlTest;
using Quorl::NetworkChange;
using Quorl::NetworkDiff;
using testing::ElementsAre;

// Returns describe() of each change in the order the diff lists them, so an equality check on the
// result also pins that order. `!status` is true on failure, so EXPECT_FALSE(!status) demands
// success. It is EXPECT and not ASSERT because the ASSERT macros return without a value, which
// does not compile in a function that returns one.
std::vector<std::string> linesOf(const AddRefWrapper<Node>& before, const AddRefWrapper<Node>& after)
{
    NetworkDiff diff;
    const Quorl::StatusStr status = NetworkDiff::compare(before, after, &diff);
    EXPECT_FALSE(!status) << status.getErrorString();
    std::vector<std::string> lines;
    for (int i = 0; i < diff.size(); ++i)
        lines.push_back(diff[i].describe());
    return lines;
}

// Gives the suffix that describe() puts after a path: a space, then the node's id in brackets. The
// path is relative to the root, so it is "g.d" and not "root.g.d". A node must exist there, since
// the result of nodeAt() is used without a test for null.
std::string idOf(const AddRefWrapper<Node>& root, const std::string& path)
{
    return " [" + std::string(nodeAt(root, path)->getId()) + "]";
}

// The same network on both sides must give no lines, and neither must a copy made by a merge. The
// tests below start from copyOf(), so a difference left by the copying itself would show up as
// extra lines in them.
TEST(NetworkDiff, ANetworkAndItsCopyAreTheSame)
{
    const AddRefWrapper<Node> base = baseNetwork();
    EXPECT_TRUE(linesOf(base, base).empty());
    EXPECT_TRUE(linesOf(base, copyOf(base)).empty());
}

// `line` with each `{PATH}` replaced by the id of the node at PATH, in `after`
// if it has one there, else in `before`.
std::string withIds(std::string line, const AddRefWrapper<Node>& before, const AddRefWrapper<Node>& after)
{
    // The search starts again from the front after each replacement, so the loop relies on ids
    // holding no '{'. In "x{g.d}" open is 1 and close is 5: the path is the 3 characters from
    // index 2, and the 5 characters from index 1 give way to the id.
    for (auto open = line.find('{'); open != std::string::npos; open = line.find('{')) {
        const auto close = line.find('}', open);
        const std::string path = line.substr(open + 1, close - open - 1);
        // A renamed or moved node is no longer at its old path in `after`, so {a} is looked up in
        // `before` once a has become x, while an added node is found in `after` alone. For a node
        // that was kept, both networks give the same id.
        line.replace(open, close - open + 1, idOf(nodeAt(after, path) ? after : before, path));
    }
    return line;
}

// One edit of the copy a case, and the line it gives; `{id}` stands for the
// id of the node the edit is about, `{from}` and `{to}` for a connection's ends.
struct DiffCase {
    const char* name;
    std::function<void(const AddRefWrapper<Node>&)> edit;
    // Expected lines in diff order, with their placeholders still in them. An empty list means
    // that the edit must leave no difference.
    std::vector<const char*> lines;
};

TEST(NetworkDiff, EachKindOfChangeGivesOneLine)
{
    // Positions count from zero among siblings, and the base network has a, b, c, g, h at 0 to 4.
    // Moving c into g puts it after d, hence 2 -> 1; removing c and adding it to the root again
    // puts it last, hence 2 -> 4. Removing g also lists g.d, and removing b also lists the
    // connection that went with it.
    const std::vector<DiffCase> cases = {
        {"rename", [](auto root) { nodeAt(root, "a")->setName("x"); }, {"renamed node root.a -> root.x{a}"}},
        {"move into a compound",
         [](auto root) { moveNode(root, "c", "g"); },
         {"moved node root.c -> root.g.c{c} (position 2 -> 1)"}},
        {"move among siblings",
         [](auto root) { moveNode(root, "c", ""); },
         {"moved node root.c -> root.c{c} (position 2 -> 4)"}},
        {"type",
         [](auto root) { nodeAt(root, "a")->setNodeTypeName("blur"); },
         {"changed type of node root.a{a}: \"\" -> \"blur\""}},
        {"add node", [](auto root) { addNode(root, "e"); }, {"added node root.e{e}"}},
        {"remove node",
         [](auto root) { removeNode(root, "g"); },
         {"removed node root.g{g}", "removed node root.g.d{g.d}"}},
        {"remove a connected node",
         [](auto root) { removeNode(root, "b"); },
         {"removed node root.b{b}", "disconnected root.a.out{a} -> root.b.in{b}"}},
        {"add port",
         [](auto root) { nodeAt(root, "a")->inputs().addPort("in2", floatType()); },
         {"added input root.a.in2{a}"}},
        {"remove port",
         [](auto root) { nodeAt(root, "c")->inputs().remove(input(root, "c")); },
         {"removed input root.c.in{c}"}},
        {"rename port",
         [](auto root) { output(root, "c")->setName("result"); },
         {"renamed output root.c.out -> root.c.result{c}"}},
        {"retype port",
         [](auto root) { input(root, "c")->setDataType(AddRefWrapper<Quorl::PortDataType>()); },
         {"changed data type of input root.c.in{c}: float -> (none)"}},
        {"default",
         [](auto root) { input(root, "c")->setPortDefaultValue("0.5"); },
         {"changed default of input root.c.in{c}: \"\" -> \"0.5\""}},
        {"hide", [](auto root) { input(root, "c")->hidePort(true); }, {"hid input root.c.in{c}"}},
        {"move port",
         [](auto root) {
             nodeAt(root, "c")->inputs().addPort("in2", floatType());
             // The new port goes from index 1 to 0, which pushes `in` from 0 to 1. Only the added
             // port is expected, so the new order of the ports gives no line.
             nodeAt(root, "c")->inputs().movePort(1, 0);
         },
         {"added input root.c.in2{c}"}},
        {"connect", [](auto root) { connect(root, "b", "c"); }, {"connected root.b.out{b} -> root.c.in{c}"}},
        {"connect twice", [](auto root) { connect(root, "a", "b"); }, {"connected root.a.out{a} -> root.b.in{b}"}},
        {"disconnect",
         [](auto root) { output(root, "a")->removeConnection(input(root, "b")); },
         {"disconnected root.a.out{a} -> root.b.in{b}"}},
        {"set metadata",
         [](auto root) {
             nodeAt(root, "a")->metadata().set("ui:position", Quorl::MetadataValue::numbers({1, 2.5}));
         },
         {"set metadata \"ui:position\" of node root.a{a}: [1, 2.5]"}},
        {"metadata of ports and compounds",
         [](auto root) {
             input(root, "c")->metadata().set("note", Quorl::MetadataValue::text("x"));
             nodeAt(root, "g")->getAsCompound()->metadata().set("n", Quorl::MetadataValue::integer(3));
         },
         {"set metadata \"note\" of input root.c.in{c}: \"x\"", "set metadata \"n\" of compound root.g{g}: 3"}},
        {"metadata set and removed again",
         [](auto root) {
             nodeAt(root, "a")->metadata().set("ui:position", Quorl::MetadataValue::numbers({1, 2.5}));
             nodeAt(root, "a")->metadata().remove("ui:position");
         },
         {}},
        {"inner port",
         [](auto root) { nodeAt(root, "g")->getAsCompound()->createCompoundPort(Quorl::kPortInput, "x", floatType()); },
         {"added input root.g.x{g}", "added inner input root.g.x{g}"}},
    };
    for (const DiffCase& c : cases) {
        SCOPED_TRACE(c.name);
        const AddRefWrapper<Node> before = baseNetwork();
        const AddRefWrapper<Node> after = copyOf(before);
        c.edit(after);
        std::vector<std::string> expected;
        // The placeholders can be resolved only after the edit, since an added node has no id
        // before it.
        for (const char* line : c.lines)
            expected.push_back(withIds(line, before, after));
        EXPECT_EQ(linesOf(before, after), expected);
    }
}

TEST(NetworkDiff, ChangesKeepTheirParts)
{
    const AddRefWrapper<Node> before = baseNetwork();
    const AddRefWrapper<Node> after = copyOf(before);
    nodeAt(after, "a")->setName("x");
    // The rename has already happened, so the output has to be reached through the new name x.
    connect(after, "x", "c");
    NetworkDiff diff;
    ASSERT_FALSE(!NetworkDiff::compare(before, after, &diff));
    ASSERT_EQ(diff.size(), 2);
    const NetworkChange& rename = diff[0];
    EXPECT_EQ(rename.getKind(), NetworkChange::kNodeRenamed);
    EXPECT_STREQ(rename.getNodeId(), nodeAt(before, "a")->getId());
    EXPECT_STREQ(rename.getPath(), "root.a");
    EXPECT_STREQ(rename.getNewPath(), "root.x");
    const NetworkChange& connection = diff[1];
    EXPECT_EQ(connection.getKind(), NetworkChange::kConnectionAdded);
    EXPECT_STREQ(connection.getPath(), "root.x.out");
    EXPECT_STREQ(connection.getList(), "outputs");
    EXPECT_STREQ(connection.getOtherPath(), "root.c.in");
    EXPECT_STREQ(connection.getOtherList(), "inputs");
    EXPECT_STREQ(connection.getOtherNodeId(), nodeAt(before, "c")->getId());
    // An added connection has no old value, which shows as a null pointer and not as an empty
    // string.
    EXPECT_EQ(connection.getOldValue(), nullptr);
    // Keys for parts a change lacks are left out: the rename has no list and no other end. The
    // connection gives root.x.out as both path and newPath, although the node was still called a
    // in `before`.
    EXPECT_EQ(diff.toJson(),
              "{\"changes\": [\n  {\"kind\": \"nodeRenamed\", \"nodeId\": \"" + std::string(rename.getNodeId()) +
                  "\", \"path\": \"root.a\", \"newPath\": \"root.x\"},\n  {\"kind\": \"connectionAdded\", "
                  "\"nodeId\": \"" +
                  rename.getNodeId() +
                  "\", \"path\": \"root.x.out\", \"newPath\": \"root.x.out\", \"list\": \"outputs\", "
                  "\"otherNodeId\": \"" +
                  connection.getOtherNodeId() + "\", \"otherPath\": \"root.c.in\", \"otherList\": \"inputs\"}\n]}\n");
}

TEST(NetworkDiff, ALineEscapesWhatWouldBreakIt)
{
    const AddRefWrapper<Node> before = baseNetwork();
    const AddRefWrapper<Node> after = copyOf(before);
    nodeAt(after, "a")->setName("two\nlines \"quoted\"");
    EXPECT_THAT(linesOf(before, after),
                ElementsAre("renamed node root.a -> root.two\\nlines \\\"quoted\\\"" + idOf(before, "a")));
}

TEST(NetworkDiff, OnlyTheFewestMovesAreListed)
{
    const AddRefWrapper<Node> before = baseNetwork();
    const AddRefWrapper<Node> after = copyOf(before);
    moveNode(after, "c", "");
    moveNode(after, "g", ""); // a b h c g: two nodes were moved, but moving h alone explains it
    // Keeping a, b, c and g in their relative order leaves one move, h from 4 to 2; keeping a, b
    // and h would leave two. Both paths read root.h because the parent is the same.
    EXPECT_THAT(linesOf(before, after),
                ElementsAre("moved node root.h -> root.h" + idOf(before, "h") + " (position 4 -> 2)"));
}

TEST(NetworkDiff, NodesAreComparedByIdNotByName)
{
    const AddRefWrapper<Node> before = baseNetwork();
    const AddRefWrapper<Node> after = copyOf(before);
    removeNode(after, "c");
    addNode(after, "c"); // a new node of an old name
    const std::vector<std::string> lines = linesOf(before, after);
    // Both lines show the path root.c, but the ids differ because addNode() creates a new node.
    // Matching by name would have found no change here.
    EXPECT_THAT(lines, ElementsAre("removed node root.c" + idOf(before, "c"), "added node root.c" + idOf(after, "c")));
}

TEST(NetworkDiff, RefusesNetworksWithASharedId)
{
    const AddRefWrapper<Node> before = baseNetwork();
    const AddRefWrapper<Node> after = copyOf(before);
    ASSERT_TRUE(nodeAt(after, "b")->setId(nodeAt(after, "a")->getId()));
    NetworkDiff diff;
    const Quorl::StatusStr status = NetworkDiff::compare(before, after, &diff);
    ASSERT_TRUE(!status);
    // The message has to tell which side is refused, the shared id and the paths of both nodes
    // that have it.
    EXPECT_EQ(std::string(status.getErrorString()), "the new network: two nodes have the id " +
                                                        std::string(nodeAt(after, "a")->getId()) +
                                                        ": root.a and root.b");
    EXPECT_TRUE(!NetworkDiff::compare(before, AddRefWrapper<Node>(), &diff));
}

} // namespace
