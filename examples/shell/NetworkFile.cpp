// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "NetworkFile.h"

#include "DataFlowLoop.h"
#include "Document.h"
#include "DocumentNode.h"
#include "HostCompound.h"
#include "ShellStatus.h"

#include <quorl/NetworkClipboard.h>
#include <quorl/NetworkFactory.h>
#include <quorl/NetworkReader.h>
#include <quorl/NetworkWriter.h>
#include <quorl/Node.h>
#include <quorl/Port.h>

namespace QuorlShell {

namespace {

// The classes whose hooks enforce the shell's rules; data types come from the
// document's runtime, as the base factory takes them.
class ShellNetworkFactory : public Quorl::NetworkFactory {
public:
    using Quorl::NetworkFactory::NetworkFactory;

    // The second argument is ignored, so each node made through this factory is a DocumentNode,
    // whatever the caller passes there.
    Quorl::AddRefWrapper<Quorl::Node> createNode(const char* name, const char*) override
    {
        return DocumentNode::createNew(getContainer(), name);
    }
    // The compound is attached to the node that is to own it, which therefore has to exist first.
    Quorl::AddRefWrapper<Quorl::Compound> createCompound(const Quorl::AddRefWrapper<Quorl::Node>& owner) override
    {
        return HostCompound::attachTo(owner);
    }
};

} // namespace

Quorl::StatusStr saveNetworkFile(const Quorl::AddRefWrapper<Quorl::Node>& root, const std::string& path)
{
    return Quorl::NetworkWriter::writeFile(root, path.c_str());
}

Quorl::StatusStr loadNetworkFile(Document& document, const std::string& path, bool allowLoops)
{
    // The factory works on the document itself, so new nodes belong to it from the start, though
    // its root node stays the old one until the end.
    ShellNetworkFactory factory(&document);
    Quorl::AddRefWrapper<Quorl::Node> root;
    // The result is held only in this local handle, so each early return below leaves the
    // document's root node in place.
    const Quorl::StatusStr status = Quorl::NetworkReader::readFile(path.c_str(), factory, &root);
    if (!status)
        return status;
    // Every command works in compounds, beginning with the root node's.
    if (!root->isCompound())
        return error(path + ": the root node " + root->getName() + " is no compound node, which a document's root is");
    if (!allowLoops) {
        // The search runs once over the finished network rather than at each connection, and an
        // empty result means there is no loop. The ports it returns go into the message to show
        // where the loop runs.
        std::vector<Quorl::AddRefWrapper<Quorl::Port>> loop = findAnyDataFlowLoop(root);
        if (!loop.empty())
            return error(path + ": data flows in a loop: " + describeLoop(loop) + " (--allow-cycles permits loops)");
    }
    // This comes last because it is the step that gives up the old network; nothing after it can
    // fail.
    document.replaceRootNode(root);
    return {};
}

Quorl::StatusStr pasteFragment(Document& document, const std::string& clipboard,
                               const Quorl::AddRefWrapper<Quorl::Compound>& target,
                               std::vector<Quorl::AddRefWrapper<Quorl::Node>>& pasted, PasteCounts& counts)
{
    ShellNetworkFactory factory(&document);
    Quorl::NetworkClipboard::PasteReport report;
    // Connections from outside the copied nodes are tried again, and the report counts how many
    // were made and how many dropped.
    const Quorl::StatusStr status = Quorl::NetworkClipboard::paste(
        clipboard, target, factory, &pasted, Quorl::NetworkClipboard::kKeepOutsideConnections, &report);
    // The order follows the fields of PasteCounts, made before dropped. The counts are filled in
    // before the status is looked at, so a caller should check the status first.
    counts = {report.outsideConnectionsMade, report.outsideConnectionsDropped};
    return status;
}

Quorl::StatusStr duplicateInPlace(Document& document, const std::vector<Quorl::AddRefWrapper<Quorl::Node>>& nodes,
                                  std::vector<Quorl::AddRefWrapper<Quorl::Node>>& copies)
{
    ShellNetworkFactory factory(&document);
    // No clipboard text or target is needed, as the nodes themselves say what to copy and where;
    // the copies come back through the last argument.
    return Quorl::NetworkClipboard::duplicate(nodes, factory, &copies);
}

} // namespace QuorlShell
