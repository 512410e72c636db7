// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Version.h>

namespace Quorl {

// Compiled in, so it names the library's version rather than the caller's headers'.
const char* getVersionString()
{
    return QUORL_VERSION_STRING;
}

} // namespace Quorl
