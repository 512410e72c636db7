// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "CompoundPairs.h"

#include "EditorNotices.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include <vector>

namespace QuorlShell {

using Quorl::AddRefWrapper;

namespace {

// The two sides of a compound's pairs: inner and owner list, inputs first.
struct PairLists {
    bool input;
    Quorl::PortList* inner;
    Quorl::PortList* outer;
};

// The entries point into the compound's and its node's own lists rather than copying them, so the
// result is only good while both live and must be read before the lists change.
std::vector<PairLists> pairListsOf(Quorl::Compound& compound)
{
    AddRefWrapper<Quorl::Node> owner = compound.getAsNode();
    return {{true, &compound.innerInputs(), &owner->inputs()}, {false, &compound.innerOutputs(), &owner->outputs()}};
}

// Matches by object identity, not by name, so a port that was renamed is still found as the same
// pair. Null means the port has no pair on this side.
const CompoundPairs::Pair* findPair(const std::vector<CompoundPairs::Pair>& pairs, const Quorl::Port* inner)
{
    for (const CompoundPairs::Pair& pair : pairs) {
        if (pair.inner.get() == inner)
            return &pair;
    }
    return nullptr;
}

} // namespace

CompoundPairs CompoundPairs::read(Quorl::Compound& compound)
{
    CompoundPairs pairs;
    for (const PairLists& lists : pairListsOf(compound)) {
        std::vector<Pair>& side = lists.input ? pairs.inputs : pairs.outputs;
        // Position alone ties the two halves together, and only the inner list's size bounds the
        // loop, so the owner's list must be at least as long. The name is copied, so a later
        // rename leaves this snapshot as it was.
        for (int i = 0; i < lists.inner->size(); ++i)
            side.push_back({(*lists.inner)[i], (*lists.outer)[i], (*lists.inner)[i]->getName()});
    }
    return pairs;
}

void announceCompoundPortChanges(const AddRefWrapper<Quorl::Compound>& compound, const CompoundPairs& before,
                                 const CompoundPairs& after)
{
    // With inputs a, b before and c, d after, where c is b's port renamed, this announces a as
    // removed, c as renamed and d as added. Outputs follow once the inputs are done.
    for (bool input : {true, false}) {
        const std::vector<CompoundPairs::Pair>& was = input ? before.inputs : before.outputs;
        const std::vector<CompoundPairs::Pair>& now = input ? after.inputs : after.outputs;
        for (const CompoundPairs::Pair& pair : was) {
            // The port comes from the earlier snapshot, since the later one no longer lists it.
            if (!findPair(now, pair.inner.get()))
                announceCompoundPort(Quorl::kCompoundPortRemoved, compound, pair.inner);
        }
        for (const CompoundPairs::Pair& pair : now) {
            const CompoundPairs::Pair* old = findPair(was, pair.inner.get());
            if (!old)
                announceCompoundPort(Quorl::kCompoundPortAdded, compound, pair.inner);
            else if (old->name != pair.name)
                announceCompoundPort(Quorl::kCompoundPortRenamed, compound, pair.inner);
        }
    }
}

// The state covers one moment only, so telling what changed takes one call before the edit and
// another after it.
LocalState recordCompoundPortConnections(Quorl::Compound& compound)
{
    LocalState state;
    AddRefWrapper<Quorl::Node> owner = compound.getAsNode();
    state.recordConnectionsOf(*owner, true);
    return state;
}

} // namespace QuorlShell
