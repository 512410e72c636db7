// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_COMPOUNDPAIRS_H
#define QUORL_SHELL_COMPOUNDPAIRS_H

#include "LocalState.h"

#include <quorl/AddRefWrapper.h>

#include <string>
#include <vector>

namespace Quorl {
class Compound;
class Port;
} // namespace Quorl

namespace QuorlShell {

/// The compound port pairs of a compound at one moment, each side in order:
/// the two port objects of each pair and its name.
struct CompoundPairs {
    struct Pair {
        Quorl::AddRefWrapper<Quorl::Port> inner;
        Quorl::AddRefWrapper<Quorl::Port> outer;
        std::string name;
    };
    std::vector<Pair> inputs;
    std::vector<Pair> outputs;

    static CompoundPairs read(Quorl::Compound& compound);
};

/// Announces the compound port pairs of `compound` that went from `before` to
/// `after`, then those renamed, then those that came.
void announceCompoundPortChanges(const Quorl::AddRefWrapper<Quorl::Compound>& compound, const CompoundPairs& before,
                                 const CompoundPairs& after);

/// The connections of every port of `compound`'s pairs (inner and outer) and
/// of their peers, to tell the editors what a change of the pairs did.
LocalState recordCompoundPortConnections(Quorl::Compound& compound);

} // namespace QuorlShell

#endif
