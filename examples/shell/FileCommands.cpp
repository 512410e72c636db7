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
#include <memory>

namespace QuorlShell {

Quorl::StatusStr saveDocument(Session& session, const Arguments& arguments)
{
    const Quorl::StatusStr status = saveNetworkFile(session.document.getRootNode(), arguments[0]);
    if (!status)
        return status;
    std::cout << "saved the network to " << arguments[0] << '\n';
    return {};
}

// The network that goes is kept whole on the history, so undo gives it back.
Quorl::StatusStr loadDocument(Session& session, const Arguments& arguments)
{
    const Quorl::AddRefWrapper<Quorl::Node> replaced = session.document.getRootNode();
    const Quorl::StatusStr status = loadNetworkFile(session.document, arguments[0], session.allowCycles);
    if (!status)
        return status;
    const Quorl::AddRefWrapper<Quorl::Node> loaded = session.document.getRootNode();
    // The document names its network again once the history holds both.
    session.document.replaceRootNode(replaced);
    session.history.replaceNetwork(loaded, "load " + arguments[0]);
    registerWithEveryNode(*loaded, session.editor);
    std::cout << "loaded the network of " << arguments[0] << '\n';
    return {};
}

} // namespace QuorlShell
