// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// A program built against the installed package: it must compile with the
// installed headers, link with the installed library and run.
#include <quorl/Quorl.h>

#include <cstdio>
#include <cstring>

static_assert(__cplusplus >= 201703L, "consumers of Quorl compile as C++17 or later");

int main()
{
    Quorl::StatusStr status("Can't find port %s on %s", "out", "NodeA");
    if (std::strcmp(status.getErrorString(), "Can't find port out on NodeA") != 0) {
        std::printf("unexpected status text: %s\n", status.getErrorString());
        return 1;
    }
    // The installed header and the installed library come from one build.
    if (std::strcmp(Quorl::getVersionString(), QUORL_VERSION_STRING) != 0) {
        std::printf("library version %s, header version %s\n", Quorl::getVersionString(), QUORL_VERSION_STRING);
        return 1;
    }
    Quorl::PropertyList record;
    record.addStringPair("Output", "Root.A.out");
    std::printf("installed package works: %s\n", record.getStringPairValue("Output"));
    return 0;
}
