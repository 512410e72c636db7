// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_METADATACHANGE_H
#define QUORL_METADATACHANGE_H

#include <quorl/Metadata.h>

#include "model/EditRecorder.h"

#include <memory>
#include <optional>

namespace Quorl {

/// The recorder of the network `metadata` belongs to, or null (a copy, an
/// object no journal watches, or while nothing records).
EditRecorder* recorderOf(const Metadata& metadata);

/// The journal's record of one key of one object's metadata: it keeps the
/// value the object does not hold now (none for an absent key), so undo and
/// redo are the same exchange, made through Metadata::set and remove, which
/// announce it as any change. `before` is what the key held before the change.
std::unique_ptr<EditAction> metadataChange(const Metadata& metadata, const char* key,
                                           std::optional<MetadataValue> before);

} // namespace Quorl

#endif
