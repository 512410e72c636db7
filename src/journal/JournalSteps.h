// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_JOURNALSTEPS_H
#define QUORL_JOURNALSTEPS_H

#include "model/EditRecorder.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quorl {

/// The steps of an edit journal: the one being recorded, the history that
/// undo walks back and the steps that redo makes again.
class JournalSteps {
public:
    /// Opens a step, or joins the open one (whose label and merge key stay).
    void open(const char* label, const char* mergeKey);
    /// Closes what open opened; the outermost close keeps the step.
    void close();
    /// Takes the open step back and forgets it; false when none is open or it
    /// cannot be taken back.
    bool cancel();
    /// Opens a part of the step that cancelPart can take back on its own: what
    /// is recorded from now on does not fold into what came before.
    void openPart(const char* label);
    /// Takes back what was recorded since the innermost open level, which must
    /// be a part, began, and closes that level. False, leaving everything as it
    /// is and the part open, when the innermost level is no part or a piece is
    /// no longer where the part left it.
    bool cancelPart();
    /// Adds an action to the open step, folding it into the one before.
    void add(std::unique_ptr<EditAction> action);

    bool undo();
    bool redo();
    int undoCount() const;
    int redoCount() const;
    /// The label `index` places from the next step to undo or redo; "" out of range.
    const char* undoLabel(int index) const;
    const char* redoLabel(int index) const;

    void clear();
    void setLimit(int steps);
    void setChangedCallback(std::function<void()> callback);

private:
    struct Step {
        std::string label;
        std::string mergeKey;
        std::vector<std::unique_ptr<EditAction>> actions;
    };

    // A part's start: the depth it opened at and the actions recorded before it.
    struct Part {
        int depth;
        std::size_t start;
    };

    // Appends `action` to `actions`, folding it into the last one unless that
    // one stands among the first `kept` actions.
    static void append(std::vector<std::unique_ptr<EditAction>>& actions, std::unique_ptr<EditAction> action,
                       std::size_t kept = 0);
    static bool changesNothing(const Step& step);
    // Plays the actions of `step` from `first` on back (undoing) or forth; on
    // a refusal puts back what it did.
    static bool replay(Step& step, bool undoing, std::size_t first = 0);
    // Moves the last step of `from` to `to` through replay.
    bool move(bool undoing);
    // Tells the editors what playing `step` back (undoing) or forth changed.
    static void tell(const Step& step, bool undoing);
    void keep(Step step);
    void trim();
    void changed() const;

    std::deque<Step> m_done;
    std::vector<Step> m_undone;
    Step m_open;
    int m_depth = 0;
    // The parts open in m_open, innermost last.
    std::vector<Part> m_parts;
    // The last kept step may take in a step with its merge key.
    bool m_mergeable = false;
    std::size_t m_limit = 0;
    std::function<void()> m_changed;
};

} // namespace Quorl

#endif
