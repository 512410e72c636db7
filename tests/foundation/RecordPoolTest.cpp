// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// The pools give empty slabs back once a size class has come down to a quarter
// of what it holds. A sweep must never give back or hand out again a block
// that is still in use, whatever the order blocks were freed in.

#include "foundation/RecordPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <unordered_set>
#include <vector>

using namespace Quorl;

namespace {

constexpr std::size_t kBlock = 40;

struct Block {
    std::uint64_t stamp;
    char rest[kBlock - sizeof(std::uint64_t)];
};

Block* take(std::uint64_t stamp)
{
    auto* block = static_cast<Block*>(allocateBlock(kBlock));
    block->stamp = stamp;
    std::memset(block->rest, static_cast<int>(stamp & 0x7f), sizeof block->rest);
    return block;
}

bool intact(const Block& block, std::uint64_t stamp)
{
    if (block.stamp != stamp)
        return false;
    for (const char byte : block.rest) {
        if (byte != static_cast<char>(stamp & 0x7f))
            return false;
    }
    return true;
}

} // namespace

TEST(RecordPool, SweepsKeepEveryBlockInUseAndHandOutNoneOfThemAgain)
{
    // Megabytes of blocks, freed in an order that leaves a few in most slabs:
    // every seventh is kept, the rest go from the back and the front in turn.
    constexpr std::uint64_t kCount = 200000;
    std::vector<Block*> blocks;
    for (std::uint64_t stamp = 0; stamp < kCount; ++stamp)
        blocks.push_back(take(stamp));
    std::size_t front = 0;
    std::size_t back = blocks.size();
    for (bool fromBack = true; front < back; fromBack = !fromBack) {
        const std::size_t index = fromBack ? --back : front++;
        if (index % 7 != 0) {
            releaseBlock(blocks[index], kBlock);
            blocks[index] = nullptr;
        }
    }

    std::unordered_set<const Block*> kept;
    for (std::uint64_t stamp = 0; stamp < kCount; ++stamp) {
        if (blocks[stamp]) {
            EXPECT_TRUE(intact(*blocks[stamp], stamp));
            kept.insert(blocks[stamp]);
        }
    }
    // New blocks come from the slabs kept or from new ones, never from a block in use.
    std::vector<Block*> fresh;
    for (std::uint64_t stamp = kCount; stamp < 2 * kCount; ++stamp) {
        fresh.push_back(take(stamp));
        EXPECT_EQ(kept.count(fresh.back()), 0u);
    }
    for (std::uint64_t stamp = 0; stamp < kCount; ++stamp) {
        if (blocks[stamp]) {
            EXPECT_TRUE(intact(*blocks[stamp], stamp));
            releaseBlock(blocks[stamp], kBlock);
        }
    }
    for (std::uint64_t index = 0; index < fresh.size(); ++index) {
        EXPECT_TRUE(intact(*fresh[index], kCount + index));
        releaseBlock(fresh[index], kBlock);
    }
}
