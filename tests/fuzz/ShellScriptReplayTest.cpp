// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "CorpusFiles.h"
#include "shell/ShellScript.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Replays each committed shell script after one shared setup in a temporary directory, expecting
// an empty failure text from each run.
TEST(FuzzReplay, CommittedShellScriptCorpusLeavesASoundNetwork)
{
    std::string directory = testing::TempDir() + "quorl-shell-replay-XXXXXX";
    // mkdtemp replaces the X characters in place, so directory holds the real path afterwards.
    ASSERT_NE(mkdtemp(directory.data()), nullptr);
    ASSERT_EQ(QuorlFuzz::prepareShellScripts(QUORL_FUZZ_SHELL_PLUGIN, directory), "");
    const std::vector<QuorlFuzzReplay::CorpusFile> files = QuorlFuzzReplay::readCorpus("shell-script");
    std::uint64_t lines = 0;
    for (const QuorlFuzzReplay::CorpusFile& file : files)
        EXPECT_EQ(QuorlFuzz::runShellScript(file.bytes.data(), file.bytes.size(), lines), "") << file.name;
    // Without this an empty corpus would pass unnoticed.
    EXPECT_GT(files.size(), 0u);
    std::filesystem::remove_all(directory);
}
