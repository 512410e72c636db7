// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "VerboseEditor.h"

#include <quorl/Compound.h>
#include <quorl/Metadata.h>
#include <quorl/Node.h>
#include <quorl/Port.h>

#include <iostream>
#include <string>

namespace QuorlShell {

namespace {

// Turns the library's change callbacks into one line each on standard output. Each callback first
// looks at the flag that setVerbose() sets and does nothing while it is off, so changes made in
// that time are not printed later. When it is on, the callback takes the wording from the helpers
// in the anonymous namespace and the names from the objects it was handed. Only the flag is kept
// between calls.
const char* connectionChangeName(Quorl::ECnxChangeType type)
{
    return type == Quorl::kConnectionAdded ? "added" : "removed";
}

const char* compoundPortChangeName(Quorl::ECompoundPortChangeType type)
{
    // Every value other than added and removed ends up as "renamed", so a further kind of change
    // would need its own case here.
    switch (type) {
    case Quorl::kCompoundPortAdded:
        return "added";
    case Quorl::kCompoundPortRemoved:
        return "removed";
    default:
        return "renamed";
    }
}

// The phrases carry their preposition because quorl_onNodeChange() puts the compound right behind
// them: a node Add put into Root reads "node Add added to Root".
const char* nodeChangeName(Quorl::ENodeChangeType type)
{
    switch (type) {
    case Quorl::kNodeAdded:
        return "added to";
    case Quorl::kNodeRemoved:
        return "removed from";
    case Quorl::kNodeRenamed:
        return "renamed in";
    default:
        return "changed in";
    }
}

// Whose metadata changed: the path of a port or a node, or of a compound's owner.
std::string ownerText(const Quorl::Metadata& metadata)
{
    // The port is tried first, then the node, and the compound last. The returned string is built
    // before the temporary path name goes, so the caller holds text of its own.
    if (const Quorl::AddRefWrapper<Quorl::Port> port = metadata.getPort())
        return port->getFullPathName().getName();
    if (const Quorl::AddRefWrapper<Quorl::Node> node = metadata.getNode())
        return node->getFullPathName().getName();
    const Quorl::AddRefWrapper<Quorl::Compound> compound = metadata.getCompound();
    const Quorl::AddRefWrapper<Quorl::Node> owner = compound ? compound->getAsNode() : nullptr;
    // Two cases end in "(detached)": metadata with no compound either, and a compound that has no
    // owner node. The suffix tells a compound's metadata from that of its owner node, which has
    // the same path.
    return owner ? std::string(owner->getFullPathName().getName()) + " (compound)" : "(detached)";
}

} // namespace

void VerboseEditor::setVerbose(bool verbose)
{
    m_verbose = verbose;
}

void VerboseEditor::quorl_onConnectionChange(Quorl::ECnxChangeType type, const Quorl::AddRefWrapper<Quorl::Port>& first,
                                             const Quorl::AddRefWrapper<Quorl::Port>& second)
{
    // Paths are asked for only when the line is printed. Both ports are dereferenced unchecked, so
    // the callback relies on getting two valid ones.
    if (m_verbose)
        std::cout << "editor: connection " << connectionChangeName(type) << ": " << first->getFullPathName().getName()
                  << " -> " << second->getFullPathName().getName() << '\n';
}

void VerboseEditor::quorl_onCompoundConnectionChange(Quorl::ECnxChangeType type,
                                                     const Quorl::AddRefWrapper<Quorl::Port>& first,
                                                     const Quorl::AddRefWrapper<Quorl::Port>& second)
{
    if (m_verbose)
        std::cout << "editor: compound connection " << connectionChangeName(type) << ": inner port "
                  << first->getFullPathName().getName() << " with " << second->getFullPathName().getName() << '\n';
}

void VerboseEditor::quorl_onCompoundPortChange(Quorl::ECompoundPortChangeType type,
                                               const Quorl::AddRefWrapper<Quorl::Port>& port)
{
    if (m_verbose)
        std::cout << "editor: compound port " << compoundPortChangeName(type) << ": "
                  << port->getFullPathName().getName() << '\n';
}

void VerboseEditor::quorl_onNodeChange(Quorl::ENodeChangeType type,
                                       const Quorl::AddRefWrapper<Quorl::Compound>& compound,
                                       const Quorl::AddRefWrapper<Quorl::Node>& node)
{
    // Leaves before the owner is looked up, which only the printed line needs.
    if (!m_verbose)
        return;
    // The library names the compound the node stands in, never none; that
    // compound may have outlived its owner node.
    const Quorl::AddRefWrapper<Quorl::Node> owner = compound->getAsNode();
    // The node shows its bare name, since the owner's path follows. The temporary path name lives
    // until the end of this statement, long enough to be streamed.
    std::cout << "editor: node " << node->getName() << ' ' << nodeChangeName(type) << ' '
              << (owner ? owner->getFullPathName().getName() : "a compound without owner") << '\n';
}

void VerboseEditor::quorl_onMetadataChange(Quorl::EMetadataChangeType type, const Quorl::Metadata& metadata,
                                           const char* key)
{
    if (!m_verbose)
        return;
    // The line gives the owner and the key but not the value; any type other than kMetadataSet
    // reads as "removed".
    std::cout << "editor: metadata " << (type == Quorl::kMetadataSet ? "set" : "removed") << ": " << ownerText(metadata)
              << ' ' << key << '\n';
}

} // namespace QuorlShell
