// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "ShellHistory.h"

#include "Document.h"

#include <quorl/Node.h>

namespace QuorlShell {

// Starts the first era, so there is a journal from the beginning. Its label stays empty because
// undoable() never lists the load of era 0.
ShellHistory::ShellHistory(Document& document) : m_document(document)
{
    begin(document.getRootNode(), "");
}

// Appends an era without making it current; replaceNetwork moves `m_current` itself. The callback
// holds `this`, so the history must stay at its address while the journal can call it.
void ShellHistory::begin(const Quorl::AddRefWrapper<Quorl::Node>& root, const std::string& loadedBy)
{
    Era era{root, std::make_unique<Quorl::EditJournal>(root), loadedBy};
    // A step kept while nobody replays is a new edit.
    era.journal->setChangedCallback([this] {
        // Without the flag, a change reported during undo or redo would throw away the eras still
        // to be redone.
        if (!m_replaying)
            dropLaterEras();
    });
    m_eras.push_back(std::move(era));
}

Quorl::EditJournal& ShellHistory::journal()
{
    return *m_eras[m_current].journal;
}

void ShellHistory::replaceNetwork(const Quorl::AddRefWrapper<Quorl::Node>& root, const std::string& description)
{
    dropLaterEras();
    // Noted after dropLaterEras, which sets the count to 0. The old journal keeps its redo steps,
    // and this remembers how many the new network has cut off.
    m_eras[m_current].droppedRedos = m_eras[m_current].journal->redoCount();
    m_document.replaceRootNode(root);
    begin(root, description);
    m_current = m_eras.size() - 1;
}

// With three eras and the first current, the last two go. The redos set aside by their load count
// again, as that load can no longer be redone.
void ShellHistory::dropLaterEras()
{
    m_eras.resize(m_current + 1);
    m_eras[m_current].droppedRedos = 0;
}

bool ShellHistory::undo(std::string& description)
{
    Quorl::EditJournal& current = journal();
    m_replaying = true;
    bool done = false;
    // Steps within the current network come first; once they run out, undo goes back over the load
    // that brought the network in.
    if (current.canUndo()) {
        description = current.undoLabel();
        done = current.undo();
    } else if (m_current > 0) {
        // The label is read before the index moves, because an era carries the description of the
        // load that began it.
        description = m_eras[m_current].loadedBy;
        m_document.replaceRootNode(m_eras[--m_current].root);
        done = true;
    }
    m_replaying = false;
    return done;
}

bool ShellHistory::redo(std::string& description)
{
    Quorl::EditJournal& current = journal();
    m_replaying = true;
    bool done = false;
    // Asks the era and not the journal, since replaceNetwork may have set aside redos that the
    // journal still holds.
    if (m_eras[m_current].redoCount() > 0) {
        description = current.redoLabel();
        done = current.redo();
    } else if (m_current + 1 < m_eras.size()) {
        // The mirror of undo: the index moves first, as the label belongs to the era being
        // entered.
        description = m_eras[++m_current].loadedBy;
        m_document.replaceRootNode(m_eras[m_current].root);
        done = true;
    }
    m_replaying = false;
    return done;
}

std::vector<std::string> ShellHistory::undoable() const
{
    std::vector<std::string> labels;
    // The test runs before the decrement, so with `m_current` 2 the body sees 2, 1 and 0, and the
    // unsigned index ends the loop properly.
    for (std::size_t era = m_current + 1; era-- > 0;) {
        const Quorl::EditJournal& journal = *m_eras[era].journal;
        for (int index = 0; index < journal.undoCount(); ++index)
            labels.push_back(journal.undoLabelAt(index));
        // Newest first, so the load follows the edits made after it.
        if (era > 0)
            labels.push_back(m_eras[era].loadedBy);
    }
    return labels;
}

std::vector<std::string> ShellHistory::redoable() const
{
    std::vector<std::string> labels;
    for (std::size_t era = m_current; era < m_eras.size(); ++era) {
        // The current era is loaded already, so only its remaining redos are listed; a later era's
        // load comes ahead of its own.
        if (era > m_current)
            labels.push_back(m_eras[era].loadedBy);
        for (int index = 0; index < m_eras[era].redoCount(); ++index)
            labels.push_back(m_eras[era].journal->redoLabelAt(index));
    }
    return labels;
}

} // namespace QuorlShell
