// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Direct edits of nodes: the shell changes the model itself, and the hooks of
// its node and compound classes may refuse. These edits are not commands of the
// library and cannot be undone. Adding a node and making one a compound node
// leave every path as it was, so the undo history stays; renaming and removing
// clear it, since its records name nodes by path and a later node of the same
// name would take the place of the old one.

#include "Commands.h"

#include "Document.h"
#include "DocumentNode.h"
#include "EditRules.h"
#include "HostCompound.h"
#include "PathLookup.h"
#include "ShellStatus.h"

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

// Clears the undo history; says so when there was one.
std::string forgetHistory(Session& session)
{
    bool hadHistory = session.history.nextUndo() || session.history.nextRedo();
    session.history.clear();
    return hadHistory ? " (the undo history is cleared)" : "";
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
    if (!compound->nodes().add(node))
        return error(compoundPath + " refused the node: " + nodeNameRefusal(*compound, name.c_str()));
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
    // Node names have no owner hook, so the shell applies its rule itself.
    status = unlessRefused(nodeNameRefusal(*parent, arguments[1].c_str(), node.get()));
    if (!status)
        return status;
    std::string oldPath = pathOf(*node);
    node->setName(arguments[1].c_str());
    std::cout << "renamed " << oldPath << " to " << pathOf(*node) << forgetHistory(session) << '\n';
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
    // Removing a node from its list also takes its ports out of their peers' connections.
    if (!parent->nodes().remove(node))
        return error(pathOf(*parent->getAsNode()) + " refused to let " + path + " go");
    std::cout << "removed " << path << forgetHistory(session) << '\n';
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
    HostCompound::attachTo(node);
    std::cout << "made " << pathOf(*node) << " a compound node\n";
    return {};
}

} // namespace QuorlShell
