// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "CorpusFiles.h"
#include "merge/MergeCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using QuorlFuzzReplay::CorpusFile;
using QuorlFuzzReplay::readCorpus;

// Feeds byte inputs to the merge session check, from the committed corpus and from a seeded
// generator. Each input is one whole session, and an empty failure string means that every check
// held.
TEST(FuzzReplay, CommittedNetworkMergeCorpusKeepsEveryProperty)
{
    const std::vector<CorpusFile> inputs = readCorpus("network-merge");
    for (const CorpusFile& input : inputs)
        EXPECT_EQ(QuorlFuzz::checkMergeSession(input.bytes.data(), input.bytes.size()).failure, "") << input.name;
    // Without this, an empty corpus folder would pass with nothing checked.
    EXPECT_GT(inputs.size(), 0u);
}

// Random sessions from one seed: the same on every run.
TEST(FuzzReplay, FixedSeedMergeSessionsKeepEveryProperty)
{
    std::mt19937 random(20270103u);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 300; ++round) {
        // Lengths run from 16 bytes in round 0 to 215 in round 199, then start again at 16.
        std::vector<std::uint8_t> input(static_cast<std::size_t>(16 + round % 200));
        for (std::uint8_t& value : input)
            value = static_cast<std::uint8_t>(byte(random));
        const QuorlFuzz::MergeOutcome outcome = QuorlFuzz::checkMergeSession(input.data(), input.size());
        ASSERT_EQ(outcome.failure, "") << "round " << round;
    }
}
