// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "foundation/DottedPath.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using Quorl::splitDottedPath;

namespace {

// Runs splitDottedPath over a table of paths and checks which names it puts into a vector. Each
// dot ends a name, even an empty one, but nothing is added for an empty rest after the last dot:
// "Root.A." gives Root and A, and "." gives one empty name.
struct SplitCase {
    // Used as the gtest case name, so it must be unique and free of dots, unlike the path.
    const char* label;
    const char* path;
    std::vector<std::string> names;
};

// Names the case in gtest's messages by its path instead of its raw bytes.
void PrintTo(const SplitCase& splitCase, std::ostream* out)
{
    *out << '"' << splitCase.path << '"';
}

class SplitDottedPath : public testing::TestWithParam<SplitCase> {};

} // namespace

TEST_P(SplitDottedPath, GivesTheNamesBetweenDots)
{
    std::vector<std::string> names;
    splitDottedPath(GetParam().path, names);
    EXPECT_EQ(names, GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(Paths, SplitDottedPath,
                         testing::Values(SplitCase{"ThreeNames", "Root.A.out", {"Root", "A", "out"}},
                                         SplitCase{"AdjacentDots", "Root..A", {"Root", "", "A"}},
                                         SplitCase{"LeadingDot", ".A", {"", "A"}},
                                         SplitCase{"TrailingDot", "Root.A.", {"Root", "A"}},
                                         SplitCase{"EmptyPath", "", {}}, SplitCase{"SingleName", "Root", {"Root"}},
                                         SplitCase{"OnlyDot", ".", {""}}, SplitCase{"TwoDots", "..", {"", ""}}),
                         [](const testing::TestParamInfo<SplitCase>& info) { return info.param.label; });

TEST(SplitDottedPathAppend, KeepsNamesAlreadyInTheSequence)
{
    // The split appends and does not clear, so a caller that wants only the new names has to pass
    // an empty vector.
    std::vector<std::string> names{"first"};
    splitDottedPath("a.b", names);
    EXPECT_EQ(names, (std::vector<std::string>{"first", "a", "b"}));
}
