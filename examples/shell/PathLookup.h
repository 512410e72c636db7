// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_PATHLOOKUP_H
#define QUORL_SHELL_PATHLOOKUP_H

#include <quorl/AddRefWrapper.h>
#include <quorl/StatusStr.h>

#include <string>

namespace Quorl {
class Compound;
class Container;
class Node;
class Port;
} // namespace Quorl

namespace QuorlShell {

// Path lookups through the library's Container, with errors that say which
// part of a path does not resolve.

/// Fails when `path` is empty or holds an empty name (a dot at either end, or
/// two in a row), which the library would pass over.
Quorl::StatusStr checkPathNames(const std::string& path);

/// The node at the dotted `path`.
Quorl::StatusStr findNode(Quorl::Container& document, const std::string& path, Quorl::AddRefWrapper<Quorl::Node>& node);

/// The compound of the node at `path`.
Quorl::StatusStr findCompound(Quorl::Container& document, const std::string& path,
                              Quorl::AddRefWrapper<Quorl::Compound>& compound);

/// The port at `path`, a node path, ".", and a port name: the node's output of
/// that name if it has one, else its input, as the connect command resolves ports.
Quorl::StatusStr findPort(Quorl::Container& document, const std::string& path, Quorl::AddRefWrapper<Quorl::Port>& port);

/// Splits "Root.Sub.name" into "Root.Sub" and "name"; false without a dot.
bool splitLastName(const std::string& path, std::string& parentPath, std::string& name);

/// The full dotted path of a node or a port, as text.
std::string pathOf(Quorl::Node& node);
std::string pathOf(const Quorl::Port& port);

} // namespace QuorlShell

#endif
