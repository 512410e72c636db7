// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_EDITRECORDER_H
#define QUORL_EDITRECORDER_H

#include <quorl/AddRefWrapper.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace Quorl {

class Compound;
class Container;
class Node;
class NodeList;
class Port;
class PortDataType;
class PortList;
class PortNotification;

/// One recorded change that can take itself back and make itself again. It
/// holds handles to what it changed, so the pieces live as long as it can
/// bring them back. Actions are small and many, so they come from the pools.
class EditAction {
public:
    EditAction() = default;
    EditAction(const EditAction&) = delete;
    EditAction& operator=(const EditAction&) = delete;
    virtual ~EditAction() = default;

    /// Takes the change back, asking no owner hook. Returns null when done, or
    /// why it cannot be (a piece is no longer where the change left it), and
    /// then it has changed nothing.
    virtual const char* undo() = 0;
    /// Makes the change again, as undo does.
    virtual const char* redo() = 0;
    /// Tells the editors what the last undo (`undone`) or redo changed. By
    /// default nobody is told, for changes no editor callback describes.
    virtual void tellEditors(bool undone) const;

    /// What recording `later` right after this action comes to.
    enum class Fold {
        kKept,      ///< both stay
        kAbsorbed,  ///< this action now stands for both; `later` goes
        kCancelled, ///< together they change nothing; both go
    };
    /// By default actions do not fold.
    virtual Fold fold(const EditAction& later);
    /// True when the action, as things stand now, would change nothing (a
    /// value set back to what it was). A step all of whose actions change
    /// nothing is not kept. By default an action changes something.
    virtual bool changesNothing() const;

    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
};

/// Records the changes of one network. The model tells it what each change did
/// in terms that let it be taken back exactly: which entry went in or out of
/// which list at which position, and what a value was before. Each public
/// mutator brackets its changes with openChange and closeChange, so that one
/// call is one change, however many entries it moves.
class EditRecorder {
public:
    /// A public mutator begins; `label` names it for a history (e.g. "Connect").
    virtual void openChange(const char* label) = 0;
    /// The mutator opened last has returned.
    virtual void closeChange() = 0;
    /// An edit made of many changes begins, one that may give up half way:
    /// openChange, and what is recorded from now on stays apart from what
    /// came before, so that cancelChange can take it back on its own.
    virtual void openCancellableChange(const char* label) = 0;
    /// Takes back, asking no owner hook, what was recorded since the change
    /// opened last, which must be a cancellable one, began, and closes it.
    /// False, with everything as it stands and the change still open, when the
    /// change opened last is no cancellable one or a piece is no longer where
    /// the change left it.
    virtual bool cancelChange() = 0;
    /// Any component's own typed change; it is already made.
    virtual void record(std::unique_ptr<EditAction> action) = 0;

    /// `b` went in or out of `a`'s connection list at `positionInA`, then `a`
    /// in or out of `b`'s at `positionInB`, each position as the list was at
    /// that moment; -1 where that end's list did not change.
    virtual void connectionChanged(bool added, Port& a, Port& b, int positionInA, int positionInB) = 0;
    /// `port` went in or out of the owning `list` at `position`.
    virtual void portListChanged(bool added, PortList& list, Port& port, std::size_t position) = 0;
    /// The port at `from` of `list` moved to `to`.
    virtual void portMoved(PortList& list, int from, int to) = 0;
    /// `node` went in or out of `list` at `position`.
    virtual void nodeListChanged(bool added, NodeList& list, Node& node, std::size_t position) = 0;
    /// All entries of `list` were `before`, and were replaced at once.
    virtual void nodeListReplaced(NodeList& list, const std::vector<AddRefWrapper<Node>>& before) = 0;
    /// The parent pointer of `port` was `before`.
    virtual void portParentChanged(Port& port, PortNotification* before) = 0;
    /// The parent compound of `node` was `before`.
    virtual void nodeParentChanged(Node& node, Compound* before) = 0;
    /// `node` owned `before` (perhaps nothing) as its compound.
    virtual void ownedCompoundChanged(Node& node, const AddRefWrapper<Compound>& before) = 0;
    /// The name of `port` was `before`.
    virtual void portRenamed(Port& port, const char* before) = 0;
    /// The name of `node` was `before`.
    virtual void nodeRenamed(Node& node, const char* before) = 0;
    /// The id of `node` was `before`.
    virtual void nodeIdChanged(Node& node, const char* before) = 0;
    /// The node type name of `node` was `before`.
    virtual void nodeTypeNameChanged(Node& node, const char* before) = 0;
    /// The data type of `port` was `before`.
    virtual void dataTypeChanged(Port& port, const AddRefWrapper<PortDataType>& before) = 0;
    /// The stored default value of `port` was `before`.
    virtual void defaultValueChanged(Port& port, const char* before) = 0;
    /// The hidden flag of `port` was `before`.
    virtual void hiddenChanged(Port& port, bool before) = 0;

protected:
    ~EditRecorder() = default;
};

namespace EditRecording {
// Set while some network is recorded and no replay is running.
extern bool g_active;
// Set while some network is recorded, replay or not.
extern bool g_watching;
} // namespace EditRecording

/// True while some network is recorded and no replay is running: the one test
/// a change pays when nothing records it.
inline bool editRecordingActive()
{
    return EditRecording::g_active;
}

/// True while some network is recorded, replay or not: the one test a node
/// pays as it moves or goes when nothing records it.
inline bool editRecordingWatched()
{
    return EditRecording::g_watching;
}

namespace EditRecording {
// The searches behind recorderOf, made only while editRecordingActive().
EditRecorder* find(const Port& port);
EditRecorder* find(const Node& node);
EditRecorder* find(const Compound& compound);
EditRecorder* find(const PortList& list);
EditRecorder* find(const NodeList& nodes);
EditRecorder* find(Container& container);
EditRecorder* find(const Port& a, const Port& b);
EditRecorder* findOfOwner(const PortNotification* owner);
} // namespace EditRecording

/// The recorder of the network that `port` (through its parent), `node`, the
/// owner of `list` or `nodes`, or `compound` belongs to: the innermost watched
/// node on the chain of parents. Null at once, inline, while
/// editRecordingActive() is false. What a search finds is kept
/// (RecorderCache), so it costs one look-up at any depth once the chain above
/// is known.
inline EditRecorder* recorderOf(const Port& port)
{
    return editRecordingActive() ? EditRecording::find(port) : nullptr;
}
inline EditRecorder* recorderOf(const Node& node)
{
    return editRecordingActive() ? EditRecording::find(node) : nullptr;
}
inline EditRecorder* recorderOf(const Compound& compound)
{
    return editRecordingActive() ? EditRecording::find(compound) : nullptr;
}
inline EditRecorder* recorderOf(const PortList& list)
{
    return editRecordingActive() ? EditRecording::find(list) : nullptr;
}
inline EditRecorder* recorderOf(const NodeList& nodes)
{
    return editRecordingActive() ? EditRecording::find(nodes) : nullptr;
}
/// The recorder of the network whose root node `container` gives.
inline EditRecorder* recorderOf(Container& container)
{
    return editRecordingActive() ? EditRecording::find(container) : nullptr;
}
/// The recorder of either end of a connection, `a`'s first.
inline EditRecorder* recorderOf(const Port& a, const Port& b)
{
    return editRecordingActive() ? EditRecording::find(a, b) : nullptr;
}
/// The recorder of the network of a node or compound seen as a port owner.
inline EditRecorder* recorderOfOwner(const PortNotification* owner)
{
    return editRecordingActive() ? EditRecording::findOfOwner(owner) : nullptr;
}

/// Changes anywhere below `root` are told to `recorder` until stopRecording.
/// A root watched already keeps its first recorder; false then.
bool startRecording(Node& root, EditRecorder& recorder);
void stopRecording(Node& root, EditRecorder& recorder);

/// While editRecordingWatched(): `node` is about to stand in `compound`, or in
/// none, so what is kept of the recorders covering it and everything below it
/// moves along, or goes where another recorder covers it now.
void recordersMoving(const Node& node, const Compound* compound);
/// While editRecordingWatched(): `node`, or the compound it stands in, is
/// about to go, so what is kept of the recorders covering it and everything
/// below it no longer holds.
void forgetRecordersBelow(const Node& node);
/// The same for every node: the links between nodes and compounds were
/// exchanged wholesale (the assignments of Node and Compound).
void forgetAllRecorders();

/// Brackets one public mutator's changes for its recorder (null: nothing).
class ChangeScope {
public:
    ChangeScope(EditRecorder* recorder, const char* label) : m_recorder(recorder)
    {
        if (m_recorder)
            m_recorder->openChange(label);
    }
    ~ChangeScope()
    {
        if (m_recorder)
            m_recorder->closeChange();
    }
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

private:
    EditRecorder* m_recorder;
};

/// Nothing is recorded while one lives: a replay of recorded changes, and the
/// destruction of pieces, which no step can bring back.
class NotRecording {
public:
    NotRecording();
    ~NotRecording();
    NotRecording(const NotRecording&) = delete;
    NotRecording& operator=(const NotRecording&) = delete;

private:
    // Nothing to do when nothing was recording to begin with.
    bool m_engaged;
};

} // namespace Quorl

#endif
