// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// The actions that put an entry into a list or take it out: connection
// lists, owning port lists and node lists. Each checks, before it changes
// anything, that the entries stand where the step left them.

#include "journal/CoreActions.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include "journal/JournalNotices.h"
#include "model/ModelRestore.h"

namespace Quorl {

namespace {

constexpr const char* kMovedConnection = "a connection is no longer where the step left it";
constexpr const char* kMovedPort = "a port is no longer where the step left it";
constexpr const char* kMovedNode = "a node is no longer where the step left it";

// One entry of a connection list: `peer` at `position` of `holder`'s list;
// a position of -1 stands for no entry.
struct ConnectionEntry {
    Port* holder;
    Port* peer;
    int position;

    bool present() const { return position >= 0; }
    std::size_t at() const { return static_cast<std::size_t>(position); }
};

// Puts `first`, then `second` in.
const char* insertEntries(const ConnectionEntry& first, const ConnectionEntry& second)
{
    const std::size_t grown = first.present() && first.holder == second.holder ? 1 : 0;
    if (first.present() && first.at() > ModelRestore::connectionCount(*first.holder))
        return kMovedConnection;
    if (second.present() && second.at() > ModelRestore::connectionCount(*second.holder) + grown)
        return kMovedConnection;
    if (first.present())
        ModelRestore::insertConnection(*first.holder, *first.peer, first.at());
    if (second.present())
        ModelRestore::insertConnection(*second.holder, *second.peer, second.at());
    return nullptr;
}

// Takes `first`, then `second` out.
const char* eraseEntries(const ConnectionEntry& first, const ConnectionEntry& second)
{
    if (first.present() && ModelRestore::connectionAt(*first.holder, first.at()) != first.peer)
        return kMovedConnection;
    if (second.present()) {
        // Read as the list is before `first` goes.
        const bool shifted = first.present() && first.holder == second.holder && second.at() >= first.at();
        if (ModelRestore::connectionAt(*second.holder, second.at() + (shifted ? 1 : 0)) != second.peer)
            return kMovedConnection;
    }
    if (first.present())
        ModelRestore::eraseConnection(*first.holder, first.at());
    if (second.present())
        ModelRestore::eraseConnection(*second.holder, second.at());
    return nullptr;
}

class ConnectionChange final : public EditAction {
public:
    ConnectionChange(bool added, Port& a, Port& b, int positionInA, int positionInB)
        : m_a(&a),
          m_b(&b),
          m_positionInA(positionInA),
          m_positionInB(positionInB),
          m_added(added)
    {
    }

    const char* undo() override { return m_added ? takeOut() : putIn(); }
    const char* redo() override { return m_added ? putIn() : takeOut(); }

    void tellEditors(bool undone) const override
    {
        tellConnection(m_added != undone ? kConnectionAdded : kConnectionRemoved, *m_a, *m_b);
    }

    Fold fold(const EditAction& later) override
    {
        const auto* other = dynamic_cast<const ConnectionChange*>(&later);
        const bool opposite = other && other->m_added != m_added && other->m_a == m_a && other->m_b == m_b &&
                              other->m_positionInA == m_positionInA && other->m_positionInB == m_positionInB;
        return opposite ? Fold::kCancelled : Fold::kKept;
    }

private:
    // The change put a's entry in first (or took it out first); its inverse
    // goes in the other order, since both may stand in one list.
    const char* putIn() const { return m_added ? insertEntries(inA(), inB()) : insertEntries(inB(), inA()); }
    const char* takeOut() const { return m_added ? eraseEntries(inB(), inA()) : eraseEntries(inA(), inB()); }
    ConnectionEntry inA() const { return {m_a.get(), m_b.get(), m_positionInA}; }
    ConnectionEntry inB() const { return {m_b.get(), m_a.get(), m_positionInB}; }

    AddRefWrapper<Port> m_a;
    AddRefWrapper<Port> m_b;
    int m_positionInA;
    int m_positionInB;
    bool m_added;
};

// The shape both owning lists share: an entry of `Piece` in `List` at a
// position, put in or taken out.
template <class Kind>
class ListEntryChange final : public EditAction {
public:
    using List = typename Kind::List;
    using Piece = typename Kind::Piece;

    ListEntryChange(bool added, List& list, Piece& piece, std::size_t position)
        : m_list(&list),
          m_piece(&piece),
          m_position(position),
          m_added(added)
    {
    }

    const char* undo() override { return m_added ? takeOut() : putIn(); }
    const char* redo() override { return m_added ? putIn() : takeOut(); }

    void tellEditors(bool undone) const override { Kind::tell(m_added != undone, *m_list, *m_piece); }

    Fold fold(const EditAction& later) override
    {
        const auto* other = dynamic_cast<const ListEntryChange*>(&later);
        const bool opposite = other && other->m_added != m_added && other->m_list == m_list &&
                              other->m_piece == m_piece && other->m_position == m_position;
        return opposite ? Fold::kCancelled : Fold::kKept;
    }

private:
    // A piece comes back only to the owner it still names: one that names
    // another has been taken elsewhere since.
    const char* putIn()
    {
        if (m_position > Kind::count(*m_list) || !Kind::namesOwner(*m_list, *m_piece))
            return Kind::kMoved;
        Kind::insert(*m_list, *m_piece, m_position);
        return nullptr;
    }

    const char* takeOut()
    {
        if (Kind::at(*m_list, m_position) != m_piece.get())
            return Kind::kMoved;
        Kind::erase(*m_list, m_position);
        return nullptr;
    }

    AddRefWrapper<List> m_list;
    AddRefWrapper<Piece> m_piece;
    std::size_t m_position;
    bool m_added;
};

// What tells the two owning lists apart: how an entry is read, put in and
// taken out without asking, whether a piece still names the list's owner, and
// what editors are told.
struct PortEntry {
    using List = PortList;
    using Piece = Port;
    static constexpr const char* kMoved = kMovedPort;
    static constexpr auto count = &ModelRestore::portCount;
    static constexpr auto at = &ModelRestore::portAt;
    static constexpr auto insert = &ModelRestore::insertPort;
    static constexpr auto erase = &ModelRestore::erasePort;
    static bool namesOwner(const PortList& list, const Port& port)
    {
        return list.getParent() && port.getParent() == list.getParent();
    }
    static void tell(bool joined, PortList& list, Port& port) { tellPortListed(joined, list, port); }
};

struct NodeEntry {
    using List = NodeList;
    using Piece = Node;
    static constexpr const char* kMoved = kMovedNode;
    static constexpr auto count = &ModelRestore::nodeCount;
    static constexpr auto at = &ModelRestore::nodeAt;
    static constexpr auto insert = &ModelRestore::insertNode;
    static constexpr auto erase = &ModelRestore::eraseNode;
    static bool namesOwner(const NodeList& list, const Node& node)
    {
        const AddRefWrapper<Compound> compound = list.getParentCompound();
        return compound && node.getParentCompound() == compound;
    }
    static void tell(bool joined, NodeList& list, Node& node)
    {
        tellNodeListed(joined ? kNodeAdded : kNodeRemoved, list, node);
    }
};

class PortMove final : public EditAction {
public:
    PortMove(PortList& list, int from, int to) : m_list(&list), m_from(from), m_to(to) {}

    const char* undo() override { return move(m_to, m_from); }
    const char* redo() override { return move(m_from, m_to); }
    void tellEditors(bool) const override { tellPortMoved(*m_list); }

private:
    const char* move(int from, int to)
    {
        const auto count = static_cast<int>(ModelRestore::portCount(*m_list));
        if (from >= count || to >= count)
            return kMovedPort;
        ModelRestore::movePort(*m_list, static_cast<std::size_t>(from), static_cast<std::size_t>(to));
        return nullptr;
    }

    AddRefWrapper<PortList> m_list;
    int m_from;
    int m_to;
};

} // namespace

std::unique_ptr<EditAction> connectionAction(bool added, Port& a, Port& b, int positionInA, int positionInB)
{
    return std::make_unique<ConnectionChange>(added, a, b, positionInA, positionInB);
}

std::unique_ptr<EditAction> portListAction(bool added, PortList& list, Port& port, std::size_t position)
{
    return std::make_unique<ListEntryChange<PortEntry>>(added, list, port, position);
}

std::unique_ptr<EditAction> portMoveAction(PortList& list, int from, int to)
{
    return std::make_unique<PortMove>(list, from, to);
}

std::unique_ptr<EditAction> nodeListAction(bool added, NodeList& list, Node& node, std::size_t position)
{
    return std::make_unique<ListEntryChange<NodeEntry>>(added, list, node, position);
}

} // namespace Quorl
