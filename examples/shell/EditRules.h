// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_EDITRULES_H
#define QUORL_SHELL_EDITRULES_H

#include <string>

namespace Quorl {
class Compound;
class Node;
class Port;
} // namespace Quorl

namespace QuorlShell {

// The example host's rules for edits. The owner hooks of its nodes and compounds
// enforce them, and the shell uses the same functions to say why a hook refused.
// Each gives the reason for refusing, or the empty text when the edit is allowed.

/// A name of a node or compound port must be usable in a dotted path and as a
/// word of a script.
std::string nameRefusal(const std::string& name);

/// Node names are unique within a compound, so that every path names one node.
/// `except` is the node being renamed, which may keep its own name.
std::string nodeNameRefusal(Quorl::Compound& compound, const char* name, const Quorl::Node* except = nullptr);

/// Compound port names are unique within a compound (over both inner lists),
/// so that every compound port can be addressed by name.
std::string compoundPortNameRefusal(Quorl::Compound& compound, const char* name, const Quorl::Port* except = nullptr);

/// A connection joins a sending and a receiving port of the same data type
/// that face each other inside one compound.
std::string connectionRefusal(const Quorl::Port& first, const Quorl::Port& second);

} // namespace QuorlShell

#endif
