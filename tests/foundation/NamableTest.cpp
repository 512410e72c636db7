// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Namable.h>

#include <gtest/gtest.h>

#include <string>

using namespace Quorl;

namespace {

// Overrides getName so the copy constructor and assignment can be seen to use it.
class Prefixed : public Namable {
public:
    const char* getName() const override { return "virtual-name"; }
};

} // namespace

TEST(Namable, SetAndAppendIgnoreNull)
{
    Namable name("abc");
    name.setName(nullptr);
    name.appendString(nullptr);
    EXPECT_STREQ(name.getName(), "abc");
    name.appendString("def");
    EXPECT_STREQ(name.getName(), "abcdef");
    name.setName("");
    EXPECT_STREQ(name.getName(), "");
    EXPECT_STREQ(Namable().getName(), "");
}

TEST(Namable, EqualityIsExactOnStoredNames)
{
    EXPECT_TRUE(Namable("abc") == Namable("abc"));
    EXPECT_FALSE(Namable("abc") == Namable("ABC"));
    EXPECT_FALSE(Namable("abc") == Namable("abc "));
    // Equality ignores the virtual getName: the stored name of Prefixed is empty.
    EXPECT_TRUE(Prefixed() == Namable());
}

TEST(Namable, CopyAndAssignmentGoThroughVirtualGetName)
{
    Prefixed source;
    Namable copy(source);
    EXPECT_STREQ(copy.getName(), "virtual-name");

    Namable target("old");
    target = source;
    EXPECT_STREQ(target.getName(), "virtual-name");
}
