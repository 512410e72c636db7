// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_NODELISTEDIT_H
#define QUORL_NODELISTEDIT_H

#include <quorl/AddRefWrapper.h>

#include <vector>

namespace Quorl {

class Node;
class NodeList;

/// Node-list edits that the commands need beyond NodeList's own. NodeList::remove
/// takes a node out of the network, ending every connection across its edge;
/// a command that moves nodes from one compound to another keeps them, and its
/// undo and redo put nodes back where they stood without asking anyone, as the
/// owners agreed when the edit was made. Neither walks what is inside a node;
/// both cost what they move, plus one pass over the list for an edit before
/// the end of a long list.
class NodeListEdit {
public:
    /// Takes the `count` entries from `position` out of `list` and returns them
    /// in order, asking nobody and keeping every connection; the nodes keep
    /// naming the compound until they are listed again. Empty, with nothing
    /// changed, when the range is not in the list.
    static std::vector<AddRefWrapper<Node>> take(NodeList& list, int position, int count);
    /// Inserts `nodes`, in order, before `position` of `list` (at the end for a
    /// position below 0 or past it), asking nobody; they name its compound. An
    /// insertion before the end of a long list renumbers the list once. False,
    /// with nothing changed, when the list has no compound.
    static bool insert(NodeList& list, int position, const std::vector<AddRefWrapper<Node>>& nodes);
};

} // namespace Quorl

#endif
