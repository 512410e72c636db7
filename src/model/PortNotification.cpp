// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/PortNotification.h>

namespace Quorl {

PortNotification::~PortNotification() = default;

} // namespace Quorl
