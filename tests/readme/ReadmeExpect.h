// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_TESTS_READMEEXPECT_H
#define QUORL_TESTS_READMEEXPECT_H

// The checks that a README example's stated results become: each compares what
// the example computes with what the README says, and reports the README line
// when they differ. The example goes on, so one run reports every difference.

#include <cstdio>
#include <cstring>
#include <string>

namespace ReadmeExpect {

inline int& failures()
{
    static int count = 0;
    return count;
}

inline void fail(int line, const char* expression, const std::string& actual, const std::string& stated)
{
    std::fprintf(stderr, "README.md:%d: %s is %s; the README says %s\n", line, expression, actual.c_str(),
                 stated.c_str());
    ++failures();
}

inline void expectBool(bool actual, bool stated, const char* expression, int line)
{
    if (actual != stated)
        fail(line, expression, actual ? "true" : "false", stated ? "true" : "false");
}

inline void expectInteger(long long actual, long long stated, const char* expression, int line)
{
    if (actual != stated)
        fail(line, expression, std::to_string(actual), std::to_string(stated));
}

inline void expectText(const char* actual, const char* stated, const char* expression, int line)
{
    if (!actual)
        fail(line, expression, "null", '"' + std::string(stated) + '"');
    else if (std::strcmp(actual, stated) != 0)
        fail(line, expression, '"' + std::string(actual) + '"', '"' + std::string(stated) + '"');
}

inline void expectText(const std::string& actual, const char* stated, const char* expression, int line)
{
    expectText(actual.c_str(), stated, expression, line);
}

} // namespace ReadmeExpect

#endif
