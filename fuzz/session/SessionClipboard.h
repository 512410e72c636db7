// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FUZZ_SESSIONCLIPBOARD_H
#define QUORL_FUZZ_SESSIONCLIPBOARD_H

#include "session/SessionHost.h"

#include <quorl/StatusStr.h>

#include <string>
#include <vector>

namespace QuorlFuzz {

/// What a paste or a duplicate did.
struct PasteOutcome {
    Quorl::StatusStr status;
    std::vector<AddRefWrapper<Quorl::Node>> pasted; ///< the new nodes, in order
    int outsideMade = 0;                            ///< connections across the copy's edge made again
    int outsideDropped = 0;                         ///< and those not made
};

/// The copy, paste and duplicate of libQuorlFormat, as the edit session calls
/// them. A build without libQuorlFormat has no clipboard: clipboardBuilt() is
/// false there and the session's clipboard steps do nothing.
class SessionClipboard {
public:
    static bool clipboardBuilt();
    /// The fragment of `nodes`; empty as the clipboard's copy is.
    static std::string copy(const std::vector<AddRefWrapper<Quorl::Node>>& nodes);
    /// Pastes `text` into `target`, making nodes and compounds of the
    /// session's kinds for `document`, whose hooks then refuse and edit as
    /// the session tells them.
    static PasteOutcome paste(const std::string& text, const AddRefWrapper<Quorl::Compound>& target,
                              SessionDocument& document, bool keepOutside);
    /// Duplicates `nodes` in their compound, as paste makes its nodes.
    static PasteOutcome duplicate(const std::vector<AddRefWrapper<Quorl::Node>>& nodes, SessionDocument& document);
    /// How far a duplicate's position moves along each axis.
    static double duplicateOffset();
    /// Whether a network file can hold the network below `root`.
    static bool fileCanHold(const AddRefWrapper<Quorl::Node>& root);
};

} // namespace QuorlFuzz

#endif
