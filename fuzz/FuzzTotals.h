// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FUZZ_FUZZTOTALS_H
#define QUORL_FUZZ_FUZZTOTALS_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace QuorlFuzz {

/// What a fuzz target ran, printed to standard error when the process exits,
/// so that a run's totals stand at the end of its log.
class FuzzTotals {
public:
    /// Prints the totals at exit, as "`name`: N operations in M sessions".
    static void reportAtExit(const char* name)
    {
        s_name = name;
        std::atexit(report);
    }

    /// Counts one session of `operations` operations.
    static void count(std::uint64_t operations)
    {
        s_operations += operations;
        ++s_sessions;
    }

private:
    static void report()
    {
        std::fprintf(stderr, "%s: %llu operations in %llu sessions\n", s_name,
                     static_cast<unsigned long long>(s_operations), static_cast<unsigned long long>(s_sessions));
    }

    static inline const char* s_name = "fuzzer";
    static inline std::uint64_t s_operations = 0;
    static inline std::uint64_t s_sessions = 0;
};

} // namespace QuorlFuzz

#endif
