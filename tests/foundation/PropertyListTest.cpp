// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/PropertyList.h>

#include <gtest/gtest.h>

using namespace Quorl;

// Pins down how a PropertyList stores ordered string pairs and named child lists: reads by
// position report failure through their return value, lookups by name give null when nothing
// matches, and a child pointer from addChildList stays usable while siblings are added. The later
// tests build small trees to show that copying and assignment duplicate each level, even when the
// source is part of the target. Each test builds its own lists, so they can run in any order.
TEST(PropertyList, NewListIsEmptyAndOutOfRangeWritesNothing)
{
    PropertyList list;
    EXPECT_EQ(list.getNumberOfPairs(), 0);
    EXPECT_EQ(list.getNumberOfChildList(), 0);
    const char* key = "untouched";
    const char* value = "untouched";
    PropertyList* child = nullptr;
    EXPECT_FALSE(list.getStringPairAt(0, &key, &value));
    EXPECT_FALSE(list.getChildListAt(0, &key, &child));
    list.addStringPair("k", "v");
    // With one pair stored, 0 is the only valid index, so -1 and 1 probe both ends of the range.
    EXPECT_FALSE(list.getStringPairAt(-1, &key, &value));
    EXPECT_FALSE(list.getStringPairAt(1, &key, &value));
    EXPECT_STREQ(key, "untouched");
    EXPECT_STREQ(value, "untouched");
    EXPECT_EQ(child, nullptr);
    EXPECT_EQ(list.getStringPairValue("missing"), nullptr);
    EXPECT_EQ(list.getChildList("missing"), nullptr);
}

TEST(PropertyList, DuplicatesAreKeptAndLookupsFindTheFirst)
{
    PropertyList list;
    list.addStringPair("a", "1");
    list.addStringPair("a", "2");
    list.addStringPair("", "empty key");
    EXPECT_EQ(list.getNumberOfPairs(), 3);
    EXPECT_STREQ(list.getStringPairValue("a"), "1");
    EXPECT_STREQ(list.getStringPairValue(""), "empty key");
    const char* key = nullptr;
    const char* value = nullptr;
    // Index 1 reaches the second "a", which the lookup by name can't, since it stops at the first
    // match.
    ASSERT_TRUE(list.getStringPairAt(1, &key, &value));
    EXPECT_STREQ(key, "a");
    EXPECT_STREQ(value, "2");

    PropertyList* first = list.addChildList("c");
    first->addStringPair("which", "first");
    list.addChildList("c")->addStringPair("which", "second");
    // Compares addresses: the lookup hands out the stored child itself, so edits through it change
    // the list.
    EXPECT_EQ(list.getChildList("c"), first);
    const char* name = nullptr;
    PropertyList* second = nullptr;
    ASSERT_TRUE(list.getChildListAt(1, &name, &second));
    EXPECT_STREQ(name, "c");
    EXPECT_STREQ(second->getStringPairValue("which"), "second");
    // The first child pointer survived the addition of its sibling.
    EXPECT_STREQ(first->getStringPairValue("which"), "first");
}

TEST(PropertyList, CopiesAreDeepDownToGrandchildren)
{
    PropertyList original;
    original.addStringPair("k", "v");
    original.addChildList("child")->addChildList("grandchild")->addStringPair("g", "1");

    PropertyList copy(original);
    // A copy that shared either level would raise the original's pair count to 2.
    copy.getChildList("child")->getChildList("grandchild")->addStringPair("g", "2");
    copy.addStringPair("k2", "v2");
    EXPECT_EQ(original.getChildList("child")->getChildList("grandchild")->getNumberOfPairs(), 1);
    EXPECT_EQ(original.getNumberOfPairs(), 1);

    original.getChildList("child")->addStringPair("late", "x");
    EXPECT_EQ(copy.getChildList("child")->getStringPairValue("late"), nullptr);

    PropertyList assigned;
    assigned.addStringPair("old", "gone");
    assigned = copy;
    EXPECT_EQ(assigned.getStringPairValue("old"), nullptr);
    EXPECT_STREQ(assigned.getStringPairValue("k2"), "v2");
    assigned.getChildList("child")->removeAll();
    EXPECT_EQ(copy.getChildList("child")->getNumberOfChildList(), 1);

    // Self-assignment: dropping the old contents before reading the source would lose "k2".
    const PropertyList& alias = assigned;
    assigned = alias;
    EXPECT_STREQ(assigned.getStringPairValue("k2"), "v2");
}

TEST(PropertyList, AssigningADescendantReplacesTheListWithIt)
{
    PropertyList list;
    list.addStringPair("old", "gone");
    PropertyList* child = list.addChildList("child");
    child->addStringPair("k", "v");
    child->addChildList("first")->addStringPair("g", "1");
    child->addChildList("second")->addStringPair("g", "2");

    // The source lives inside the children being replaced.
    list = *child;

    // From here on child must not be used, as the list that held it was replaced; the checks go
    // through list instead.
    EXPECT_EQ(list.getStringPairValue("old"), nullptr);
    EXPECT_STREQ(list.getStringPairValue("k"), "v");
    ASSERT_EQ(list.getNumberOfChildList(), 2);
    EXPECT_STREQ(list.getChildList("first")->getStringPairValue("g"), "1");
    EXPECT_STREQ(list.getChildList("second")->getStringPairValue("g"), "2");
}

TEST(PropertyList, RemoveAllThenReuse)
{
    PropertyList list;
    list.addStringPair("a", "1");
    list.addChildList("c")->addStringPair("b", "2");
    list.removeAll();
    EXPECT_EQ(list.getNumberOfPairs(), 0);
    EXPECT_EQ(list.getNumberOfChildList(), 0);
    list.addStringPair("a", "3");
    list.addChildList("d");
    EXPECT_STREQ(list.getStringPairValue("a"), "3");
    EXPECT_NE(list.getChildList("d"), nullptr);
}
