// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "registry/HostRegistry.h"

namespace Quorl {

HostRegistry& hostRegistry()
{
    static HostRegistry registry;
    return registry;
}

} // namespace Quorl
