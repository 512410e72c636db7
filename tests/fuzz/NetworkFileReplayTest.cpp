// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "CorpusFiles.h"
#include "networkfile/NetworkFileCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using QuorlFuzzReplay::CorpusFile;
using QuorlFuzzReplay::readCorpus;

TEST(FuzzReplay, CommittedNetworkFileCorpusPassesEveryCheck)
{
    const std::vector<CorpusFile> inputs = readCorpus("network-file");
    for (const CorpusFile& input : inputs)
        EXPECT_EQ(QuorlFuzz::checkNetworkFile(input.bytes.data(), input.bytes.size()), "") << input.name;
    EXPECT_GT(inputs.size(), 0u);
}

// Each committed file with a few bytes changed, from one seed: the same
// inputs on every run, most of them broken in a new place.
TEST(FuzzReplay, FixedSeedMutatedNetworkFilesPassEveryCheck)
{
    std::mt19937 random(20261224u);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const CorpusFile& file : readCorpus("network-file")) {
        const std::vector<std::uint8_t>& input = file.bytes;
        if (input.empty())
            continue;
        std::uniform_int_distribution<std::size_t> position(0, input.size() - 1);
        for (int round = 0; round < 200; ++round) {
            std::vector<std::uint8_t> mutated = input;
            for (int change = 0; change < 1 + round % 4; ++change)
                mutated[position(random)] = static_cast<std::uint8_t>(byte(random));
            const std::string failure = QuorlFuzz::checkNetworkFile(mutated.data(), mutated.size());
            ASSERT_EQ(failure, "") << std::string(mutated.begin(), mutated.end());
        }
    }
}
