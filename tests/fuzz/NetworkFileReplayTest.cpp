// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "networkfile/NetworkFileCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::vector<std::uint8_t>> networkFileCorpus()
{
    std::vector<std::vector<std::uint8_t>> inputs;
    const std::filesystem::path corpus = std::filesystem::path(QUORL_FUZZ_CORPUS_DIR) / "network-file";
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream file(entry.path(), std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return inputs;
}

} // namespace

TEST(FuzzReplay, CommittedNetworkFileCorpusPassesEveryCheck)
{
    const std::vector<std::vector<std::uint8_t>> inputs = networkFileCorpus();
    for (const std::vector<std::uint8_t>& input : inputs)
        EXPECT_EQ(QuorlFuzz::checkNetworkFile(input.data(), input.size()), "");
    EXPECT_GT(inputs.size(), 0u);
}

// Each committed file with a few bytes changed, from one seed: the same
// inputs on every run, most of them broken in a new place.
TEST(FuzzReplay, FixedSeedMutatedNetworkFilesPassEveryCheck)
{
    std::mt19937 random(20261224u);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const std::vector<std::uint8_t>& input : networkFileCorpus()) {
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
