// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_NETWORKFILE_H
#define QUORL_SHELL_NETWORKFILE_H

#include <quorl/AddRefWrapper.h>
#include <quorl/StatusStr.h>

#include <string>

#include <vector>

namespace Quorl {
class Compound;
class Node;
} // namespace Quorl

namespace QuorlShell {

class Document;

/// Writes the network of `root` (for the document's root node, the whole
/// document) to the network file `path`. A failed save keeps the file as it was.
Quorl::StatusStr saveNetworkFile(const Quorl::AddRefWrapper<Quorl::Node>& root, const std::string& path);

/// Reads the network file `path` into new nodes and compounds of the shell's
/// own classes, so that the document's rules are asked about every node, port
/// and connection, and makes it the document's network only when the whole
/// file has been read. A network whose root node is no compound node is
/// refused too, and, unless `allowLoops`, one in which data flows in a loop
/// (as connect refuses to close one). On failure the document is as it was.
Quorl::StatusStr loadNetworkFile(Document& document, const std::string& path, bool allowLoops);

/// What pasteFragment made of the connections that crossed the copied nodes' edge.
struct PasteCounts {
    int made = 0;
    int dropped = 0;
};

/// Pastes the copied nodes `clipboard` into `target` as nodes and compounds of
/// the shell's own classes, the connections from outside made again where their
/// ports resolve (NetworkClipboard::kKeepOutsideConnections); `duplicate` pastes
/// `nodes` next to themselves instead. All or nothing.
Quorl::StatusStr pasteFragment(Document& document, const std::string& clipboard,
                               const Quorl::AddRefWrapper<Quorl::Compound>& target,
                               std::vector<Quorl::AddRefWrapper<Quorl::Node>>& pasted, PasteCounts& counts);
Quorl::StatusStr duplicateInPlace(Document& document, const std::vector<Quorl::AddRefWrapper<Quorl::Node>>& nodes,
                                  std::vector<Quorl::AddRefWrapper<Quorl::Node>>& copies);

} // namespace QuorlShell

#endif
