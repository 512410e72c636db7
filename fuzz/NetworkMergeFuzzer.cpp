// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// libFuzzer target: every input is a base network and two series of edits;
// the diff and the three-way merge of the results must keep their properties.
// A broken property prints what went wrong and aborts, so that libFuzzer
// keeps the input.

#include "FuzzTotals.h"
#include "merge/MergeCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuorlFuzz::FuzzTotals::reportAtExit("network-merge fuzzer");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QuorlFuzz::MergeOutcome outcome = QuorlFuzz::checkMergeSession(data, size);
    QuorlFuzz::FuzzTotals::count(outcome.operations);
    if (!outcome.failure.empty()) {
        std::fprintf(stderr, "network-merge fuzzer: %s\n", outcome.failure.c_str());
        std::abort();
    }
    return 0;
}
