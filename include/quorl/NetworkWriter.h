// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NETWORKWRITER_H
#define QUORL_NETWORKWRITER_H

#include <quorl/AddRefWrapper.h>
#include <quorl/FormatExport.h>
#include <quorl/StatusStr.h>

#include <iosfwd>

namespace Quorl {

/// @addtogroup format
/// @{

class Node;

/// Saves a network as JSON text that NetworkReader loads back: the root node and
/// every node below it, in list order, with id, name, node type name, inputs
/// and outputs (name, data type name, default value, hidden flag), each
/// compound's inner ports and nodes, and every connection between two ports of
/// the network, ports named by number, so that any name survives. Values equal
/// to their default (an empty type name or default value, a port that is not
/// hidden, an empty list) are left out. The layout is fixed, indented or
/// compact: the same network always gives the same bytes. Loading the file gives a network with the same dump
/// (Compound::debugPrint) that saves to the same bytes, except for the order of
/// connection lists that no single order of connecting can rebuild (see
/// NetworkReader).
///
/// Networks the format cannot hold exactly are refused with a message naming
/// the place, before anything is written: a node or port object listed twice,
/// a port whose direction differs from its list's, a connection whose two ends
/// both deliver or both receive, connection lists whose two ends disagree, and
/// nodes nested more than 1000 levels below the root node. Connections to ports
/// outside the saved network are left out, so a compound node inside a larger
/// network can be saved on its own.
///
/// Saving a document's network to a stream:
/// @snippet ReferenceSnippets.cpp network-writer
class QUORL_FORMAT_API NetworkWriter {
public:
    /// How the text is laid out; both read back the same.
    enum Layout {
        /// Two spaces of indent a level, a line for each key of a node, each
        /// port list and each connection run on one line: for reading and for
        /// line-based diffs. The default.
        kIndented,
        /// No spaces or line breaks but the one at the end: the smallest file.
        kCompact
    };

    /// Writes the network of `root` (itself, its ports and everything its
    /// compound holds) to `out`, indented. Fails for a null root, a network
    /// the format cannot hold, or a stream that fails.
    static StatusStr write(const AddRefWrapper<Node>& root, std::ostream& out);
    /// write() in the layout `layout`.
    static StatusStr write(const AddRefWrapper<Node>& root, std::ostream& out, Layout layout);
    /// write() into the file at `path`, through a new file beside it, created
    /// under a name no other file has, that replaces the file only when
    /// everything was written, so that a failed save keeps the previous file
    /// and nothing but `path` ever changes. Through a symbolic link the file it
    /// names is saved, and the saved file keeps the permissions of the one it
    /// replaces (a new one gets those the process gives new files).
    /// Messages start with the path. Fails, writing nothing, for a null `path`.
    static StatusStr writeFile(const AddRefWrapper<Node>& root, const char* path);
    /// writeFile() in the layout `layout`.
    static StatusStr writeFile(const AddRefWrapper<Node>& root, const char* path, Layout layout);
};

/// @}

} // namespace Quorl

#endif
