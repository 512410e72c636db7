// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NETWORKCLIPBOARD_H
#define QUORL_NETWORKCLIPBOARD_H

#include <quorl/AddRefWrapper.h>
#include <quorl/FormatExport.h>
#include <quorl/StatusStr.h>

#include <string>
#include <vector>

namespace Quorl {

/// @addtogroup format
/// @{

class Compound;
class NetworkFactory;
class Node;

/// Copy, paste and duplicate of nodes, through a text a host keeps on its
/// clipboard: a fragment of the network file format, with the same version
/// (docs/FILE_FORMAT.md). It holds the copied nodes with everything inside
/// them, their metadata, the connections among them, and, by path, the
/// connections between them and the rest of the network.
///
/// @snippet ReferenceSnippets.cpp network-clipboard
class QUORL_FORMAT_API NetworkClipboard {
public:
    /// Flags of paste.
    enum Flags {
        /// Make the connections that crossed the edge of the copied nodes again
        /// where the port outside resolves by path in the target's network.
        kKeepOutsideConnections = 1
    };
    /// How far duplicate moves a "ui:position" along each axis.
    static constexpr double kDuplicateOffset = 20.0;

    /// What a paste did with the connections that crossed the copied nodes' edge.
    struct PasteReport {
        /// Those made again.
        int outsideConnectionsMade = 0;
        /// Those not made: without kKeepOutsideConnections all of them,
        /// otherwise those whose port did not resolve or whose owner refused.
        int outsideConnectionsDropped = 0;
    };

    /// The fragment of `nodes`, which must be nodes of one compound (a node
    /// named twice counts once). An empty text for no node, a null handle,
    /// nodes of two compounds or none, or nodes the file format cannot hold.
    static std::string copy(const std::vector<AddRefWrapper<Node>>& nodes);

    /// Makes the nodes of the fragment `text` in `target` (of this network or
    /// another), appended in their order, with objects from `factory`. A name
    /// that a node of `target` has gets the first free number appended
    /// ("Blur1", as uniqueNodeName gives); the pasted nodes get new ids.
    /// Connections among the pasted nodes are made again exactly, with their
    /// repeats; see Flags for those that crossed the edge. A node kind the
    /// factory does not make stays a plain node with its type name and ports,
    /// and an unknown data type a data type of its own of that name.
    ///
    /// All or nothing: a text that is no fragment, or that the factory or an
    /// owner refuses (target.onNodeAdd, the ports' owners), gives an error that
    /// names the place, and `target` is left as it was: what the paste had
    /// made by then is taken back asking no owner (see EditGroup). On success
    /// `*pasted` (if not null) holds the new nodes in order. The paste is one
    /// change for the target network's EditJournal: a step "Paste" of its own,
    /// or a part of the step open there.
    static StatusStr paste(const std::string& text, const AddRefWrapper<Compound>& target, NetworkFactory& factory,
                           std::vector<AddRefWrapper<Node>>* pasted, int flags = 0);
    /// paste(), telling in `*report` (if not null) what became of the
    /// connections that crossed the edge.
    static StatusStr paste(const std::string& text, const AddRefWrapper<Compound>& target, NetworkFactory& factory,
                           std::vector<AddRefWrapper<Node>>* pasted, int flags, PasteReport* report);

    /// Copies `nodes` and pastes them into their own compound, keeping the
    /// connections from outside, each copy's "ui:position" (where it has one)
    /// moved by kDuplicateOffset along both axes. The copies are new nodes with
    /// new ids; `*duplicates` (if not null) holds them in order. All or nothing
    /// as paste, and one journal step, "Duplicate".
    static StatusStr duplicate(const std::vector<AddRefWrapper<Node>>& nodes, NetworkFactory& factory,
                               std::vector<AddRefWrapper<Node>>* duplicates);
};

/// @}

} // namespace Quorl

#endif
