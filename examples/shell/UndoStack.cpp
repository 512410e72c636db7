// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "UndoStack.h"

namespace QuorlShell {

// Keeps performed edits and undone edits as two stacks, each with its next candidate at the back.
// Nothing here runs an edit: the caller must fetch it, undo or redo it, and then mark it to move
// it across.
void UndoStack::push(std::unique_ptr<UndoableEdit> edit)
{
    m_undo.push_back(std::move(edit));
    m_redo.clear();
}

UndoableEdit* UndoStack::nextUndo() const
{
    return m_undo.empty() ? nullptr : m_undo.back().get();
}

UndoableEdit* UndoStack::nextRedo() const
{
    return m_redo.empty() ? nullptr : m_redo.back().get();
}

void UndoStack::markUndone()
{
    // The undo side must hold an edit, since back() on an empty vector is undefined.
    m_redo.push_back(std::move(m_undo.back()));
    m_undo.pop_back();
}

void UndoStack::markRedone()
{
    m_undo.push_back(std::move(m_redo.back()));
    m_redo.pop_back();
}

const std::vector<std::unique_ptr<UndoableEdit>>& UndoStack::undoable() const
{
    return m_undo;
}

const std::vector<std::unique_ptr<UndoableEdit>>& UndoStack::redoable() const
{
    return m_redo;
}

} // namespace QuorlShell
