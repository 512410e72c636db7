// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/EditJournal.h>

#include <quorl/Node.h>

#include "foundation/DiagnosticOutput.h"
#include "journal/CoreActions.h"
#include "journal/JournalSteps.h"
#include "model/EditRecorder.h"

#include <utility>

namespace Quorl {

// Turns the changes a node network reports into one step history, and offers that history as undo
// and redo. Impl is the recorder the network calls back: each reported change is wrapped at once
// in an action holding what is needed to reverse it, and goes to steps, which groups, folds and
// replays. The EditJournal methods forward to the same steps object, so the scopes of a mutator
// and the steps a caller opens nest in one depth count. Recording starts in the constructor and
// ends in the destructor, and Step ties beginStep and endStep to a C++ scope.
struct EditJournal::Impl final : EditRecorder {
    AddRefWrapper<Node> root;
    // True just when startRecording accepted this journal. The destructor relies on it, so that a
    // refused journal does not stop the recording of another one.
    bool watching = false;
    JournalSteps steps;

    void openChange(const char* label) override { steps.open(label, nullptr); }
    void closeChange() override { steps.close(); }
    // Opens a part and not a plain level, so that cancelChange takes back just what was recorded
    // since. If an enclosing step already held three actions and the part added two, those two are
    // undone and the three stay.
    void openCancellableChange(const char* label) override { steps.openPart(label); }
    bool cancelChange() override { return steps.cancelPart(); }
    // A change outside any mutator's scope is a step of its own.
    void record(std::unique_ptr<EditAction> action) override { steps.add(std::move(action)); }

    void connectionChanged(bool added, Port& a, Port& b, int positionInA, int positionInB) override
    {
        steps.add(connectionAction(added, a, b, positionInA, positionInB));
    }
    void portListChanged(bool added, PortList& list, Port& port, std::size_t position) override
    {
        steps.add(portListAction(added, list, port, position));
    }
    void portMoved(PortList& list, int from, int to) override { steps.add(portMoveAction(list, from, to)); }
    void nodeListChanged(bool added, NodeList& list, Node& node, std::size_t position) override
    {
        steps.add(nodeListAction(added, list, node, position));
    }
    void nodeListReplaced(NodeList& list, const std::vector<AddRefWrapper<Node>>& before) override
    {
        steps.add(nodeListReplacedAction(list, before));
    }
    void portParentChanged(Port& port, PortNotification* before) override { steps.add(portParentAction(port, before)); }
    void nodeParentChanged(Node& node, Compound* before) override { steps.add(nodeParentAction(node, before)); }
    void ownedCompoundChanged(Node& node, const AddRefWrapper<Compound>& before) override
    {
        steps.add(ownedCompoundAction(node, before));
    }
    void portRenamed(Port& port, const char* before) override { steps.add(portNameAction(port, before)); }
    void nodeRenamed(Node& node, const char* before) override { steps.add(nodeNameAction(node, before)); }
    void nodeIdChanged(Node& node, const char* before) override { steps.add(nodeIdAction(node, before)); }
    void nodeTypeNameChanged(Node& node, const char* before) override { steps.add(nodeTypeNameAction(node, before)); }
    void dataTypeChanged(Port& port, const AddRefWrapper<PortDataType>& before) override
    {
        steps.add(dataTypeAction(port, before));
    }
    void defaultValueChanged(Port& port, const char* before) override { steps.add(defaultValueAction(port, before)); }
    void hiddenChanged(Port& port, bool before) override { steps.add(hiddenAction(port, before)); }
};

EditJournal::EditJournal(const AddRefWrapper<Node>& root) : m_impl(new Impl)
{
    m_impl->root = root;
    // A null root is allowed: nothing is watched, and with no change recorded the counts stay 0
    // and the labels empty.
    if (!root)
        return;
    // Hands out the address of Impl as the recorder, so Impl must stay where it is until
    // stopRecording.
    m_impl->watching = startRecording(*root, *m_impl);
    if (!m_impl->watching)
        printDiagnostic("Quorl::EditJournal: %s already has a journal; this one records nothing\n",
                        root->getFullPathName().getName());
}

EditJournal::~EditJournal()
{
    // Recording has to end before Impl is deleted, since the network calls into it for each
    // change.
    if (m_impl->watching)
        stopRecording(*m_impl->root, *m_impl);
    delete m_impl;
}

AddRefWrapper<Node> EditJournal::getRoot() const
{
    return m_impl->root;
}

void EditJournal::beginStep(const char* label)
{
    m_impl->steps.open(label, nullptr);
}

void EditJournal::beginStep(const char* label, const char* mergeKey)
{
    // A step that closes with the same non-empty key as the last kept one is appended to it, so
    // three steps under one key are undone at once. A null key turns this off, and an undo, redo
    // or clear in between ends the merging.
    m_impl->steps.open(label, mergeKey);
}

void EditJournal::endStep()
{
    m_impl->steps.close();
}

bool EditJournal::cancelStep()
{
    return m_impl->steps.cancel();
}

EditJournal::Step::Step(EditJournal& journal, const char* label) : m_journal(journal)
{
    m_journal.beginStep(label);
}

EditJournal::Step::Step(EditJournal& journal, const char* label, const char* mergeKey) : m_journal(journal)
{
    m_journal.beginStep(label, mergeKey);
}

EditJournal::Step::~Step()
{
    // Runs on an exception too, which keeps the changes made so far as a step and does not take
    // them back. After cancelStep the depth is already 0 and this does nothing, provided no other
    // step was opened meanwhile.
    m_journal.endStep();
}

bool EditJournal::undo()
{
    return m_impl->steps.undo();
}

bool EditJournal::redo()
{
    return m_impl->steps.redo();
}

bool EditJournal::canUndo() const
{
    // Counts closed steps only; while a step is open undo refuses, even if this gives true.
    return m_impl->steps.undoCount() > 0;
}

bool EditJournal::canRedo() const
{
    return m_impl->steps.redoCount() > 0;
}

const char* EditJournal::undoLabel() const
{
    // Index 0 is the step the next undo plays; without one the label is "".
    return m_impl->steps.undoLabel(0);
}

const char* EditJournal::redoLabel() const
{
    return m_impl->steps.redoLabel(0);
}

int EditJournal::undoCount() const
{
    return m_impl->steps.undoCount();
}

int EditJournal::redoCount() const
{
    return m_impl->steps.redoCount();
}

const char* EditJournal::undoLabelAt(int index) const
{
    return m_impl->steps.undoLabel(index);
}

const char* EditJournal::redoLabelAt(int index) const
{
    return m_impl->steps.redoLabel(index);
}

void EditJournal::clear()
{
    m_impl->steps.clear();
}

void EditJournal::setLimit(int steps)
{
    m_impl->steps.setLimit(steps);
}

void EditJournal::setChangedCallback(std::function<void()> callback)
{
    m_impl->steps.setChangedCallback(std::move(callback));
}

} // namespace Quorl
