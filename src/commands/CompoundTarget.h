// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_COMPOUNDTARGET_H
#define QUORL_COMPOUNDTARGET_H

#include <quorl/AddRefWrapper.h>
#include <quorl/Compound.h>

#include <string>

namespace Quorl {

class Container;

/// The compound a compound command works on, chosen by its owner node's path.
struct CompoundTarget {
    Container* container = nullptr; ///< the document; not owned
    std::string path;               ///< the owner node's path as last given
    AddRefWrapper<Compound> compound;

    /// Remembers `document` and `ownerPath` and takes the compound of the node
    /// there. False for a null argument (nothing changes) or a node without
    /// compound (which leaves none); true, keeping the compound, when no node
    /// has that path.
    bool choose(Container* document, const char* ownerPath);
};

} // namespace Quorl

#endif
