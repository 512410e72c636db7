// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// The blocked sequence behind node lists must behave exactly as a vector
// under any mix of appends and erasures, across block boundaries, and
// however it is read: in order, out of order, or by search.

#include "model/BlockedVector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using Quorl::BlockedVector;

namespace {

void expectSame(const BlockedVector<std::uint32_t>& blocked, const std::vector<std::uint32_t>& plain)
{
    ASSERT_EQ(blocked.size(), plain.size());
    for (std::size_t position = 0; position < plain.size(); ++position)
        ASSERT_EQ(blocked[position], plain[position]) << "at " << position;
    std::vector<std::uint32_t> visited;
    blocked.forEach([&visited](std::uint32_t value) { visited.push_back(value); });
    EXPECT_EQ(visited, plain);
}

} // namespace

TEST(BlockedVector, InsertionsAndErasuresAnywhereMatchAVector)
{
    std::mt19937 random(25);
    BlockedVector<std::uint32_t> blocked;
    std::vector<std::uint32_t> plain;
    std::uint32_t next = 0;
    // Grows past several blocks, shrinks to nothing, grows again: erasures at
    // the front, the back and anywhere, with reads out of order in between.
    for (const std::size_t target : {3000u, 10u, 0u, 2500u, 700u, 6000u}) {
        // Every third entry goes in at a place of its own, so blocks also split.
        while (plain.size() < target) {
            const std::size_t position = next % 3 == 0 ? random() % (plain.size() + 1) : plain.size();
            blocked.insertAt(position, next);
            plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(position), next++);
        }
        while (plain.size() > target) {
            const std::size_t choice = random() % 3;
            const std::size_t position = choice == 0 ? 0 : choice == 1 ? plain.size() - 1 : random() % plain.size();
            blocked.eraseAt(position);
            plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(position));
            if (!plain.empty()) {
                const std::size_t probe = random() % plain.size();
                ASSERT_EQ(blocked[probe], plain[probe]);
            }
        }
        expectSame(blocked, plain);
    }
}

TEST(BlockedVector, SearchesFindWhatAVectorWouldFind)
{
    BlockedVector<std::uint32_t> blocked;
    std::vector<std::uint32_t> plain;
    for (std::uint32_t value = 0; value < 5000; value += 3) {
        blocked.push_back(value);
        plain.push_back(value);
    }
    // Erased entries leave gaps in the values and short blocks behind.
    for (std::size_t position = 100; position < 1200; position += 7) {
        blocked.eraseAt(position);
        plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(position));
    }
    for (std::uint32_t value = 0; value < 5100; ++value) {
        const auto expected =
            static_cast<std::size_t>(std::lower_bound(plain.begin(), plain.end(), value) - plain.begin());
        ASSERT_EQ(blocked.lowerBound(value), expected) << "for " << value;
    }
    const auto isMultipleOf = [](std::uint32_t divisor) {
        return [divisor](std::uint32_t value) { return value > 0 && value % divisor == 0; };
    };
    for (const std::uint32_t divisor : {7u, 1000u, 4999u, 6000u}) {
        const auto expected =
            static_cast<std::size_t>(std::find_if(plain.begin(), plain.end(), isMultipleOf(divisor)) - plain.begin());
        EXPECT_EQ(blocked.findIf(isMultipleOf(divisor)), expected) << "for " << divisor;
    }
    EXPECT_EQ(blocked.takeAll(), plain);
    EXPECT_EQ(blocked.size(), 0u);
}
