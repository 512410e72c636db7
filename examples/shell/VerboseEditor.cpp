// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "VerboseEditor.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/Port.h>

#include <iostream>

namespace QuorlShell {

namespace {

// Turns the library's change callbacks into lines on standard output. Each callback tests the one
// flag that setVerbose() sets and, when it is on, translates the change type to a word with a
// helper here and adds the path names of the ports or the compound involved. With the flag off, a
// callback returns without touching its arguments. The helpers also have a word for values they do
// not name, so an unfamiliar change type still yields a line.
const char* connectionChangeName(Quorl::ECnxChangeType type)
{
    return type == Quorl::kConnectionAdded ? "added" : "removed";
}

const char* compoundPortChangeName(Quorl::ECompoundPortChangeType type)
{
    switch (type) {
    case Quorl::kCompoundPortAdded:
        return "added";
    case Quorl::kCompoundPortRemoved:
        return "removed";
    // Takes in every remaining value, so an enumerator added to the library later would also read
    // as renamed.
    default:
        return "renamed";
    }
}

// The words carry their preposition because the compound's path follows them, as in "node a
// removed from Root.b".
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

} // namespace

void VerboseEditor::setVerbose(bool verbose)
{
    m_verbose = verbose;
}

bool VerboseEditor::isVerbose() const
{
    return m_verbose;
}

void VerboseEditor::quorl_onConnectionChange(Quorl::ECnxChangeType type, const Quorl::AddRefWrapper<Quorl::Port>& first,
                                             const Quorl::AddRefWrapper<Quorl::Port>& second)
{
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

// Prints the node by its bare name and the compound by its full path, which together still tell
// where the node belongs or belonged.
void VerboseEditor::quorl_onNodeChange(Quorl::ENodeChangeType type,
                                       const Quorl::AddRefWrapper<Quorl::Compound>& compound,
                                       const Quorl::AddRefWrapper<Quorl::Node>& node)
{
    if (m_verbose)
        std::cout << "editor: node " << node->getName() << ' ' << nodeChangeName(type) << ' '
                  << compound->getAsNode()->getFullPathName().getName() << '\n';
}

} // namespace QuorlShell
