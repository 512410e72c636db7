// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FREENODENAME_H
#define QUORL_FREENODENAME_H

#include <functional>
#include <string>

namespace Quorl {

/// `name` unless `taken` says so, else `name` with the first number from 1
/// appended that is not taken: the scheme of uniqueNodeName, for callers that
/// also count names not yet in any list.
std::string firstFreeName(const std::string& name, const std::function<bool(const std::string&)>& taken);

} // namespace Quorl

#endif
