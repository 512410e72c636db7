// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_TOOLS_SHAREDNODES_H
#define QUORL_TOOLS_SHAREDNODES_H

#include <quorl/AddRefWrapper.h>

namespace Quorl {
class Node;
}

/// True when both networks have nodes below their roots but not one node id in
/// common: as when two files of format version 1, which hold no ids, were read
/// (each read gives their nodes new ids), so that a diff or merge by id finds
/// nothing in common.
bool shareNoNode(const Quorl::AddRefWrapper<Quorl::Node>& first, const Quorl::AddRefWrapper<Quorl::Node>& second);

/// The line the programs print, to standard error, in that case.
extern const char* const kNoSharedNodeHint;

#endif
