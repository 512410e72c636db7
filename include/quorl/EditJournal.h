// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_EDITJOURNAL_H
#define QUORL_EDITJOURNAL_H

#include <quorl/AddRefWrapper.h>
#include <quorl/Export.h>

#include <functional>

namespace Quorl {

/// @addtogroup journal
/// @{

class Node;

/// The undo history of one network. While the journal exists, every change
/// made through the library's API to anything below its root node is
/// recorded: ports and port lists, nodes and node lists, compounds and
/// compound ports, connections, names, node type names, data types, default
/// values and hidden flags, and so everything the commands do. Changes are
/// grouped in steps; undo takes the last step back and redo makes it again.
///
/// Undo and redo are exact: the very same port and node objects come back
/// (never copies, so the host's handles stay valid), every list and every
/// connection list is in its old order at both ends, and names, types,
/// defaults and flags are restored. The journal keeps alive what a step took
/// out for as long as a step can bring it back.
///
/// Undo and redo ask no owner hook: the owners agreed when the change was
/// made, and a refusal now would make the history lie. Owners that keep data
/// of their own in step with the model learn of undo and redo as editors do.
/// Editors are told of every change undo and redo make, by the owner node of
/// the compound the change lies in: nodes added, removed, renamed and changed,
/// compound ports added, removed and renamed, connections made and taken out.
/// A node change always names the compound the node stands in, so the renames
/// and port changes of a node that stands in none, such as a root node, are
/// told to no editor.
///
/// Not recorded: the assignments of Node, Compound and PortList, which share or
/// copy whole lists, the bookkeeping setters a host does not call (a list's
/// parent and IO type), and entries added to or removed from one end of a
/// connection list directly, which leave its two ends out of step; moves in a
/// connection list are recorded.
///
/// Recording costs a small constant per change at any depth of compound
/// nesting (which journal covers a compound is kept once found, until a node
/// above it moves), undo the size of the step, whatever the size of the
/// network; a network without a journal pays one flag test per change. One
/// journal per network: a second one for the same root records nothing while
/// the first exists. Editors should not edit from the callbacks that undo and
/// redo make. Not copyable.
///
/// A step for one user action, undone and redone:
/// @snippet ReferenceSnippets.cpp edit-journal
class QUORL_API EditJournal {
public:
    /// Records every change below `root` from now on; a null root records nothing.
    explicit EditJournal(const AddRefWrapper<Node>& root);
    /// Stops recording and lets go of everything the steps kept alive.
    ~EditJournal();
    EditJournal(const EditJournal&) = delete;
    EditJournal& operator=(const EditJournal&) = delete;

    /// The root node given at construction.
    AddRefWrapper<Node> getRoot() const;

    /// @name Steps
    /// A change made while no step is open is a step of its own, labelled after
    /// the operation ("Connect", "Rename node", ...). A step that changed
    /// nothing is not kept.
    /// @{

    /// Opens a step named `label` (null counts as ""). Steps nest: an inner
    /// step joins the outer one, whose label stays.
    void beginStep(const char* label);
    /// Opens a step that merges into the previous one when both have the same
    /// non-empty `mergeKey` and nothing was undone in between: the many moves
    /// of one drag become one step.
    void beginStep(const char* label, const char* mergeKey);
    /// Closes the step opened last; the outermost one joins the history.
    void endStep();
    /// Takes back everything the open step changed so far and closes it, and
    /// every step opened inside it, without keeping it: an edit the host gives
    /// up half way (a refused command, a drag cancelled with Escape). Editors
    /// are told, as for undo. False, changing nothing, when no step is open or
    /// a piece of it is no longer where the step left it. Call it outside the
    /// library's own calls (not from a hook).
    bool cancelStep();

    /// Opens a step for as long as it lives.
    class QUORL_API Step {
    public:
        /// Calls beginStep(label) on `journal`.
        Step(EditJournal& journal, const char* label);
        /// Calls beginStep(label, mergeKey) on `journal`.
        Step(EditJournal& journal, const char* label, const char* mergeKey);
        /// Calls endStep().
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        EditJournal& m_journal;
    };
    /// @}

    /// @name History
    /// @{

    /// Takes the last step back. False, with nothing changed, when there is
    /// none, while a step is open, or when a piece of the step is no longer
    /// where the step left it (taken into another network, or changed where
    /// the journal could not see it); the diagnostic handler is told why.
    bool undo();
    /// Makes the last undone step again; false as undo is.
    bool redo();
    /// True when undo has a step to take back.
    bool canUndo() const;
    /// True when redo has a step to make again.
    bool canRedo() const;
    /// The label of the step undo would take back; "" when there is none.
    const char* undoLabel() const;
    /// The label of the step redo would make again; "" when there is none.
    const char* redoLabel() const;
    /// How many steps can be undone.
    int undoCount() const;
    /// How many steps can be redone.
    int redoCount() const;
    /// The label of the undoable step `index` places from the next one (0 is
    /// undoLabel()); "" out of range.
    const char* undoLabelAt(int index) const;
    /// The label of the redoable step `index` places from the next one (0 is
    /// redoLabel()); "" out of range.
    const char* redoLabelAt(int index) const;

    /// Forgets every step, undoable and redoable; the network stays as it is.
    void clear();
    /// Keeps at most `steps` undoable steps, forgetting the oldest first; a
    /// limit below 1 keeps every step (the default).
    void setLimit(int steps);
    /// Called whenever the history changes (a step kept or merged, undo, redo,
    /// clear, steps forgotten), so that the host can update its Undo menu.
    void setChangedCallback(std::function<void()> callback);
    /// @}

private:
    struct Impl;
    Impl* m_impl;
};

/// @}

} // namespace Quorl

#endif
