// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// libFuzzer target: every input is a network file for the reader. A broken
// check prints what went wrong and aborts, so that libFuzzer keeps the input.

#include "networkfile/NetworkFileCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string failure = QuorlFuzz::checkNetworkFile(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "network-file fuzzer: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
