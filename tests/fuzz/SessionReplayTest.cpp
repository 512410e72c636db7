// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "CorpusFiles.h"
#include "session/EditSession.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace QuorlFuzz;

namespace {

// Steps left out until the faults they meet are mended; the checks stay on.
constexpr std::uint32_t kExcludedSteps = 0;

// Runs one session and, when a check breaks, reports the steps that led there.
void expectSound(const std::vector<std::uint8_t>& bytes, const std::string& name)
{
    SessionOptions options;
    options.excluded = kExcludedSteps;
    const SessionOutcome outcome = runEditSession(bytes.data(), bytes.size(), options);
    if (outcome.failure.empty())
        return;
    options.trace = true;
    const SessionOutcome traced = runEditSession(bytes.data(), bytes.size(), options);
    ADD_FAILURE() << name << ": " << outcome.failure << "\nsteps:\n" << traced.trace;
}

} // namespace

TEST(FuzzReplay, CommittedEditSessionCorpusPassesEveryCheck)
{
    const std::vector<QuorlFuzzReplay::CorpusFile> files = QuorlFuzzReplay::readCorpus("edit-session");
    for (const QuorlFuzzReplay::CorpusFile& file : files)
        expectSound(file.bytes, file.name);
    EXPECT_GT(files.size(), 0u);
}

// Thousands of random sessions from one seed: the same sessions on every run.
TEST(FuzzReplay, FixedSeedRandomSessionsPassEveryCheck)
{
    std::mt19937 random(20261224u);
    std::uniform_int_distribution<int> length(16, 600);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int session = 0; session < 3000; ++session) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length(random)));
        for (std::uint8_t& value : bytes)
            value = static_cast<std::uint8_t>(byte(random));
        expectSound(bytes, "random session " + std::to_string(session));
        if (HasFailure())
            return;
    }
}
