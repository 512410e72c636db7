// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Commands that save the document to a network file and load one in its place.

#include "Commands.h"

#include "Document.h"
#include "EditorNotices.h"
#include "NetworkFile.h"
#include "VerboseEditor.h"

#include <quorl/Node.h>

#include <iostream>

namespace QuorlShell {

Quorl::StatusStr saveDocument(Session& session, const Arguments& arguments)
{
    const Quorl::StatusStr status = saveNetworkFile(session.document.getRootNode(), arguments[0]);
    if (!status)
        return status;
    std::cout << "saved the network to " << arguments[0] << '\n';
    return {};
}

// The undo records name nodes of the network that goes, so the history goes with it.
Quorl::StatusStr loadDocument(Session& session, const Arguments& arguments)
{
    const Quorl::StatusStr status = loadNetworkFile(session.document, arguments[0]);
    if (!status)
        return status;
    session.history.clear();
    registerWithEveryNode(*session.document.getRootNode(), session.editor);
    std::cout << "loaded the network of " << arguments[0] << "; the undo history is cleared\n";
    return {};
}

} // namespace QuorlShell
