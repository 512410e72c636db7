// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "HistoryEdits.h"

#include "DocumentNode.h"
#include "EditorNotices.h"

#include <quorl/Compound.h>
#include <quorl/ModifyCompoundPortCommand.h>
#include <quorl/Node.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include <functional>
#include <utility>
#include <vector>

namespace QuorlShell {

namespace {

using Quorl::AddRefWrapper;

UndoResult resultOf(bool done)
{
    return done ? UndoResult::kDone : UndoResult::kFailed;
}

const std::string* nameIn(const NamedPorts& ports, const AddRefWrapper<Quorl::Port>& port)
{
    for (const auto& [candidate, name] : ports) {
        if (candidate == port)
            return &name;
    }
    return nullptr;
}

// Runs the undo or redo of a library command, which takes the network from
// `from` to `to` all at once, puts the connection lists in `to`'s order, and
// announces the connections that went, then what `between` announces, then
// the connections that came.
UndoResult runLibraryStep(const std::function<bool()>& step, const LocalState& from, const LocalState& to,
                          const std::function<void()>& between = {})
{
    std::vector<LocalState::Connection> was = from.connections();
    if (!step() || !to.reorder())
        return UndoResult::kFailed;
    announceConnectionChanges(was, to.connections(), between);
    return UndoResult::kDone;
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
    return resultOf(m_before.apply(m_after));
}

UndoResult NetworkEdit::redo(Quorl::Container&)
{
    return resultOf(m_after.apply(m_before));
}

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
    return runLibraryStep([&] { return m_command.undo(&document); }, m_after, m_before);
}

UndoResult ConnectionEdit::redo(Quorl::Container& document)
{
    return runLibraryStep([&] { return m_command.redo(&document); }, m_before, m_after);
}

CompoundPortEdit::CompoundPortEdit(std::unique_ptr<Quorl::ModifyCompoundPortCommand> command,
                                   const AddRefWrapper<Quorl::Compound>& compound, CompoundPortNames before,
                                   CompoundPortNames after, LocalState connectionsBefore, LocalState connectionsAfter,
                                   std::string description)
    : m_command(std::move(command)),
      m_compound(compound),
      m_before(std::move(before)),
      m_after(std::move(after)),
      m_connectionsBefore(std::move(connectionsBefore)),
      m_connectionsAfter(std::move(connectionsAfter)),
      m_description(std::move(description))
{
}

CompoundPortEdit::~CompoundPortEdit() = default;

const std::string& CompoundPortEdit::description() const
{
    return m_description;
}

UndoResult CompoundPortEdit::undo(Quorl::Container& document)
{
    return step(document, true);
}

UndoResult CompoundPortEdit::redo(Quorl::Container& document)
{
    return step(document, false);
}

UndoResult CompoundPortEdit::step(Quorl::Container& document, bool undo)
{
    NamedPorts portsWere = namedInnerPorts(*m_compound);
    auto run = [&] {
        if (undo)
            m_command->undo(&document);
        else
            m_command->redo(&document);
        return readCompoundPortNames(*m_compound) == (undo ? m_before : m_after);
    };
    auto announcePorts = [&] { announceCompoundPortChanges(m_compound, portsWere, namedInnerPorts(*m_compound)); };
    return undo ? runLibraryStep(run, m_connectionsAfter, m_connectionsBefore, announcePorts)
                : runLibraryStep(run, m_connectionsBefore, m_connectionsAfter, announcePorts);
}

NamedPorts namedInnerPorts(Quorl::Compound& compound)
{
    NamedPorts ports;
    for (Quorl::PortList* list : {&compound.innerInputs(), &compound.innerOutputs()}) {
        for (int i = 0; i < list->size(); ++i)
            ports.emplace_back((*list)[i], (*list)[i]->getName());
    }
    return ports;
}

void announceCompoundPortChanges(const AddRefWrapper<Quorl::Compound>& compound, const NamedPorts& before,
                                 const NamedPorts& after)
{
    for (const auto& [port, name] : before) {
        if (!nameIn(after, port))
            announceCompoundPort(Quorl::kCompoundPortRemoved, compound, port);
    }
    for (const auto& [port, name] : after) {
        const std::string* old = nameIn(before, port);
        if (!old)
            announceCompoundPort(Quorl::kCompoundPortAdded, compound, port);
        else if (*old != name)
            announceCompoundPort(Quorl::kCompoundPortRenamed, compound, port);
    }
}

LocalState recordCompoundPortConnections(Quorl::Compound& compound)
{
    LocalState state;
    AddRefWrapper<Quorl::Node> owner = compound.getAsNode();
    state.recordConnectionsOf(*owner, true);
    return state;
}

} // namespace QuorlShell
