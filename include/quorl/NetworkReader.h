// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NETWORKREADER_H
#define QUORL_NETWORKREADER_H

#include <quorl/AddRefWrapper.h>
#include <quorl/FormatExport.h>
#include <quorl/StatusStr.h>

#include <iosfwd>

namespace Quorl {

/// @addtogroup format
/// @{

class NetworkFactory;
class Node;

/// Loads a network saved by NetworkWriter into fresh objects. The factory makes
/// every node, compound and data type (reading a version 2 file, it is asked
/// once for each run of ports that name the same data type); ports, nodes and
/// connections are then
/// added through the ordinary operations, so the owners of the new objects are
/// asked about each of them (PortList::add, NodeList::add, setPortDefaultValue,
/// Port::addConnection), and a refusal fails the load. Connections are made in
/// the order the file lists them, which rebuilds every port's connection list
/// in its saved order except where no single order of connecting gives all the
/// saved lists at once (two ports that each list the other's peers in crossed
/// order); the set of connections, with its repeats, is exact even then.
///
/// On failure the result names the place and what was wrong: the line and
/// column for text that is not well-formed JSON, and always the JSON pointer of
/// the element ("/root/compound/nodes/2/inputs/0/dataType: unknown data type
/// \"double\""). Nothing outside the fresh objects is touched, and they are
/// released. The reader refuses JSON nested deeper than a file of nodes nested
/// 1000 levels below the root node needs, so hostile input cannot exhaust the
/// stack; memory grows with the size of the input only.
///
/// Loading a saved network for a document:
/// @snippet ReferenceSnippets.cpp network-reader
class QUORL_FORMAT_API NetworkReader {
public:
    /// Reads one network from `in` (to its end) with objects from `factory` and,
    /// on success, stores its root node in `*root` (a null `root` only checks
    /// the file). On failure `*root` is left as it was.
    static StatusStr read(std::istream& in, NetworkFactory& factory, AddRefWrapper<Node>* root);
    /// read() on the file at `path`; messages start with the path. Fails when the
    /// file cannot be opened, and for a null `path`.
    static StatusStr readFile(const char* path, NetworkFactory& factory, AddRefWrapper<Node>* root);
};

/// @}

} // namespace Quorl

#endif
