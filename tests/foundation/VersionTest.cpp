// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Version.h>

#include <gtest/gtest.h>

#include <string>

// Compares the library's version string with the header's macro, then rebuilds that macro from its
// numbers: parts 1, 2 and 3 must read "1.2.3".
TEST(Version, LibraryAndHeadersAgreeAndTheStringIsMadeOfTheParts)
{
    EXPECT_STREQ(Quorl::getVersionString(), QUORL_VERSION_STRING);
    const std::string parts = std::to_string(QUORL_VERSION_MAJOR) + "." + std::to_string(QUORL_VERSION_MINOR) +
                              "." + std::to_string(QUORL_VERSION_PATCH);
    EXPECT_EQ(parts, QUORL_VERSION_STRING);
}
