// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_SHELL_SHELLHISTORY_H
#define QUORL_SHELL_SHELLHISTORY_H

#include <quorl/AddRefWrapper.h>
#include <quorl/EditJournal.h>
#include <quorl/Node.h>

#include <memory>
#include <string>
#include <vector>

namespace QuorlShell {

class Document;

/// The shell's undo history. The library's edit journal records every edit of
/// the document's network; each command opens a step named after itself, so
/// undo takes back exactly what one command did. A load puts another network
/// in the document: the journal of the network that goes is kept with it, so
/// undo past the load gives that network back, and redo the loaded one.
class ShellHistory {
public:
    explicit ShellHistory(Document& document);

    /// The journal of the document's network, to open a command's step with.
    Quorl::EditJournal& journal();
    /// Puts `root`, a loaded network, in the document, as the edit `description`.
    void replaceNetwork(const Quorl::AddRefWrapper<Quorl::Node>& root, const std::string& description);

    /// Takes the last edit back; false when there is none or the library
    /// could not. `description` names the edit either way.
    bool undo(std::string& description);
    /// Makes the last undone edit again, as undo does.
    bool redo(std::string& description);
    /// The edits undo would reach, the next one first.
    std::vector<std::string> undoable() const;
    /// The edits redo would reach, the next one first.
    std::vector<std::string> redoable() const;

private:
    // One network the document held, with its journal and the load that put it there.
    struct Era {
        Quorl::AddRefWrapper<Quorl::Node> root;
        std::unique_ptr<Quorl::EditJournal> journal;
        std::string loadedBy;
        // Steps of the journal that a later load dropped from the redo side: a
        // load is a new edit, after which what was undone cannot be redone.
        int droppedRedos = 0;

        int redoCount() const { return journal->redoCount() - droppedRedos; }
    };

    void begin(const Quorl::AddRefWrapper<Quorl::Node>& root, const std::string& loadedBy);
    // A new edit in this era: the loads that could have been redone go.
    void dropLaterEras();

    Document& m_document;
    std::vector<Era> m_eras;
    std::size_t m_current = 0;
    bool m_replaying = false;
};

} // namespace QuorlShell

#endif
