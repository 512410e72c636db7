// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_UNDOSTACK_H
#define QUORL_SHELL_UNDOSTACK_H

#include <memory>
#include <string>
#include <vector>

namespace Quorl {
class Container;
}

namespace QuorlShell {

/// What an attempt to undo or redo an edit came to.
enum class UndoResult {
    kDone,   ///< the document is back in the other state
    kFailed, ///< the library could not do it
};

/// One entry of the undo history: an edit that has been performed, with what
/// it needs to be taken back and made again exactly, and to be described.
class UndoableEdit {
public:
    virtual ~UndoableEdit() = default;
    /// What the edit does, for messages, e.g. "connect Root.a.value -> Root.b.a".
    virtual const std::string& description() const = 0;
    virtual UndoResult undo(Quorl::Container& document) = 0;
    virtual UndoResult redo(Quorl::Container& document) = 0;
};

/// The shell's undo history: edits that can be undone, most recent last, and
/// the undone ones that can be redone.
class UndoStack {
public:
    /// Records a performed edit; the redo side is forgotten.
    void push(std::unique_ptr<UndoableEdit> edit);

    /// The edit that undo would take back, or null.
    UndoableEdit* nextUndo() const;
    /// The edit that redo would perform again, or null.
    UndoableEdit* nextRedo() const;
    /// Moves the edit of nextUndo() to the redo side, after it was undone.
    void markUndone();
    /// Moves the edit of nextRedo() back to the undo side, after it was redone.
    void markRedone();

    /// The edits that can be undone, oldest first.
    const std::vector<std::unique_ptr<UndoableEdit>>& undoable() const;
    /// The edits that can be redone, the next one last.
    const std::vector<std::unique_ptr<UndoableEdit>>& redoable() const;

private:
    std::vector<std::unique_ptr<UndoableEdit>> m_undo;
    std::vector<std::unique_ptr<UndoableEdit>> m_redo;
};

} // namespace QuorlShell

#endif
