// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "shell/ShellScript.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

TEST(FuzzReplay, CommittedShellScriptCorpusLeavesASoundNetwork)
{
    std::string directory = testing::TempDir() + "quorl-shell-replay-XXXXXX";
    ASSERT_NE(mkdtemp(directory.data()), nullptr);
    ASSERT_EQ(QuorlFuzz::prepareShellScripts(QUORL_FUZZ_SHELL_PLUGIN, directory), "");
    const std::filesystem::path corpus = std::filesystem::path(QUORL_FUZZ_CORPUS_DIR) / "shell-script";
    int replayed = 0;
    std::uint64_t lines = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_EQ(QuorlFuzz::runShellScript(bytes.data(), bytes.size(), lines), "") << entry.path().filename();
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
    std::filesystem::remove_all(directory);
}
