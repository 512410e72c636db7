// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_UNIQUENODENAME_H
#define QUORL_UNIQUENODENAME_H

#include <quorl/Export.h>

#include <string>

namespace Quorl {

/// @addtogroup commands
/// @{

class Compound;

/// `name` when no node of `compound` has it, else `name` with the first number
/// from 1 appended that no node there has: "Blur", "Blur1", "Blur2", ... The
/// scheme by which ungrouping (ExpandCompoundCommand) and pasting
/// (NetworkClipboard) keep node names apart; hosts may use it for their own
/// new nodes. A null `name` counts as "". Costs one lookup per number tried.
QUORL_API std::string uniqueNodeName(Compound& compound, const char* name);

/// @}

} // namespace Quorl

#endif
