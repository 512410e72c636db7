// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "foundation/PointerCounts.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

using namespace Quorl;

namespace {

// Random counting over enough pointers that runs of collisions form and erased
// slots are refilled from further along their run; after every step each
// pointer's count must be what a plain map says.
TEST(PointerCounts, AgreesWithAMapThroughRandomCounting)
{
    std::vector<int> objects(300);
    std::map<const void*, std::uint32_t> expected;
    PointerCounts counts;
    std::mt19937 random(1225);
    for (int step = 0; step < 20000; ++step) {
        const void* pointer = &objects[random() % objects.size()];
        switch (random() % 4) {
        case 0:
        case 1:
            counts.add(pointer);
            ++expected[pointer];
            break;
        case 2:
            if (expected[pointer] > 0) {
                counts.subtract(pointer);
                --expected[pointer];
            }
            break;
        case 3:
            ASSERT_EQ(counts.take(pointer), expected[pointer]) << "step " << step;
            expected[pointer] = 0;
            break;
        }
        if (step % 97 == 0) {
            for (const int& object : objects)
                ASSERT_EQ(counts.count(&object), expected[&object]) << "step " << step;
        }
        if (step % 5000 == 4999) {
            counts.clear();
            expected.clear();
        }
    }
}

TEST(PointerCounts, AnEmptyTableCountsNothing)
{
    int object = 0;
    PointerCounts counts;
    EXPECT_EQ(counts.count(&object), 0u);
    EXPECT_EQ(counts.take(&object), 0u);
    counts.reserve(1000);
    EXPECT_EQ(counts.count(&object), 0u);
}

} // namespace
