// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "CorpusFiles.h"
#include "session/EditSession.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <regex>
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

// New nodes take random ids, the one thing a session may do differently.
std::string withoutIds(const std::string& trace)
{
    static const std::regex id("(id of [^\\n]* is ).*");
    return std::regex_replace(trace, id, "$1<id>");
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

// A session runs on a fresh document: what earlier sessions of the process did
// (records freed and reused, tables the library keeps aside) must not change
// what it does. The same sessions, run in one order and then in the other,
// take the same steps.
TEST(FuzzReplay, SessionsDoNotDependOnTheSessionsBeforeThem)
{
    std::vector<std::vector<std::uint8_t>> sessions;
    for (const QuorlFuzzReplay::CorpusFile& file : QuorlFuzzReplay::readCorpus("edit-session"))
        sessions.push_back(file.bytes);
    std::mt19937 random(20270104u);
    std::uniform_int_distribution<int> length(16, 600);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int session = 0; session < 400; ++session) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length(random)));
        for (std::uint8_t& value : bytes)
            value = static_cast<std::uint8_t>(byte(random));
        sessions.push_back(bytes);
    }
    SessionOptions options;
    options.excluded = kExcludedSteps;
    options.trace = true;
    std::vector<SessionOutcome> forward;
    for (const std::vector<std::uint8_t>& bytes : sessions)
        forward.push_back(runEditSession(bytes.data(), bytes.size(), options));
    for (std::size_t i = sessions.size(); i-- > 0;) {
        const SessionOutcome again = runEditSession(sessions[i].data(), sessions[i].size(), options);
        SCOPED_TRACE("session " + std::to_string(i));
        EXPECT_EQ(again.failure, forward[i].failure);
        EXPECT_EQ(again.operations, forward[i].operations);
        EXPECT_EQ(withoutIds(again.trace), withoutIds(forward[i].trace));
    }
}
