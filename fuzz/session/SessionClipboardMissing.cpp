// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// The session's clipboard in a build without libQuorlFormat: there is none.

#include "session/SessionClipboard.h"

#include <quorl/Node.h>
#include <quorl/Port.h>

namespace QuorlFuzz {

// Answers each clipboard call without touching the nodes or the document it is given. It defines
// the same members as SessionClipboard.cpp, so a build links one of the two. A caller asks
// clipboardBuilt() first, because the other answers are only placeholders.
bool SessionClipboard::clipboardBuilt()
{
    return false;
}

std::string SessionClipboard::copy(const std::vector<AddRefWrapper<Quorl::Node>>&)
{
    return std::string();
}

PasteOutcome SessionClipboard::paste(const std::string&, const AddRefWrapper<Quorl::Compound>&, SessionDocument&, bool)
{
    // The node list stays empty and the counts 0; the message in the status is the whole result.
    PasteOutcome outcome;
    outcome.status = Quorl::StatusStr("this build has no libQuorlFormat");
    return outcome;
}

PasteOutcome SessionClipboard::duplicate(const std::vector<AddRefWrapper<Quorl::Node>>&, SessionDocument&)
{
    PasteOutcome outcome;
    outcome.status = Quorl::StatusStr("this build has no libQuorlFormat");
    return outcome;
}

double SessionClipboard::duplicateOffset()
{
    return 0.0;
}

bool SessionClipboard::fileCanHold(const AddRefWrapper<Quorl::Node>&)
{
    return false;
}

} // namespace QuorlFuzz
