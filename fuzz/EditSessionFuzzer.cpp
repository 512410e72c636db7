// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// libFuzzer target: every input is an edit session on a fresh document. A
// broken check prints the steps that led to it and aborts, so that libFuzzer
// keeps the input.

#include "FuzzTotals.h"
#include "session/EditSession.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// QUORL_FUZZ_TRACE=1 writes each step to standard error as it starts, for
// reading the steps that lead to a crash when replaying one input.
bool echoSteps()
{
    return std::getenv("QUORL_FUZZ_TRACE") != nullptr;
}

// Leaves steps out while the faults they meet are being mended, e.g.
// QUORL_FUZZ_EXCLUDE=7 for the three commands (see SessionStep).
std::uint32_t excludedSteps()
{
    const char* text = std::getenv("QUORL_FUZZ_EXCLUDE");
    return text ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 0)) : 0u;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuorlFuzz::FuzzTotals::reportAtExit("edit-session fuzzer");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::uint32_t excluded = excludedSteps();
    static const bool echo = echoSteps();
    QuorlFuzz::SessionOptions options;
    options.excluded = excluded;
    options.echo = echo ? stderr : nullptr;
    const QuorlFuzz::SessionOutcome outcome = QuorlFuzz::runEditSession(data, size, options);
    QuorlFuzz::FuzzTotals::count(outcome.operations);
    if (outcome.failure.empty())
        return 0;
    options.trace = true;
    const QuorlFuzz::SessionOutcome traced = QuorlFuzz::runEditSession(data, size, options);
    std::fprintf(stderr, "steps:\n%s\nbroken check: %s\n", traced.trace.c_str(), outcome.failure.c_str());
    std::abort();
}
