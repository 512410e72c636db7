// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "PathLookup.h"
#include "ShellStatus.h"

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/Namable.h>
#include <quorl/Node.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

namespace QuorlShell {

namespace {

// Why `path` names no node: the first name along it that does not resolve.
Quorl::StatusStr explainMissingNode(Quorl::Container& document, const std::string& path)
{
    // Only the first error below uses this name, when the path does not even begin at the root.
    std::string rootName = document.getRootNode()->getName();
    std::string reached;
    std::size_t start = 0;
    // Looks up ever longer prefixes of the path: for Root.Sub.x it tries Root, then Root.Sub, then
    // Root.Sub.x, and stops at the first that finds nothing.
    while (start <= path.size()) {
        std::size_t dot = path.find('.', start);
        std::string name = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        std::string next = reached.empty() ? name : reached + "." + name;
        if (!document.findNodeFromPath(next.c_str())) {
            if (reached.empty())
                return error("paths start at the root node " + rootName + ", not at " + name);
            // `reached` was found on the round before, so this lookup's result is used without a
            // null test.
            if (!document.findNodeFromPath(reached.c_str())->isCompound())
                return error(reached + " is not a compound node, so it holds no node " + name);
            return error(reached + " has no node named " + name);
        }
        reached = next;
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    // Comes into play only if each prefix resolves after all; it keeps the function from ending
    // without an error.
    return error("no node at " + path);
}

} // namespace

// The library passes over a path's empty names ("Root.a." finds Root.a), so a
// slip of the keyboard would act on another node than the one written.
Quorl::StatusStr checkPathNames(const std::string& path)
{
    // Must come first: front() and back() below are undefined on an empty string.
    if (path.empty())
        return error("the path is empty");
    if (path.front() == '.' || path.back() == '.' || path.find("..") != std::string::npos)
        return error(path + " holds an empty name: a path joins names with single dots");
    return {};
}

// The path is walked name by name only after the lookup has failed, to word the error. A path that
// fails the name check leaves `node` untouched.
Quorl::StatusStr findNode(Quorl::Container& document, const std::string& path, Quorl::AddRefWrapper<Quorl::Node>& node)
{
    Quorl::StatusStr status = checkPathNames(path);
    if (!status)
        return status;
    node = document.findNodeFromPath(path.c_str());
    return node ? Quorl::StatusStr() : explainMissingNode(document, path);
}

// Two errors are kept apart: findNode explains a path that leads nowhere, and the message here is
// for a node that exists but has no compound.
Quorl::StatusStr findCompound(Quorl::Container& document, const std::string& path,
                              Quorl::AddRefWrapper<Quorl::Compound>& compound)
{
    Quorl::AddRefWrapper<Quorl::Node> node;
    Quorl::StatusStr status = findNode(document, path, node);
    if (!status)
        return status;
    compound = node->getAsCompound();
    return compound ? Quorl::StatusStr() : error(path + " is not a compound node");
}

Quorl::StatusStr findPort(Quorl::Container& document, const std::string& path, Quorl::AddRefWrapper<Quorl::Port>& port)
{
    Quorl::StatusStr status = checkPathNames(path);
    if (!status)
        return status;
    std::string nodePath;
    std::string portName;
    // Root.add1.sum gives the node path Root.add1 and the port name sum. Since the whole path has
    // passed checkPathNames, neither half can be empty here; a lone Root has no dot and is
    // refused.
    if (!splitLastName(path, nodePath, portName))
        return error(path + " is not a port path (NODE.PORT)");
    Quorl::AddRefWrapper<Quorl::Node> node;
    status = findNode(document, nodePath, node);
    if (!status)
        return status;
    // The node is found; its port lists answer by name, without walking the path again.
    port = node->outputs()[portName.c_str()];
    // Inputs are asked only when no output has the name, so an output hides an input of the same
    // name.
    if (!port)
        port = node->inputs()[portName.c_str()];
    return port ? Quorl::StatusStr() : error(nodePath + " has no port named " + portName);
}

// Cuts at the last dot and leaves both results untouched when there is none. It does not look for
// empty names ("Root." would give an empty `name`), so addNode and findPort call checkPathNames
// first.
bool splitLastName(const std::string& path, std::string& parentPath, std::string& name)
{
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return false;
    parentPath = path.substr(0, dot);
    name = path.substr(dot + 1);
    return true;
}

// The text is a string of its own, which lets renameNode keep the old path for its message after
// the name has changed.
std::string pathOf(Quorl::Node& node)
{
    return node.getFullPathName().getName();
}

std::string pathOf(const Quorl::Port& port)
{
    return port.getFullPathName().getName();
}

} // namespace QuorlShell
