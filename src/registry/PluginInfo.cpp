// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/PluginInfo.h>

namespace Quorl {

PluginInfo::~PluginInfo() = default;

} // namespace Quorl
