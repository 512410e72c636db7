// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/StatusStr.h>

#include <gtest/gtest.h>

#include <string>

using namespace Quorl;

// Checks a status object whose operator! is true when it holds an error, so EXPECT_FALSE(!status)
// means success. What counts is whether a text was given, not its length: an empty string is still
// an error, while null means success. Copies keep their own text, and the formatting constructor
// puts two arguments into a message of limited length.
TEST(StatusStr, SuccessAndErrorStates)
{
    StatusStr success;
    EXPECT_FALSE(!success);
    EXPECT_STREQ(success.getErrorString(), "");

    StatusStr emptyError("");
    EXPECT_TRUE(!emptyError);
    EXPECT_STREQ(emptyError.getErrorString(), "");

    StatusStr fromNull(static_cast<const char*>(nullptr));
    EXPECT_FALSE(!fromNull);
    StatusStr copyOfNull(fromNull);
    EXPECT_FALSE(!copyOfNull);

    StatusStr error("broken");
    error.setErrorString(nullptr);
    EXPECT_FALSE(!error);
    error.setErrorString("again");
    EXPECT_STREQ(error.getErrorString(), "again");
    error.clearError();
    EXPECT_FALSE(!error);
}

TEST(StatusStr, CopyAndAssignmentCopyTheText)
{
    StatusStr error("broken");
    StatusStr copy(error);
    error.setErrorString("changed");
    EXPECT_STREQ(copy.getErrorString(), "broken");

    StatusStr target;
    target = error;
    EXPECT_STREQ(target.getErrorString(), "changed");
    // Assigning a success has to drop the held text, or the target would stay an error.
    target = StatusStr();
    EXPECT_FALSE(!target);

    StatusStr& alias = error;
    error = alias;
    EXPECT_TRUE(!error);
    EXPECT_STREQ(error.getErrorString(), "changed");

    // Setting the text it already holds must not read the text it drops.
    error.setErrorString(error.getErrorString());
    EXPECT_STREQ(error.getErrorString(), "changed");
}

TEST(StatusStr, FormattedErrors)
{
    const char* format = "Can't find port %s on %s in makeConnection";
    EXPECT_STREQ(StatusStr(format, "out", "NodeA").getErrorString(), "Can't find port out on NodeA in makeConnection");
    // A null first argument gives back the format unexpanded, while a null second one prints as
    // nothing, which leaves two spaces after "on".
    EXPECT_STREQ(StatusStr(format, nullptr, "NodeA").getErrorString(), format);
    EXPECT_STREQ(StatusStr(format, "out", nullptr).getErrorString(), "Can't find port out on  in makeConnection");
    EXPECT_FALSE(!StatusStr(nullptr, "out", "NodeA"));
}

TEST(StatusStr, FormattedTextIsCutTo1023Characters)
{
    const std::string longArgument(2000, 'x');
    StatusStr status("%s", longArgument.c_str(), nullptr);
    EXPECT_EQ(std::string(status.getErrorString()), longArgument.substr(0, 1023));
}
