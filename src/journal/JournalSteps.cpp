// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "journal/JournalSteps.h"

#include "foundation/DiagnosticOutput.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace Quorl {

// Keeps the history behind undo and redo: changes gather in one open step, and the outermost close
// moves it to m_done. Nested scopes share m_open and are told apart by m_depth alone, while
// m_parts marks where a stretch that can be cancelled on its own begins. Undo and redo replay a
// whole step, move it between m_done and m_undone and tell the editors. A replay that meets a
// refusal puts back what it played, so a step changes stacks only after all its actions went
// through.
void JournalSteps::open(const char* label, const char* mergeKey)
{
    if (m_depth++ > 0)
        return;
    m_open.label = label ? label : "";
    m_open.mergeKey = mergeKey ? mergeKey : "";
}

void JournalSteps::close()
{
    if (m_depth == 0)
        return;
    // A part ends with the level that opened it, so its mark goes before the depth drops: a part
    // opened at depth 2 is removed by the close that leads back to 1.
    if (!m_parts.empty() && m_parts.back().depth == m_depth)
        m_parts.pop_back();
    if (--m_depth > 0)
        return;
    // m_open is emptied before keep runs, because keep may call the changed callback, and a step
    // opened from there needs a fresh one.
    Step step = std::move(m_open);
    m_open = Step();
    keep(std::move(step));
}

bool JournalSteps::cancel()
{
    if (m_depth == 0)
        return false;
    if (!replay(m_open, true))
        return false;
    // The steps still open close without effect.
    m_depth = 0;
    m_parts.clear();
    // Emptied before the editors are told, so that a change they make in reply becomes a step of
    // its own.
    const Step cancelled = std::move(m_open);
    m_open = Step();
    tell(cancelled, true);
    return true;
}

void JournalSteps::openPart(const char* label)
{
    open(label, nullptr);
    // Read after open, so the depth is the part's own level. With three actions recorded so far
    // start is 3, and cancelPart plays back index 3 and up.
    m_parts.push_back({m_depth, m_open.actions.size()});
}

bool JournalSteps::cancelPart()
{
    if (m_parts.empty() || m_parts.back().depth != m_depth)
        return false;
    const std::size_t start = m_parts.back().start;
    if (!replay(m_open, true, start))
        return false;
    Step cancelled;
    cancelled.label = m_open.label;
    cancelled.actions.assign(std::make_move_iterator(m_open.actions.begin() + static_cast<std::ptrdiff_t>(start)),
                             std::make_move_iterator(m_open.actions.end()));
    // The actions moved out have left null pointers behind. They must go before tell and close,
    // which can lead to code that reads the list again.
    m_open.actions.resize(start);
    tell(cancelled, true);
    close();
    return true;
}

void JournalSteps::add(std::unique_ptr<EditAction> action)
{
    // A change after a cancelled step, still inside the mutator that made it, is a step of its own.
    if (m_depth == 0) {
        open("Edit", nullptr);
        append(m_open.actions, std::move(action));
        close();
        return;
    }
    // Folding stops at the start of the innermost part. An action folded into an older one could
    // no longer be taken back by cancelPart on its own.
    append(m_open.actions, std::move(action), m_parts.empty() ? 0 : m_parts.back().start);
}

void JournalSteps::append(std::vector<std::unique_ptr<EditAction>>& actions, std::unique_ptr<EditAction> action,
                          std::size_t kept)
{
    if (actions.size() > kept) {
        // Only the last action is asked. Renaming A to B and then to C is absorbed into one action
        // that brings back A; a connection made and taken out at the same positions cancels, and
        // neither action stays.
        switch (actions.back()->fold(*action)) {
        case EditAction::Fold::kAbsorbed:
            return;
        case EditAction::Fold::kCancelled:
            actions.pop_back();
            return;
        case EditAction::Fold::kKept:
            break;
        }
    }
    actions.push_back(std::move(action));
}

bool JournalSteps::changesNothing(const Step& step)
{
    return std::all_of(step.actions.begin(), step.actions.end(),
                       [](const std::unique_ptr<EditAction>& action) { return action->changesNothing(); });
}

void JournalSteps::keep(Step step)
{
    // True for a step without actions as well, so an empty scope adds no entry and leaves the
    // steps to redo alone.
    if (changesNothing(step))
        return;
    const bool merges =
        m_mergeable && !step.mergeKey.empty() && !m_done.empty() && m_done.back().mergeKey == step.mergeKey;
    if (merges) {
        // Goes through append, so that two merged steps which each rename the same node end up as
        // one action.
        for (std::unique_ptr<EditAction>& action : step.actions)
            append(m_done.back().actions, std::move(action));
    } else {
        m_done.push_back(std::move(step));
    }
    // The undone steps were recorded against a state that this new step has replaced.
    m_undone.clear();
    m_mergeable = true;
    trim();
    changed();
}

bool JournalSteps::replay(Step& step, bool undoing, std::size_t first)
{
    std::vector<std::unique_ptr<EditAction>>& actions = step.actions;
    const std::size_t count = actions.size() - first;
    // The n-th action to play: from the last one back when undoing.
    const auto nth = [&](std::size_t index) -> EditAction& {
        // With five actions and first at 2, count is 3: undoing plays indexes 4, 3, 2 and redoing
        // 2, 3, 4.
        return *actions[first + (undoing ? count - 1 - index : index)];
    };
    const NotRecording quiet;
    for (std::size_t played = 0; played < count; ++played) {
        EditAction& action = nth(played);
        const char* refusal = undoing ? action.undo() : action.redo();
        if (!refusal)
            continue;
        // Each action changed nothing when it refused, so playing the earlier
        // ones the other way leaves the network as it was.
        for (std::size_t back = played; back-- > 0;)
            undoing ? nth(back).redo() : nth(back).undo();
        printDiagnostic("Quorl::EditJournal cannot %s \"%s\": %s\n", undoing ? "undo" : "redo", step.label.c_str(),
                        refusal);
        return false;
    }
    return true;
}

bool JournalSteps::move(bool undoing)
{
    // The open step's changes lie on top of the newest kept step, whose actions expect to find the
    // state they left.
    if (m_depth > 0) {
        printDiagnostic("Quorl::EditJournal cannot %s while the step \"%s\" is open\n", undoing ? "undo" : "redo",
                        m_open.label.c_str());
        return false;
    }
    if (undoing ? m_done.empty() : m_undone.empty())
        return false;
    Step& played = undoing ? m_done.back() : m_undone.back();
    if (!replay(played, undoing))
        return false;
    // `played` refers into the stack popped below, so only the moved copy may be used from here
    // on.
    Step step = std::move(played);
    if (undoing)
        m_done.pop_back();
    else
        m_undone.pop_back();
    tell(step, undoing);
    if (undoing)
        m_undone.push_back(std::move(step));
    else
        m_done.push_back(std::move(step));
    // Keeps the next step with the same key from merging into one that was undone or redone.
    m_mergeable = false;
    trim();
    changed();
    return true;
}

void JournalSteps::tell(const Step& step, bool undoing)
{
    // In the order the changes were made again.
    const std::size_t count = step.actions.size();
    for (std::size_t told = 0; told < count; ++told)
        step.actions[undoing ? count - 1 - told : told]->tellEditors(undoing);
}

bool JournalSteps::undo()
{
    return move(true);
}

bool JournalSteps::redo()
{
    return move(false);
}

int JournalSteps::undoCount() const
{
    return static_cast<int>(m_done.size());
}

int JournalSteps::redoCount() const
{
    return static_cast<int>(m_undone.size());
}

const char* JournalSteps::undoLabel(int index) const
{
    if (index < 0 || index >= undoCount())
        return "";
    // The newest step is last: with four steps, index 0 reads element 3 and index 3 reads element
    // 0.
    return m_done[m_done.size() - 1 - static_cast<std::size_t>(index)].label.c_str();
}

const char* JournalSteps::redoLabel(int index) const
{
    if (index < 0 || index >= redoCount())
        return "";
    return m_undone[m_undone.size() - 1 - static_cast<std::size_t>(index)].label.c_str();
}

void JournalSteps::clear()
{
    m_done.clear();
    m_undone.clear();
    m_mergeable = false;
    changed();
}

void JournalSteps::setLimit(int steps)
{
    // Zero or a negative number means no limit.
    m_limit = steps > 0 ? static_cast<std::size_t>(steps) : 0;
    trim();
}

void JournalSteps::setChangedCallback(std::function<void()> callback)
{
    m_changed = std::move(callback);
}

void JournalSteps::trim()
{
    if (m_limit == 0 || m_done.size() <= m_limit)
        return;
    // The oldest steps go first: twelve steps under a limit of ten lose the first two. keep and
    // move call changed again afterwards, so the callback can run twice for one step.
    m_done.erase(m_done.begin(), m_done.begin() + static_cast<std::ptrdiff_t>(m_done.size() - m_limit));
    changed();
}

void JournalSteps::changed() const
{
    if (m_changed)
        m_changed();
}

} // namespace Quorl
