// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_DIFF_CHANGERECORD_H
#define QUORL_DIFF_CHANGERECORD_H

#include <quorl/NetworkChange.h>

#include <optional>
#include <string>

namespace Quorl {

/// The data of a NetworkChange, as the diff fills it in.
struct ChangeRecord {
    NetworkChange::EKind kind = NetworkChange::kNodeAdded;
    std::string nodeId;
    std::string path;
    std::string newPath;
    std::string list;
    std::string key;
    std::string keyOwner;
    std::optional<std::string> oldValue;
    std::optional<std::string> newValue;
    std::string otherNodeId;
    std::string otherPath;
    std::string otherList;
};

/// NetworkChange's record: the diff, its friend, fills it in.
struct NetworkChange::Impl {
    ChangeRecord record;
};

} // namespace Quorl

#endif
