// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_LIBRARYEDITS_H
#define QUORL_SHELL_LIBRARYEDITS_H

#include "CompoundPortPlan.h"
#include "UndoStack.h"

#include <quorl/AddRefWrapper.h>
#include <quorl/ConnectCommand.h>

#include <memory>
#include <string>

namespace Quorl {
class Compound;
class CreateCompoundCommand;
class ModifyCompoundPortCommand;
} // namespace Quorl

namespace QuorlShell {

// The undo history's entries: each holds one performed command of the library.

/// A connect, disconnect or disconnect-all. The command keeps port paths and
/// looks the ports up again on undo and redo.
class ConnectionEdit : public UndoableEdit {
public:
    ConnectionEdit(const Quorl::ConnectCommand& command, std::string description);
    const std::string& description() const override;
    UndoResult undo(Quorl::Container& document) override;
    UndoResult redo(Quorl::Container& document) override;

private:
    Quorl::ConnectCommand m_command;
    std::string m_description;
};

/// One step of compound port changes. The command reports nothing from undo
/// and redo, so the edit compares the compound's port names with the ones
/// expected on either side to tell whether it worked.
class CompoundPortEdit : public UndoableEdit {
public:
    CompoundPortEdit(std::unique_ptr<Quorl::ModifyCompoundPortCommand> command,
                     const Quorl::AddRefWrapper<Quorl::Compound>& compound, CompoundPortNames before,
                     CompoundPortNames after, std::string description);
    ~CompoundPortEdit() override;
    const std::string& description() const override;
    UndoResult undo(Quorl::Container& document) override;
    UndoResult redo(Quorl::Container& document) override;

private:
    std::unique_ptr<Quorl::ModifyCompoundPortCommand> m_command;
    Quorl::AddRefWrapper<Quorl::Compound> m_compound;
    CompoundPortNames m_before;
    CompoundPortNames m_after;
    std::string m_description;
};

/// A collapse of nodes into a new compound. The create-compound command cannot
/// take a collapse back (its undo and redo change no network), so this entry
/// stays where it is in the history, and every undo that reaches it says that
/// it is not reversible. The edits before it stay out of reach, since the
/// collapse moved the nodes their records name.
class CollapseEdit : public UndoableEdit {
public:
    CollapseEdit(std::unique_ptr<Quorl::CreateCompoundCommand> command, std::string description);
    ~CollapseEdit() override;
    const std::string& description() const override;
    UndoResult undo(Quorl::Container& document) override;
    UndoResult redo(Quorl::Container& document) override;

private:
    std::unique_ptr<Quorl::CreateCompoundCommand> m_command;
    std::string m_description;
};

} // namespace QuorlShell

#endif
