// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "TextArguments.h"

#include <cstring>

namespace QuorlPython {

void refuseEmbeddedNul(const char* data, std::size_t size)
{
    // Python's own words for a str it cannot pass on to C.
    if (std::memchr(data, '\0', size))
        throw pybind11::value_error("embedded null character");
}

} // namespace QuorlPython
