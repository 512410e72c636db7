// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// libFuzzer target: every input is a quorl-shell script (see ShellScript.h).
// A broken check aborts, so that libFuzzer keeps the input.

#include "shell/ShellScript.h"

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::uint64_t g_lines = 0;

void reportTotals()
{
    std::fprintf(stderr, "shell-script fuzzer: %llu script lines\n", static_cast<unsigned long long>(g_lines));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char directory[] = "/tmp/quorl-shell-fuzz-XXXXXX";
    const std::string problem =
        mkdtemp(directory) ? QuorlFuzz::prepareShellScripts(QUORL_FUZZ_SHELL_PLUGIN, directory) : "no directory";
    if (!problem.empty()) {
        std::fprintf(stderr, "shell-script fuzzer: %s\n", problem.c_str());
        std::abort();
    }
    std::atexit(reportTotals);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string failure = QuorlFuzz::runShellScript(data, size, g_lines);
    if (failure.empty())
        return 0;
    std::fprintf(stderr, "broken check after the script: %s\n", failure.c_str());
    std::abort();
}
