// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Direct edits of nodes: the shell changes the model itself, and the hooks of
// its node and compound classes may refuse. Each edit is one step of the
// library's edit journal, which takes it back exactly. Adding and removing a
// node go through the part of the network they change, before and after
// (LocalState), which makes the change and tells the editors of each step.

#include "Commands.h"

#include "Document.h"
#include "DocumentNode.h"
#include "EditRules.h"
#include "EditorNotices.h"
#include "HostCompound.h"
#include "LocalState.h"
#include "PathLookup.h"
#include "ShellStatus.h"
#include "VerboseEditor.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeDefinition.h>
#include <quorl/NodeLibrary.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>
#include <quorl/Runtime.h>

#include <iostream>
#include <memory>

namespace QuorlShell {

namespace {

Quorl::AddRefWrapper<Quorl::NodeDefinition> findDefinition(Quorl::NodeLibrary& library, const std::string& name)
{
    for (int i = 0; i < library.getNumberOfNodes(); ++i) {
        if (name == library.getNodeAt(i)->getName())
            return library.getNodeAt(i);
    }
    return {};
}

// The definition of the node kind "Library/name" of the runtime.
Quorl::StatusStr findNodeKind(Session& session, const std::string& kindName,
                              Quorl::AddRefWrapper<Quorl::NodeDefinition>& kind)
{
    std::size_t slash = kindName.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == kindName.size())
        return error("a node kind is written LIBRARY/KIND, e.g. Math/add, not " + kindName);
    std::string libraryName = kindName.substr(0, slash);
    std::string name = kindName.substr(slash + 1);
    Quorl::AddRefWrapper<Quorl::NodeLibrary> library = session.runtime.findLibrary(libraryName.c_str());
    if (!library)
        return error("unknown node library " + libraryName);
    kind = findDefinition(*library, name);
    if (!kind)
        return error("unknown node kind " + kindName + ": library " + libraryName + " has no " + name);
    return {};
}

// The node at `path` and the compound it stands in; the root node, which
// stands in none, gives the error `rootRefusal`.
Quorl::StatusStr findChildNode(Session& session, const std::string& path, const char* rootRefusal,
                               Quorl::AddRefWrapper<Quorl::Node>& node, Quorl::AddRefWrapper<Quorl::Compound>& parent)
{
    Quorl::StatusStr status = findNode(session.document, path, node);
    if (!status)
        return status;
    parent = node->getParentCompound();
    return parent ? Quorl::StatusStr() : error(rootRefusal);
}

} // namespace

Quorl::StatusStr addNode(Session& session, const Arguments& arguments)
{
    Quorl::StatusStr status = checkPathNames(arguments[0]);
    if (!status)
        return status;
    std::string compoundPath;
    std::string name;
    if (!splitLastName(arguments[0], compoundPath, name))
        return error(arguments[0] + " names no place in a compound (COMPOUND.NAME)");
    status = unlessRefused(nameRefusal(name));
    if (!status)
        return status;
    Quorl::AddRefWrapper<Quorl::Compound> compound;
    status = findCompound(session.document, compoundPath, compound);
    if (!status)
        return status;
    Quorl::AddRefWrapper<Quorl::NodeDefinition> kind;
    status = findNodeKind(session, arguments[1], kind);
    if (!status)
        return status;

    Quorl::AddRefWrapper<Quorl::Node> node = DocumentNode::createNew(&session.document, name.c_str());
    node->setNodeTypeName(arguments[1].c_str());
    status = kind->addPortsTo(*node, session.runtime);
    if (!status)
        return status;
    LocalState before;
    before.placeNode(node, {}, -1);
    LocalState after;
    after.placeNode(node, compound, compound->nodes().size());
    const std::string description = "add " + pathOf(*compound->getAsNode()) + "." + name + " " + arguments[1];
    {
        Quorl::EditJournal& journal = session.history.journal();
        const Quorl::EditJournal::Step step(journal, description.c_str());
        if (!after.apply(before)) {
            journal.cancelStep();
            return error(compoundPath + " refused the node: " + nodeNameRefusal(*compound, name.c_str()));
        }
    }
    node->registerEditor(&session.editor);
    std::cout << "added " << pathOf(*node) << " (" << arguments[1] << ")\n";
    return {};
}

Quorl::StatusStr renameNode(Session& session, const Arguments& arguments)
{
    Quorl::AddRefWrapper<Quorl::Node> node;
    Quorl::AddRefWrapper<Quorl::Compound> parent;
    Quorl::StatusStr status = findChildNode(session, arguments[0], "the root node keeps its name", node, parent);
    if (!status)
        return status;
    // Nothing changes, so nothing is recorded for undo.
    if (arguments[1] == node->getName()) {
        std::cout << pathOf(*node) << " is already named " << arguments[1] << '\n';
        return {};
    }
    // Node names have no owner hook, so the shell applies its rule itself.
    status = unlessRefused(nodeNameRefusal(*parent, arguments[1].c_str(), node.get()));
    if (!status)
        return status;
    std::string oldPath = pathOf(*node);
    {
        const std::string description = "rename " + oldPath + " " + arguments[1];
        const Quorl::EditJournal::Step step(session.history.journal(), description.c_str());
        node->setName(arguments[1].c_str());
    }
    announceNode(Quorl::kNodeRenamed, parent, node);
    std::cout << "renamed " << oldPath << " to " << pathOf(*node) << '\n';
    return {};
}

Quorl::StatusStr removeNode(Session& session, const Arguments& arguments)
{
    Quorl::AddRefWrapper<Quorl::Node> node;
    Quorl::AddRefWrapper<Quorl::Compound> parent;
    Quorl::StatusStr status = findChildNode(session, arguments[0], "the root node cannot be removed", node, parent);
    if (!status)
        return status;
    std::string path = pathOf(*node);
    // The node's connections go with it; a compound node keeps what is inside.
    LocalState before;
    before.recordPlacement(node);
    before.recordConnectionsOf(*node, true);
    LocalState after = before.withoutNode(node);
    if (!parent->onNodeRemove(node))
        return error(pathOf(*parent->getAsNode()) + " refused to let " + path + " go");
    const std::string description = "remove " + path;
    Quorl::EditJournal& journal = session.history.journal();
    const Quorl::EditJournal::Step step(journal, description.c_str());
    if (!after.apply(before)) {
        journal.cancelStep();
        return error("the library refused to take " + path + " out with its connections");
    }
    std::cout << "removed " << path << '\n';
    return {};
}

Quorl::StatusStr makeCompound(Session& session, const Arguments& arguments)
{
    Quorl::AddRefWrapper<Quorl::Node> node;
    Quorl::StatusStr status = findNode(session.document, arguments[0], node);
    if (!status)
        return status;
    if (node->isCompound())
        return error(arguments[0] + " is a compound node already");
    {
        const std::string description = "make-compound " + pathOf(*node);
        const Quorl::EditJournal::Step step(session.history.journal(), description.c_str());
        HostCompound::attachTo(node);
    }
    announceNode(Quorl::kNodeChanged, node->getParentCompound(), node);
    std::cout << "made " << pathOf(*node) << " a compound node\n";
    return {};
}

} // namespace QuorlShell
