// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NAMEROUTING_H
#define QUORL_NAMEROUTING_H

namespace Quorl {

class NameObserver;

/// Hears the renames of every object a name index marks and tells the index
/// of the list the object stands in, found through the compound (a node) or
/// owner (a port) it names. NameIndex installs it as NameObservation's router.
NameObserver& nameRouting();

} // namespace Quorl

#endif
