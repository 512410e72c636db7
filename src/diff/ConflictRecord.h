// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_DIFF_CONFLICTRECORD_H
#define QUORL_DIFF_CONFLICTRECORD_H

#include <quorl/NetworkConflict.h>

#include <optional>
#include <string>

namespace Quorl {

/// The data of a NetworkConflict, as the merge fills it in.
struct ConflictRecord {
    NetworkConflict::EKind kind = NetworkConflict::kBothChanged;
    std::string nodeId;
    std::string path;
    std::optional<std::string> ours;
    std::optional<std::string> theirs;
    std::string line;
};

/// NetworkConflict's record: the merge, its friend, fills it in.
struct NetworkConflict::Impl {
    ConflictRecord record;
};

} // namespace Quorl

#endif
