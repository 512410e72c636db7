// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "LibraryEdits.h"

#include <quorl/Compound.h>
#include <quorl/CreateCompoundCommand.h>
#include <quorl/ModifyCompoundPortCommand.h>

namespace QuorlShell {

// Wraps commands of the library as entries of the undo history and turns their outcome into an
// UndoResult. Connection edits pass on what the command answers, compound port edits judge by the
// names found afterwards, and a collapse answers the same whatever happens. Undo and redo need the
// document the command works on.
ConnectionEdit::ConnectionEdit(const Quorl::ConnectCommand& command, std::string description)
    : m_command(command),
      m_description(std::move(description))
{
}

const std::string& ConnectionEdit::description() const
{
    return m_description;
}

UndoResult ConnectionEdit::undo(Quorl::Container& document)
{
    return m_command.undo(&document) ? UndoResult::kDone : UndoResult::kFailed;
}

UndoResult ConnectionEdit::redo(Quorl::Container& document)
{
    return m_command.redo(&document) ? UndoResult::kDone : UndoResult::kFailed;
}

// Takes over the command. The two name sets must be those from just before and just after it was
// performed, since they decide later whether undo and redo worked.
CompoundPortEdit::CompoundPortEdit(std::unique_ptr<Quorl::ModifyCompoundPortCommand> command,
                                   const Quorl::AddRefWrapper<Quorl::Compound>& compound, CompoundPortNames before,
                                   CompoundPortNames after, std::string description)
    : m_command(std::move(command)),
      m_compound(compound),
      m_before(std::move(before)),
      m_after(std::move(after)),
      m_description(std::move(description))
{
}

// Defined here because the header only forward-declares the command class, and unique_ptr needs
// the full type to delete it.
CompoundPortEdit::~CompoundPortEdit() = default;

const std::string& CompoundPortEdit::description() const
{
    return m_description;
}

UndoResult CompoundPortEdit::undo(Quorl::Container& document)
{
    m_command->undo(&document);
    // Compares names only, so ports that are new objects under the expected names still count as
    // done.
    return readCompoundPortNames(*m_compound) == m_before ? UndoResult::kDone : UndoResult::kFailed;
}

UndoResult CompoundPortEdit::redo(Quorl::Container& document)
{
    m_command->redo(&document);
    return readCompoundPortNames(*m_compound) == m_after ? UndoResult::kDone : UndoResult::kFailed;
}

CollapseEdit::CollapseEdit(std::unique_ptr<Quorl::CreateCompoundCommand> command, std::string description)
    : m_command(std::move(command)),
      m_description(std::move(description))
{
}

// Needs the full command type as well, which only this file includes.
CollapseEdit::~CollapseEdit() = default;

const std::string& CollapseEdit::description() const
{
    return m_description;
}

// The command's undo and redo change no network, whatever they answer; the
// command is still asked, as a host asks every command on its stack.
UndoResult CollapseEdit::undo(Quorl::Container& document)
{
    m_command->undo(&document);
    return UndoResult::kNotReversible;
}

UndoResult CollapseEdit::redo(Quorl::Container& document)
{
    // The command's answer is not looked at, so redo gives the same result as undo.
    m_command->redo(&document);
    return UndoResult::kNotReversible;
}

} // namespace QuorlShell
