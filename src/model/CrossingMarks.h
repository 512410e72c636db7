// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_CROSSINGMARKS_H
#define QUORL_CROSSINGMARKS_H

#include <vector>

namespace Quorl {

class Compound;
class Node;
class Port;

/// A connection may join ports of different compound levels, and a node that
/// leaves its list takes every connection that crosses its edge with it. So
/// that finding them need not read everything inside the node, each compound
/// carries a mark that every connection crossing its edge sets: the compounds
/// that one end stands in, up to where the two ends' compounds meet, and those
/// of the other end likewise. A mark is never cleared, so it may stand where
/// no connection crosses any more; a compound without one holds nothing
/// connected to anything outside it, and nobody needs to look inside it.
///
/// Marks are set where connections are made and where ports and nodes change
/// their parents. A connection list edited by hand (PortList::add on a
/// connection list, or assigning one) cannot be followed: from then on no mark
/// is trusted, and leaving a list reads everything inside again.
struct CrossingMarks {
    /// The compound `port` stands in: for a port of a node, the compound that
    /// node stands in; for an inner port, its own compound; null for neither.
    static Compound* holderOf(const Port& port);
    /// The compound `node` stands in; null if none.
    static Compound* parentOf(const Node& node);
    /// The compound the owner of `compound` stands in; null if none.
    static Compound* parentOf(const Compound& compound);

    /// The compounds whose edges a connection between `port` and `peer` crosses.
    static std::vector<Compound*> crossedBy(const Port& port, const Port& peer);
    /// Marks every compound whose edge a connection between `port` and `peer` crosses.
    static void mark(const Port& port, const Port& peer);
    /// A compound whose edge that connection crosses but which carries no mark,
    /// or null; always null once marks are not trusted.
    static const Compound* unmarkedCrossing(const Port& port, const Port& peer);
    /// mark() for every connection of `port`, after it got another parent.
    static void markConnections(Port& port);
    /// After `node` got another parent compound: marks what the connections of
    /// its ports, and those that leave its compound, cross now.
    static void nodeMoved(Node& node);

    /// True unless `compound`'s mark is clear and can be trusted.
    static bool mayBeCrossed(const Compound& compound);
    /// Clears the mark of `compound` when nothing can cross its edge: every
    /// connection of its inner ports and of the ports of the nodes it lists
    /// joins two ports of its own level, and no compound of those nodes is
    /// marked. Reads only that level. Collapse calls it for the compound it
    /// made, which connections between the moved nodes crossed while some of
    /// them had moved and others not.
    static void clearIfUncrossed(Compound& compound);
    /// Called when a connection list is edited by hand.
    static void listEditedByHand();
};

} // namespace Quorl

#endif
