// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// The actions that change one value of one piece: names, types, defaults,
// flags and parent pointers. Each keeps the value the piece does not hold
// now, so undo and redo are the same exchange, and a later change of the
// same value in the same step folds into the first.

#include "journal/CoreActions.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/ReferenceCounted.h>

#include "foundation/PooledText.h"
#include "journal/JournalNotices.h"
#include "model/ModelRestore.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace Quorl {

namespace {

// What a kind of value says when the value kept cannot go back: by default
// it always can.
struct AlwaysPutBack {
    // A kind that can refuse declares its own refusal, which hides this one, as ParentOfNode does.
    // ValueChange calls it by way of Kind, so nothing here is virtual.
    template <class Piece, class Value>
    static const char* refusal(const Piece&, const Value&)
    {
        return nullptr;
    }
};

// One action serves every kind of value; Kind supplies the types and the static functions that
// exchange, compare and tell. m_other begins as the value before the change. After a rename from A
// to B it is A; undo puts A into the piece and keeps B, and redo puts B back and keeps A, so no
// flag for the direction is needed. This works only while undo and redo are called in turn.
template <class Kind>
class ValueChange final : public EditAction {
public:
    using Piece = typename Kind::Piece;
    using Value = typename Kind::Value;

    ValueChange(Piece& piece, Value other) : m_piece(&piece), m_other(std::move(other)) {}

    const char* undo() override
    {
        // Asked before anything is exchanged, because replay counts on a refusing action having
        // changed nothing.
        if (const char* refused = Kind::refusal(*m_piece, m_other))
            return refused;
        Kind::exchange(*m_piece, m_other);
        return nullptr;
    }
    const char* redo() override { return undo(); }
    void tellEditors(bool) const override { Kind::tell(*m_piece); }

    // The cast matches this instantiation only, so a change of name does not absorb a change of id
    // on the same node. The later action's value can be dropped: after A to B to C this one still
    // holds A and the piece holds C, which is all that undo and redo need.
    Fold fold(const EditAction& later) override
    {
        const auto* same = dynamic_cast<const ValueChange*>(&later);
        return same && same->m_piece == m_piece ? Fold::kAbsorbed : Fold::kKept;
    }
    // True when the piece is back at its first value, as after A to B to A. A step made up of such
    // actions is not kept.
    bool changesNothing() const override { return Kind::holds(*m_piece, m_other); }

private:
    // Holds a reference, so a piece taken out of the network lives on as long as an action may
    // change it.
    AddRefWrapper<Piece> m_piece;
    Value m_other;
};

PooledText textOf(const char* text)
{
    PooledText pooled;
    pooled.assign(text);
    return pooled;
}

// Exchanges the text `stored` with the one `read` gives, through `write`.
template <class Read, class Write>
void exchangeText(PooledText& stored, const Read& read, const Write& write)
{
    // The order matters: the current text is saved before write replaces it, and `stored` is
    // overwritten last because write reads from it.
    PooledText current = textOf(read());
    write(stored.c_str());
    stored = current;
}

// The two overloads let NameOf serve both kinds of piece: a port passes on that it was renamed,
// which matters for inner ports, and a node sends kNodeRenamed.
void tellRenamed(Port& port)
{
    tellPortChanged(port, true);
}

void tellRenamed(Node& node)
{
    tellNode(kNodeRenamed, node);
}

// The name of a port or a node, set through the base's setter, which asks no owner.
template <class Named>
struct NameOf : AlwaysPutBack {
    using Piece = Named;
    using Value = PooledText;
    static void exchange(Named& piece, PooledText& stored)
    {
        exchangeText(
            stored, [&] { return piece.getName(); }, [&](const char* name) { piece.Namable::setName(name); });
    }
    static bool holds(const Named& piece, const PooledText& stored)
    {
        return std::strcmp(piece.getName(), stored.c_str()) == 0;
    }
    static void tell(Named& piece) { tellRenamed(piece); }
};

struct NodeTypeName : AlwaysPutBack {
    using Piece = Node;
    using Value = PooledText;
    static void exchange(Node& node, PooledText& stored)
    {
        exchangeText(
            stored, [&] { return node.getNodeTypeName(); }, [&](const char* name) { node.setNodeTypeName(name); });
    }
    static bool holds(const Node& node, const PooledText& stored)
    {
        return std::strcmp(node.getNodeTypeName(), stored.c_str()) == 0;
    }
    static void tell(Node& node) { tellNode(kNodeChanged, node); }
};

struct NodeIdOf : AlwaysPutBack {
    using Piece = Node;
    using Value = std::array<char, Node::kIdLength + 1>;
    static void exchange(Node& node, Value& stored)
    {
        // A copy of the whole array, which setId cannot change.
        const Value current = node.getIdText();
        node.setId(stored.data());
        stored = current;
    }
    static bool holds(const Node& node, const Value& stored) { return node.getIdText() == stored; }
    static void tell(Node& node) { tellNode(kNodeChanged, node); }
};

// All entries of a node list, which its assignment replaces at once.
struct NodeEntries : AlwaysPutBack {
    using Piece = NodeList;
    using Value = std::vector<AddRefWrapper<Node>>;
    static void exchange(NodeList& list, Value& stored) { ModelRestore::swapNodeEntries(list, stored); }
    static bool holds(const NodeList& list, const Value& stored)
    {
        // The sizes must agree before the loop may use one index for both. Order counts as well:
        // the nodes a, b against b, a are a change.
        if (static_cast<std::size_t>(list.size()) != stored.size())
            return false;
        for (std::size_t index = 0; index < stored.size(); ++index) {
            if (list[static_cast<int>(index)] != stored[index])
                return false;
        }
        return true;
    }
    static void tell(NodeList&) {}
};

struct DataType : AlwaysPutBack {
    using Piece = Port;
    using Value = AddRefWrapper<PortDataType>;
    static void exchange(Port& port, Value& stored) { ModelRestore::swapDataType(port, stored); }
    static bool holds(const Port& port, const Value& stored) { return port.getDataType() == stored; }
    static void tell(Port& port) { tellPortChanged(port, false); }
};

struct DefaultValue : AlwaysPutBack {
    using Piece = Port;
    using Value = PooledText;
    static void exchange(Port& port, PooledText& stored) { ModelRestore::swapDefaultValue(port, stored); }
    static bool holds(const Port& port, const PooledText& stored)
    {
        return std::strcmp(ModelRestore::storedDefaultValue(port), stored.c_str()) == 0;
    }
    static void tell(Port& port) { tellPortChanged(port, false); }
};

struct Hidden : AlwaysPutBack {
    using Piece = Port;
    using Value = bool;
    // What hidePort returns is kept as the value to put back next, which makes this single call
    // the whole exchange.
    static void exchange(Port& port, bool& stored) { stored = port.hidePort(stored); }
    static bool holds(const Port& port, bool stored) { return port.isPortHidden() == stored; }
    static void tell(Port& port) { tellPortChanged(port, false); }
};

// A parent pointer owns nothing; the action holds the parent it may put back.
struct ParentOfPort : AlwaysPutBack {
    using Piece = Port;
    // The plain pointer is what goes back into the port; keptAlive refers to the same object, so
    // that the pointer stays valid between undo and redo.
    struct Value {
        PortNotification* parent;
        AddRefWrapper<ReferenceCounted> keptAlive;
    };
    // The cast gives null for a null parent and for one that is not ReferenceCounted. A parent of
    // the latter kind is not held here and has to outlive the action.
    static Value of(PortNotification* parent) { return {parent, dynamic_cast<ReferenceCounted*>(parent)}; }
    static void exchange(Port& port, Value& stored)
    {
        // Takes hold of the current parent before the port is pointed elsewhere; afterwards the
        // port could no longer name it.
        Value current = of(port.getParent());
        ModelRestore::setPortParent(port, stored.parent);
        stored = std::move(current);
    }
    static bool holds(const Port& port, const Value& stored) { return port.getParent() == stored.parent; }
    // Silent, since a port that joins or leaves a list is told of by the action for that list.
    static void tell(Port&) {}
};

struct ParentOfNode : AlwaysPutBack {
    using Piece = Node;
    using Value = AddRefWrapper<Compound>;
    // Moves made outside the step (in another journal's network, say) may
    // have put the compound below the node since.
    static const char* refusal(Node& node, const Value& stored)
    {
        // Say a node left compound C, and C was later put somewhere below that node: undoing the
        // first move would close a loop. A null parent can close none, so it passes without a
        // check.
        return stored && ModelRestore::standsAbove(node, *stored) ? "a node would stand inside itself" : nullptr;
    }
    static void exchange(Node& node, Value& stored)
    {
        Value current = node.getParentCompound();
        ModelRestore::setNodeParent(node, stored.get());
        stored = std::move(current);
    }
    static bool holds(const Node& node, const Value& stored) { return node.getParentCompound() == stored; }
    // Silent as for ports: the node list's own action tells who joined or left.
    static void tell(Node&) {}
};

struct OwnedCompound : AlwaysPutBack {
    using Piece = Node;
    using Value = AddRefWrapper<Compound>;
    static void exchange(Node& node, Value& stored) { ModelRestore::swapOwnedCompound(node, stored); }
    static bool holds(Node& node, const Value& stored) { return node.getAsCompound() == stored; }
    static void tell(Node& node) { tellNode(kNodeChanged, node); }
};

} // namespace

// The action gets its own copy of the vector, and with it a reference to each former entry, so
// nodes dropped by the replacement can come back.
std::unique_ptr<EditAction> nodeListReplacedAction(NodeList& list, const std::vector<AddRefWrapper<Node>>& before)
{
    return std::make_unique<ValueChange<NodeEntries>>(list, before);
}

// `before` must still exist during this call, since `of` casts it and takes the reference here.
std::unique_ptr<EditAction> portParentAction(Port& port, PortNotification* before)
{
    return std::make_unique<ValueChange<ParentOfPort>>(port, ParentOfPort::of(before));
}

// Wrapping the pointer keeps the compound the node has left alive for as long as the step is; null
// stands for a node that had no parent.
std::unique_ptr<EditAction> nodeParentAction(Node& node, Compound* before)
{
    return std::make_unique<ValueChange<ParentOfNode>>(node, AddRefWrapper<Compound>(before));
}

std::unique_ptr<EditAction> ownedCompoundAction(Node& node, const AddRefWrapper<Compound>& before)
{
    return std::make_unique<ValueChange<OwnedCompound>>(node, before);
}

std::unique_ptr<EditAction> portNameAction(Port& port, const char* before)
{
    return std::make_unique<ValueChange<NameOf<Port>>>(port, textOf(before));
}

std::unique_ptr<EditAction> nodeNameAction(Node& node, const char* before)
{
    return std::make_unique<ValueChange<NameOf<Node>>>(node, textOf(before));
}

std::unique_ptr<EditAction> nodeIdAction(Node& node, const char* before)
{
    // Filled with zeros first, so the element after the kIdLength copied characters ends the text.
    // `before` must offer at least that many characters, as copy_n does not look for an end.
    NodeIdOf::Value id{};
    std::copy_n(before, Node::kIdLength, id.begin());
    return std::make_unique<ValueChange<NodeIdOf>>(node, id);
}

std::unique_ptr<EditAction> nodeTypeNameAction(Node& node, const char* before)
{
    return std::make_unique<ValueChange<NodeTypeName>>(node, textOf(before));
}

std::unique_ptr<EditAction> dataTypeAction(Port& port, const AddRefWrapper<PortDataType>& before)
{
    return std::make_unique<ValueChange<DataType>>(port, before);
}

std::unique_ptr<EditAction> defaultValueAction(Port& port, const char* before)
{
    return std::make_unique<ValueChange<DefaultValue>>(port, textOf(before));
}

// Takes the flag as it was before the change. For a port just hidden `before` is false: undo calls
// hidePort(false) and keeps its result for redo.
std::unique_ptr<EditAction> hiddenAction(Port& port, bool before)
{
    return std::make_unique<ValueChange<Hidden>>(port, before);
}

} // namespace Quorl
