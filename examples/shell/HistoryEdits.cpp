// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "HistoryEdits.h"

#include "Document.h"
#include "DocumentNode.h"
#include "EditorNotices.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include <functional>
#include <utility>
#include <vector>

namespace QuorlShell {

namespace {

using Quorl::AddRefWrapper;

// Carries out undo and redo for the entries of the edit history and tells the editors what each
// step changed. Entries built on snapshots treat the two steps as mirror images: one snapshot is
// the state to reach, the other describes what is there now, and undo swaps them. Connection edits
// let the library command do the work and then put the lists in order, while the remaining entries
// put back one stored name, value, compound or root. A step counts on finding the network as the
// neighbouring step in the history left it.
UndoResult resultOf(bool done)
{
    return done ? UndoResult::kDone : UndoResult::kFailed;
}

// Runs the undo or redo of a library command, which takes the network from
// `from` to `to` all at once, puts the connection lists in `to`'s order, and
// announces the connections that went, then those that came.
UndoResult runLibraryStep(const std::function<bool()>& step, const LocalState& from, const LocalState& to)
{
    // connections() looks recorded addresses up in the live network, so the old side is read
    // before the step can change anything.
    std::vector<LocalState::Connection> was = from.connections();
    // reorder() doubles as the check on the step: it fails when a list has another length than
    // recorded or lacks a recorded peer. Nothing is announced until it has passed.
    if (!step() || !to.reorder())
        return UndoResult::kFailed;
    // Only the difference is announced. With A-B and A-C before and A-C and A-D after, the editors
    // hear that A-B went and A-D came, and nothing of A-C.
    announceConnectionChanges(was, to.connections());
    return UndoResult::kDone;
}

// The two sides of a compound's pairs: inner and owner list, inputs first.
struct PairLists {
    bool input;
    Quorl::PortList* inner;
    Quorl::PortList* outer;
};

std::vector<PairLists> pairListsOf(Quorl::Compound& compound)
{
    AddRefWrapper<Quorl::Node> owner = compound.getAsNode();
    // The two lists of a side pair up by index, so inner[i] goes with outer[i]. The pointers are
    // borrowed, and this function's reference to the owner ends on return, so the caller needs the
    // owner node to stay alive while it uses them.
    return {{true, &compound.innerInputs(), &owner->inputs()}, {false, &compound.innerOutputs(), &owner->outputs()}};
}

// Pairs are matched by the inner port object, not by name, so a renamed pair still counts as the
// same pair. The result points into `pairs`, or is null when the port is in none of them.
const CompoundPairs::Pair* findPair(const std::vector<CompoundPairs::Pair>& pairs, const Quorl::Port* inner)
{
    for (const CompoundPairs::Pair& pair : pairs) {
        if (pair.inner.get() == inner)
            return &pair;
    }
    return nullptr;
}

void disconnectAll(const AddRefWrapper<Quorl::Port>& port)
{
    // Each removal shortens the list, so the first peer is taken again and again: with three
    // peers, index 0 is read three times.
    while (port->connectedTo().size() > 0) {
        // Holding the peer in a wrapper keeps it usable for the announcement after it has left the
        // list.
        AddRefWrapper<Quorl::Port> peer = port->connectedTo()[0];
        bool delivers = port->getPortIOType() == Quorl::kPortOutput;
        const AddRefWrapper<Quorl::Port>& source = delivers ? port : peer;
        const AddRefWrapper<Quorl::Port>& sink = delivers ? peer : port;
        // A refused removal leaves the list as long as it was, so carrying on would loop forever.
        if (!source->removeConnection(sink))
            return;
        announceConnection(Quorl::kConnectionRemoved, source, sink);
    }
}

// Makes the pairs of `compound`, which are `from`, those of `to`, with the
// same port objects: pairs that go are disconnected and deleted, then the
// names are set, then pairs that come are put back at their positions, in
// rising order. Their connections are the caller's to make again.
bool restorePairs(Quorl::Compound& compound, const CompoundPairs& from, const CompoundPairs& to)
{
    AddRefWrapper<Quorl::Compound> handle(&compound);
    for (const PairLists& lists : pairListsOf(compound)) {
        const std::vector<CompoundPairs::Pair>& wanted = lists.input ? to.inputs : to.outputs;
        for (const CompoundPairs::Pair& pair : lists.input ? from.inputs : from.outputs) {
            if (findPair(wanted, pair.inner.get()))
                continue;
            // Disconnecting by hand first lets every lost connection be announced on its own,
            // before the pair's removal is.
            disconnectAll(pair.inner);
            disconnectAll(pair.outer);
            // A negative result means failure. The snapshots still hold both port objects after
            // the deletion, which is what lets the opposite step add the very same ones again.
            if (compound.deleteCompoundPort(pair.inner) < 0)
                return false;
            announceCompoundPort(Quorl::kCompoundPortRemoved, handle, pair.inner);
        }
    }
    for (const PairLists& lists : pairListsOf(compound)) {
        const std::vector<CompoundPairs::Pair>& was = lists.input ? from.inputs : from.outputs;
        for (const CompoundPairs::Pair& pair : lists.input ? to.inputs : to.outputs) {
            const CompoundPairs::Pair* old = findPair(was, pair.inner.get());
            // Pairs without an old entry are new to this state and are left to the last pass.
            // Since deletions are done by now, a surviving pair can take the name of one that
            // went.
            if (!old || old->name == pair.name)
                continue;
            pair.inner->setName(pair.name.c_str());
            pair.outer->setName(pair.name.c_str());
            // The names are read back to learn whether both ports really took them.
            if (pair.name != pair.inner->getName() || pair.name != pair.outer->getName())
                return false;
            announceCompoundPort(Quorl::kCompoundPortRenamed, handle, pair.inner);
        }
    }
    for (const PairLists& lists : pairListsOf(compound)) {
        const std::vector<CompoundPairs::Pair>& was = lists.input ? from.inputs : from.outputs;
        const std::vector<CompoundPairs::Pair>& wanted = lists.input ? to.inputs : to.outputs;
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            const CompoundPairs::Pair& pair = wanted[i];
            if (findPair(was, pair.inner.get()))
                continue;
            int position = static_cast<int>(i);
            // A port list appends, so each port is added at the end and then moved. Going from [a,
            // b] to [a, x, b, y], x lands at 2 and moves to 1, then y lands at 3 and stays. This
            // relies on surviving pairs having the same relative order in both snapshots, as no
            // pass reorders them.
            if (!lists.inner->add(pair.inner) || !lists.outer->add(pair.outer) ||
                !lists.inner->movePort(lists.inner->size() - 1, position) ||
                !lists.outer->movePort(lists.outer->size() - 1, position))
                return false;
            announceCompoundPort(Quorl::kCompoundPortAdded, handle, pair.inner);
        }
    }
    return true;
}

} // namespace

NetworkEdit::NetworkEdit(LocalState before, LocalState after, std::string description)
    : m_before(std::move(before)),
      m_after(std::move(after)),
      m_description(std::move(description))
{
}

const std::string& NetworkEdit::description() const
{
    return m_description;
}

UndoResult NetworkEdit::undo(Quorl::Container&)
{
    // apply() is called on the state to reach, and its argument is the state the network is in
    // now.
    return resultOf(m_before.apply(m_after));
}

UndoResult NetworkEdit::redo(Quorl::Container&)
{
    return resultOf(m_after.apply(m_before));
}

// The new name is read from the node, so the entry must be made after the rename has taken place.
RenameEdit::RenameEdit(const AddRefWrapper<Quorl::Node>& node, std::string oldName, std::string description)
    : m_node(node),
      m_oldName(std::move(oldName)),
      m_newName(node->getName()),
      m_description(std::move(description))
{
}

const std::string& RenameEdit::description() const
{
    return m_description;
}

UndoResult RenameEdit::undo(Quorl::Container&)
{
    return rename(m_oldName);
}

UndoResult RenameEdit::redo(Quorl::Container&)
{
    return rename(m_newName);
}

UndoResult RenameEdit::rename(const std::string& name)
{
    m_node->setName(name.c_str());
    announceNode(Quorl::kNodeRenamed, m_node->getParentCompound(), m_node);
    return UndoResult::kDone;
}

const Quorl::Metadata& MetadataOwner::read() const
{
    // as_const selects the const metadata(), which does not create a map. The port is used only
    // when no node is set, so one of the two must be set.
    return node ? std::as_const(*node).metadata() : std::as_const(*port).metadata();
}

Quorl::Metadata& MetadataOwner::write() const
{
    return node ? node->metadata() : port->metadata();
}

MetadataEdit::MetadataEdit(MetadataOwner owner, std::string key, std::optional<Quorl::MetadataValue> before,
                           std::optional<Quorl::MetadataValue> after, std::string description)
    : m_owner(std::move(owner)),
      m_key(std::move(key)),
      m_before(std::move(before)),
      m_after(std::move(after)),
      m_description(std::move(description))
{
}

const std::string& MetadataEdit::description() const
{
    return m_description;
}

UndoResult MetadataEdit::undo(Quorl::Container&)
{
    return give(m_before);
}

UndoResult MetadataEdit::redo(Quorl::Container&)
{
    return give(m_after);
}

// The library announces the change itself.
UndoResult MetadataEdit::give(const std::optional<Quorl::MetadataValue>& value)
{
    Quorl::Metadata& metadata = m_owner.write();
    // No value means the key was absent on that side, so it is removed instead of being set to
    // something empty.
    if (!value) {
        metadata.remove(m_key.c_str());
        return UndoResult::kDone;
    }
    return resultOf(metadata.set(m_key.c_str(), *value));
}

// The compound is taken from the node here, so the entry must be made once the node already is a
// compound.
MakeCompoundEdit::MakeCompoundEdit(const AddRefWrapper<Quorl::Node>& node, std::string description)
    : m_node(node),
      m_compound(node->getAsCompound()),
      m_description(std::move(description))
{
}

const std::string& MakeCompoundEdit::description() const
{
    return m_description;
}

UndoResult MakeCompoundEdit::undo(Quorl::Container&)
{
    // The cast is unchecked and needs the node to be a DocumentNode. m_compound keeps the compound
    // alive while the node is without it.
    static_cast<DocumentNode&>(*m_node).setCompound(nullptr);
    announceNode(Quorl::kNodeChanged, m_node->getParentCompound(), m_node);
    return UndoResult::kDone;
}

UndoResult MakeCompoundEdit::redo(Quorl::Container&)
{
    static_cast<DocumentNode&>(*m_node).setCompound(m_compound.get());
    announceNode(Quorl::kNodeChanged, m_node->getParentCompound(), m_node);
    return UndoResult::kDone;
}

ConnectionEdit::ConnectionEdit(const Quorl::ConnectCommand& command, LocalState before, LocalState after,
                               std::string description)
    : m_command(command),
      m_before(std::move(before)),
      m_after(std::move(after)),
      m_description(std::move(description))
{
}

const std::string& ConnectionEdit::description() const
{
    return m_description;
}

UndoResult ConnectionEdit::undo(Quorl::Container& document)
{
    // The lambda captures by reference, which is fine because runLibraryStep calls it before
    // returning. Undo goes from the after state to the before state, hence the swapped order.
    return runLibraryStep([&] { return m_command.undo(&document); }, m_after, m_before);
}

UndoResult ConnectionEdit::redo(Quorl::Container& document)
{
    return runLibraryStep([&] { return m_command.redo(&document); }, m_before, m_after);
}

// The loaded root is read from the document, so the entry must be made after the load has replaced
// the old one. The document is held by plain reference and must outlive the entry.
LoadEdit::LoadEdit(Document& document, const AddRefWrapper<Quorl::Node>& replacedRoot, std::string description)
    : m_document(document),
      m_replacedRoot(replacedRoot),
      m_loadedRoot(document.getRootNode()),
      m_description(std::move(description))
{
}

const std::string& LoadEdit::description() const
{
    return m_description;
}

UndoResult LoadEdit::undo(Quorl::Container&)
{
    m_document.replaceRootNode(m_replacedRoot);
    return UndoResult::kDone;
}

UndoResult LoadEdit::redo(Quorl::Container&)
{
    m_document.replaceRootNode(m_loadedRoot);
    return UndoResult::kDone;
}

CompoundPortEdit::CompoundPortEdit(const AddRefWrapper<Quorl::Compound>& compound, CompoundPairs before,
                                   CompoundPairs after, LocalState connectionsBefore, LocalState connectionsAfter,
                                   std::string description)
    : m_compound(compound),
      m_before(std::move(before)),
      m_after(std::move(after)),
      m_connectionsBefore(std::move(connectionsBefore)),
      m_connectionsAfter(std::move(connectionsAfter)),
      m_description(std::move(description))
{
}

const std::string& CompoundPortEdit::description() const
{
    return m_description;
}

UndoResult CompoundPortEdit::undo(Quorl::Container&)
{
    // The order matters: connections are recorded by node, side and position, so the pairs must be
    // back in their places before those addresses lead to the right ports. If the pairs fail,
    // reconnecting is not tried.
    return resultOf(restorePairs(*m_compound, m_after, m_before) && m_connectionsBefore.reconnect());
}

UndoResult CompoundPortEdit::redo(Quorl::Container&)
{
    return resultOf(restorePairs(*m_compound, m_before, m_after) && m_connectionsAfter.reconnect());
}

CompoundPairs CompoundPairs::read(Quorl::Compound& compound)
{
    CompoundPairs pairs;
    // Keeps the owner node alive during the loop, since the outer lists belong to it.
    AddRefWrapper<Quorl::Node> owner = compound.getAsNode();
    for (const PairLists& lists : pairListsOf(compound)) {
        std::vector<Pair>& side = lists.input ? pairs.inputs : pairs.outputs;
        // The name is stored beside the ports because the port objects are shared between
        // snapshots and show only their current name. The outer list is indexed by the inner
        // list's length, so both must be equally long.
        for (int i = 0; i < lists.inner->size(); ++i)
            side.push_back({(*lists.inner)[i], (*lists.outer)[i], (*lists.inner)[i]->getName()});
    }
    return pairs;
}

void announceCompoundPortChanges(const AddRefWrapper<Quorl::Compound>& compound, const CompoundPairs& before,
                                 const CompoundPairs& after)
{
    for (bool input : {true, false}) {
        const std::vector<CompoundPairs::Pair>& was = input ? before.inputs : before.outputs;
        const std::vector<CompoundPairs::Pair>& now = input ? after.inputs : after.outputs;
        for (const CompoundPairs::Pair& pair : was) {
            if (!findPair(now, pair.inner.get()))
                announceCompoundPort(Quorl::kCompoundPortRemoved, compound, pair.inner);
        }
        // Walks the new list by position, so additions and renames come out in the order they are
        // met. From [a, b] to a new c followed by a renamed to d, the notices are b removed, c
        // added, a renamed.
        for (const CompoundPairs::Pair& pair : now) {
            const CompoundPairs::Pair* old = findPair(was, pair.inner.get());
            if (!old)
                announceCompoundPort(Quorl::kCompoundPortAdded, compound, pair.inner);
            else if (old->name != pair.name)
                announceCompoundPort(Quorl::kCompoundPortRenamed, compound, pair.inner);
        }
    }
}

LocalState recordCompoundPortConnections(Quorl::Compound& compound)
{
    LocalState state;
    AddRefWrapper<Quorl::Node> owner = compound.getAsNode();
    // The owner's four port lists cover the outer and the inner ports. Peers are recorded too,
    // because reconnecting also changes the order of their lists.
    state.recordConnectionsOf(*owner, true);
    return state;
}

} // namespace QuorlShell
