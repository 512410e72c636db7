// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

using namespace Quorl;

namespace {

// A version 4 id in canonical form: the character at index 14 is 4 and the one at index 19 is a.
// Most of the refused cases below differ from it in one respect.
constexpr const char* kId = "0f8fad5b-d9cb-469f-a165-70867728950e";

bool isVersion4Text(const std::string& id)
{
    // The length comes first so that the fixed indexes 14 and 19 read below are in range.
    if (id.size() != 36)
        return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        // strchr also matches the terminating null of the digit string, so an embedded null
        // character has to be refused separately.
        if (hyphen ? id[i] != '-' : std::strchr("0123456789abcdef", id[i]) == nullptr || id[i] == '\0')
            return false;
    }
    return id[14] == '4' && std::strchr("89ab", id[19]) != nullptr;
}

} // namespace

TEST(NodeId, NewNodesHaveDistinctRandomVersion4Ids)
{
    // Kept across all iterations, so an id that repeats any earlier one makes insert report false.
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        const AddRefWrapper<Node> node = Node::createNew(nullptr, "n");
        const std::string id = node->getId();
        EXPECT_TRUE(isVersion4Text(id)) << id;
        EXPECT_EQ(id, node->getIdText().data());
        EXPECT_TRUE(seen.insert(id).second) << id;
    }
}

TEST(NodeId, SetIdTakesOnlyTheCanonicalLowercaseForm)
{
    struct Case {
        const char* id;
        bool taken;
    };
    // Only the form counts, not the version: the all-zero and version 1 texts are taken. The case
    // with the first hyphen one place late still has 36 characters, so a length check alone would
    // not catch it.
    const Case cases[] = {
        {kId, true},
        {"00000000-0000-0000-0000-000000000000", true},
        {"6ba7b810-9dad-11d1-80b4-00c04fd430c8", true}, // version 1
        {nullptr, false},
        {"", false},
        {"0F8FAD5B-D9CB-469F-A165-70867728950E", false},
        {"0f8fad5b-d9cb-469f-a165-70867728950", false},
        {"0f8fad5b-d9cb-469f-a165-70867728950e0", false},
        {"0f8fad5bd-9cb-469f-a165-70867728950e", false},
        {"0f8fad5b-d9cb-469f-a165-70867728950g", false},
        {"{0f8fad5b-d9cb-469f-a165-70867728950e}", false},
        {"0f8fad5b d9cb 469f a165 70867728950e", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id ? c.id : "null");
        const AddRefWrapper<Node> node = Node::createNew(nullptr, "n");
        // Copied, because setId rewrites the text behind the returned pointer; a kept pointer
        // could not show that a refusal left the old id alone.
        const std::string before = node->getId();
        EXPECT_EQ(node->setId(c.id), c.taken);
        EXPECT_STREQ(node->getId(), c.taken ? c.id : before.c_str());
    }
}

TEST(NodeId, TheTextHandedOutFollowsTheNodesId)
{
    const AddRefWrapper<Node> node = Node::createNew(nullptr, "n");
    const char* text = node->getId();
    ASSERT_TRUE(node->setId(kId));
    // This compares pointers: the address stays the same across setId, so text obtained earlier
    // now reads as the new id.
    EXPECT_EQ(node->getId(), text);
    EXPECT_STREQ(text, kId);
}

TEST(NodeId, StaysThroughRenameMoveAndAssignment)
{
    const AddRefWrapper<Node> root = Node::createNew(nullptr, "Root");
    const AddRefWrapper<Compound> top = Compound::createNew(root, nullptr);
    const AddRefWrapper<Node> group = Node::createNew(nullptr, "G");
    const AddRefWrapper<Compound> inside = Compound::createNew(group, nullptr);
    const AddRefWrapper<Node> node = Node::createNew(nullptr, "A");
    top->nodes().add(group);
    top->nodes().add(node);
    const std::string id = node->getId();

    node->setName("B");
    EXPECT_EQ(node->getId(), id);
    ASSERT_TRUE(top->nodes().remove(node));
    ASSERT_TRUE(inside->nodes().add(node));
    EXPECT_EQ(node->getId(), id);

    // An assigned node shares the other's lists but stays itself.
    const AddRefWrapper<Node> other = Node::createNew(nullptr, "O");
    // A copy again, so the check after the assignment compares with the old text and not with the
    // node's current one.
    const std::string otherId = other->getId();
    *other = *node;
    EXPECT_EQ(other->getId(), otherId);
    EXPECT_EQ(node->getId(), id);
}
