// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "session/EditSession.h"

#include "session/ExactSnapshot.h"
#include "session/NetworkSnapshot.h"
#include "session/SessionClipboard.h"
#include "session/SessionHost.h"

#include <quorl/ConnectCommand.h>
#include <quorl/CreateCompoundCommand.h>
#include <quorl/Diagnostics.h>
#include <quorl/EditGroup.h>
#include <quorl/EditJournal.h>
#include <quorl/ExpandCompoundCommand.h>
#include <quorl/Metadata.h>
#include <quorl/ModifyCompoundPortCommand.h>
#include <quorl/NetworkCheck.h>
#include <quorl/NetworkQueries.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace QuorlFuzz {

using Quorl::Compound;
using Quorl::Node;
using Quorl::PortDataType;
using Quorl::PortIOType;
using Quorl::PortList;

namespace {

// Small networks meet themselves often: namesakes, loops, crowded lists.
constexpr int kMaxNodes = 40;
// Also the range from which removePort, movePort and editPort draw positions. Such a draw can
// reach each place of a full list, and in a shorter list it may point past the end.
constexpr int kMaxPortsPerList = 8;
// Holds for kept nodes and kept ports separately, so the host can hold up to twelve of both.
constexpr int kMaxKept = 12;
// Also the range from which editorStep draws its index; an index past the present editors makes a
// new one.
constexpr int kMaxEditors = 4;
// After each recorded step checkJournal() replays the whole history, so the cost grows with the
// square of the number of steps. This bound keeps a long input from running for too long.
constexpr int kMaxSteps = 400;

// portName() draws with below(5) and nodeName() with below(6), so a name added to either list is
// not used until that bound is raised too.
const char* const kPortNames[] = {"a", "b", "in", "out", "x"};
const char* const kNodeNames[] = {"A", "B", "C", "G", "H", "N"};

// Metadata keys, the last three refused: empty, not UTF-8, an overlong form.
const char* const kMetadataKeys[] = {"ui:position", "ui:color", "ui:comment", "k", "\xc3\xa9", "", "\xff", "\xc0\xaf"};
// metadataStep() expects set() to refuse a key at this index or later, so keys that are accepted
// must stand before the refused ones.
constexpr int kGoodMetadataKeys = 5;

// The bytes of a session, read front to back; past the end every read is 0.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    // The session asks this between steps only. A step that runs out of bytes in the middle
    // finishes with zeros.
    bool done() const { return m_at >= m_size; }
    unsigned byte() { return m_at < m_size ? m_data[m_at++] : 0u; }
    /// A number in [0, bound); 0 for an empty range.
    int below(int bound) { return bound <= 0 ? 0 : static_cast<int>(byte() % static_cast<unsigned>(bound)); }
    bool flag() { return (byte() & 1u) != 0; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// A port of the network and the compound in which it meets its peers: a
// node's own port meets them in the node's parent compound, an inner port
// inside its own compound.
struct PlacedPort {
    AddRefWrapper<Port> port;
    // Null for the root's own ports, which have no compound around them. The pointer is used for
    // comparison and not followed; the view's list of compounds holds the same compound by a
    // handle meanwhile.
    const Compound* scope;
};

// The network as it stands, walked afresh before each step.
struct NetworkView {
    // The handles keep the listed pieces alive through the step, even when the step removes one of
    // them from the network.
    std::vector<AddRefWrapper<Node>> nodes; // root first, parents before children
    // Nodes without a compound. Steps that add, remove, move or edit single ports draw from this
    // list, because a compound's ports have to change in pairs.
    std::vector<AddRefWrapper<Node>> plainNodes;
    // The steps use a compound picked from here without a null test, which relies on the root
    // being a compound node.
    std::vector<AddRefWrapper<Compound>> compounds;
    std::vector<PlacedPort> ports;
};

// Appends the ports of one list, all with the same scope. The order of the calls fixes the order
// in view.ports and with it which port a given byte picks.
void placePorts(PortList& ports, const Compound* scope, NetworkView& view)
{
    for (int position = 0; position < ports.size(); ++position)
        view.ports.push_back({ports[position], scope});
}

NetworkView viewNetwork(Node& root)
{
    NetworkView view;
    view.nodes.push_back(AddRefWrapper<Node>(&root));
    for (std::size_t index = 0; index < view.nodes.size(); ++index) {
        // A copy of the handle and not a reference into the vector, because the push_back at the
        // end of the loop may move the vector's elements.
        const AddRefWrapper<Node> node = view.nodes[index];
        const AddRefWrapper<Compound> parent = node->getParentCompound();
        placePorts(node->inputs(), index == 0 ? nullptr : parent.get(), view);
        placePorts(node->outputs(), index == 0 ? nullptr : parent.get(), view);
        const AddRefWrapper<Compound> compound = node->getAsCompound();
        if (!compound) {
            // A plain node has no inner ports and no nodes below it, so the rest of the round is
            // for compounds.
            view.plainNodes.push_back(node);
            continue;
        }
        view.compounds.push_back(compound);
        placePorts(compound->innerInputs(), compound.get(), view);
        placePorts(compound->innerOutputs(), compound.get(), view);
        for (int position = 0; position < compound->nodes().size(); ++position)
            view.nodes.push_back(compound->nodes()[position]);
    }
    return view;
}

template <class T>
T pick(ByteReader& in, const std::vector<T>& items)
{
    // An empty list gives a null handle, or a PlacedPort with a null port, and draws no byte,
    // since below() reads nothing for an empty range. Callers whose list can be empty must test
    // the result.
    return items.empty() ? T() : items[static_cast<std::size_t>(in.below(static_cast<int>(items.size())))];
}

// Looks for this very port and not for its name. The const_cast is there because findPort takes a
// handle to a port that is not const.
bool listHolds(PortList& list, const Port* port)
{
    return list.findPort(AddRefWrapper<Port>(const_cast<Port*>(port))) >= 0;
}

// Plays one input as a series of edits on a document of its own. Each round draws a step, performs
// it under the journal, and then compares the network, the journal and the snapshots in m_history;
// the first failure ends the session.
class Session {
public:
    Session(const std::uint8_t* data, std::size_t size, const SessionOptions& options)
        : m_in(data, size),
          m_options(options)
    {
        m_types.push_back(m_doc.runtime.getPortDataType("float"));
        m_types.push_back(m_doc.runtime.getPortDataType("int"));
        // A null data type takes part in the draws, so that ports without a type are made and
        // edited as well.
        m_types.push_back(AddRefWrapper<PortDataType>());
        // The journal is made before the first snapshot and before any step, so that both start
        // from the same network: entry 0 of m_history is the state with nothing to undo.
        m_journal = std::make_unique<Quorl::EditJournal>(m_doc.root);
        m_history.push_back(exactSnapshot(*m_doc.root));
    }

    SessionOutcome run()
    {
        // The dump and the library's notes about missing entries are of no interest here.
        const Quorl::DiagnosticHandler previous = Quorl::setDiagnosticHandler([](const char*) {});
        // A failure ends the loop, because later steps would work on a network already known to be
        // wrong. The input's end is looked at between steps, and kMaxSteps bounds a long one.
        while (!m_in.done() && m_outcome.failure.empty() && m_outcome.operations < kMaxSteps) {
            step();
            ++m_outcome.operations;
            // The network is checked before the journal, so that an unsound network is reported as
            // such and not as a journal that fails to replay.
            if (m_outcome.failure.empty())
                checkAfterStep();
            if (m_outcome.failure.empty())
                checkJournal();
        }
        // The handler belongs to the whole library and not to the session, so the one found at the
        // start has to be put back.
        Quorl::setDiagnosticHandler(previous);
        return m_outcome;
    }

private:
    // The bits of `excluded` switch kinds of step off; a kind is allowed when its bit is clear.
    bool allowed(std::uint32_t kind) const { return (m_options.excluded & kind) == 0; }

    // The steps write their line before they act, so the last line echoed names the step during
    // which a crash happened. Echo and trace are independent of each other.
    void note(const std::string& line)
    {
        if (m_options.echo)
            std::fprintf(m_options.echo, "%s\n", line.c_str());
        if (m_options.trace)
            m_outcome.trace += line + "\n";
    }

    void fail(const std::string& what)
    {
        // Only the first failure is kept, so a check may go on after reporting without covering up
        // the cause.
        if (m_outcome.failure.empty())
            m_outcome.failure = what;
    }

    std::string pathOf(const AddRefWrapper<Port>& port) const
    {
        // An inner port gets a "^" after its path, which tells it from the compound node's own
        // port of the same name. A null handle is allowed, so a note can be written before a port
        // is tested.
        return port ? std::string(port->getFullPathName().getName()) + (port->isCompoundInternalPort() ? "^" : "")
                    : "(none)";
    }

    std::string pathOf(const AddRefWrapper<Node>& node) const
    {
        return node ? node->getFullPathName().getName() : "(none)";
    }

    const char* portName() { return kPortNames[m_in.below(5)]; }
    const char* nodeName() { return kNodeNames[m_in.below(6)]; }
    AddRefWrapper<PortDataType> dataType() { return pick(m_in, m_types); }

    void checkAfterStep()
    {
        if (!checkNetworkNow("the step"))
            return;
        // Pieces the host still holds must stay safe to ask, whatever became of their network.
        for (const AddRefWrapper<Node>& node : m_kept.nodes)
            node->getFullPathName();
        for (const AddRefWrapper<Port>& port : m_kept.ports) {
            // The answers are thrown away: the calls are made to touch the port, its former owners
            // and its peers, so that a stale pointer shows up under a memory checker.
            port->getFullPathName();
            for (int entry = 0; entry < port->connectedTo().size(); ++entry)
                port->connectedTo()[entry]->getName();
        }
    }

    // The journal's history stays in step with the snapshots taken after each
    // step that changed something: undoing every step gives the network the
    // session began with, and redoing them all the network it has now.
    void checkJournal()
    {
        const std::string now = exactSnapshot(*m_doc.root);
        const auto undoable = static_cast<std::size_t>(m_journal->undoCount());
        const auto recorded = undoable + static_cast<std::size_t>(m_journal->redoCount());
        // The first case is a step that recorded nothing, or a walk through the history, which
        // moves m_at itself. After three recorded steps and one undo, m_at is 2, the journal holds
        // 2 undoable and 1 redoable steps, and m_history has 4 entries: 2 == 2 and 3 + 1 == 4. The
        // network must then equal entry 2.
        if (undoable == m_at && recorded + 1 == m_history.size()) {
            if (now != m_history[m_at])
                fail("the journal kept no step for a change\nbefore\n" + m_history[m_at] + "now\n" + now);
            return;
        }
        // The other accepted case is exactly one new step with nothing left to redo, since a new
        // step drops the redoable ones.
        if (undoable != m_at + 1 || recorded != undoable) {
            fail("the journal holds " + std::to_string(undoable) + " undoable and " +
                 std::to_string(recorded - undoable) + " redoable steps after step " + std::to_string(m_at));
            return;
        }
        // Drops the snapshots of the steps that the new one made unreachable, then adds the new
        // state. With m_at at 2 and 4 entries, 3 entries stay, the new one becomes entry 3, and
        // m_at becomes 3.
        m_history.resize(m_at + 1);
        m_history.push_back(now);
        m_at = undoable;
        // Goes back to the start and forward again after each new step. m_at is left alone,
        // because both loops together end where they began.
        while (m_journal->canUndo()) {
            if (!replay(true))
                return;
        }
        if (exactSnapshot(*m_doc.root) != m_history.front())
            return fail("undoing every step did not give the network back\nexpected\n" + m_history.front() + "got\n" +
                        exactSnapshot(*m_doc.root));
        // Equal snapshots do not replace this check: it asks the library whether the network
        // reached by undoing is sound.
        if (!checkNetworkNow("undoing every step"))
            return;
        while (m_journal->canRedo()) {
            if (!replay(false))
                return;
        }
        if (exactSnapshot(*m_doc.root) != now)
            return fail("redoing every step did not give the network back\nexpected\n" + now + "got\n" +
                        exactSnapshot(*m_doc.root));
        checkNetworkNow("redoing every step");
    }

    // Undoes or redoes one step; a refusal is a finding, with the journal's reason.
    bool replay(bool undoing)
    {
        // The handler installed below writes into this local text, so the previous handler must be
        // back before the function returns.
        std::string reason;
        const Quorl::DiagnosticHandler quiet =
            Quorl::setDiagnosticHandler([&reason](const char* line) { reason += line; });
        const bool done = undoing ? m_journal->undo() : m_journal->redo();
        Quorl::setDiagnosticHandler(quiet);
        if (!done)
            fail(std::string("the journal refused to ") + (undoing ? "undo" : "redo") + " a step: " + reason);
        return done;
    }

    // A few undos and redos in the middle of the session; the steps that follow
    // then drop what could have been redone.
    void walkHistory()
    {
        const int moves = 1 + m_in.below(6);
        note("walk the history " + std::to_string(moves) + " times");
        for (int move = 0; move < moves; ++move) {
            const bool back = m_in.flag();
            // A move that the history cannot make is skipped, though its byte is spent. At the
            // very start, for example, an undo does nothing and the next flag is read.
            if (back ? !m_journal->canUndo() : !m_journal->canRedo())
                continue;
            if (!replay(back))
                return;
            // m_at follows a move only after replay() succeeded. checkJournal() compares it with
            // the journal's undo count right after this step.
            m_at = back ? m_at - 1 : m_at + 1;
            if (exactSnapshot(*m_doc.root) != m_history[m_at])
                return fail("the history walked to step " + std::to_string(m_at) + " does not give its network\n" +
                            "expected\n" + m_history[m_at] + "got\n" + exactSnapshot(*m_doc.root));
        }
    }

    void keep(const AddRefWrapper<Node>& node)
    {
        // The flag is read last, so a byte is spent only when the piece could really be kept. A
        // null handle is skipped, which lets callers pass the result of an operation that may have
        // been refused.
        if (node && allowed(kStepKeepRemoved) && static_cast<int>(m_kept.nodes.size()) < kMaxKept && m_in.flag())
            m_kept.nodes.push_back(node);
    }

    void keep(const AddRefWrapper<Port>& port)
    {
        // The rules are those for nodes, with a limit counted separately.
        if (port && allowed(kStepKeepRemoved) && static_cast<int>(m_kept.ports.size()) < kMaxKept && m_in.flag())
            m_kept.ports.push_back(port);
    }

    // A port of the network; with cross-level connections left out, one that
    // meets its peers in `scope` when a scope is given.
    PlacedPort pickPort(const NetworkView& view, const PlacedPort* partner)
    {
        // Without a partner any port will do; with one, the restriction applies only when
        // connections across levels are left out.
        if (!partner || allowed(kStepCrossLevel))
            return pick(m_in, view.ports);
        // The partner itself is in this list too, so a port can be drawn as its own peer and the
        // library has to deal with that.
        std::vector<PlacedPort> sameScope;
        for (const PlacedPort& placed : view.ports) {
            if (placed.scope == partner->scope)
                sameScope.push_back(placed);
        }
        return pick(m_in, sameScope);
    }

    PortList& sideOf(Node& node, bool inputs) { return inputs ? node.inputs() : node.outputs(); }

    void step()
    {
        // The view is taken before anything is drawn, since the draws pick from its lists and
        // depend on their lengths.
        const NetworkView view = viewNetwork(*m_doc.root);
        // One byte chooses the kind: 200 gives 200 % 34 = 30, which perform() sends to setNodeType
        // through its default case.
        const int kind = m_in.below(34);
        // Walking the history has to come before the Step object below, because the journal cannot
        // undo or redo while a step is open.
        if (kind == 28)
            return walkHistory();
        // A paste, a duplicate and an edit group are journal steps of their
        // own, or join the session's.
        if (kind >= 31 && m_in.flag())
            return kind == 33 ? groupStep(true) : clipboardStep(view, kind == 32, true);
        // Every step of the session is one step of the journal.
        const Quorl::EditJournal::Step recorded(*m_journal, "step");
        // The Step object lives until this call has returned, so whatever the step and the hooks
        // it wakes change is recorded as one step.
        perform(view, kind);
    }

    // One step of `kind`, but for walking the history.
    void perform(const NetworkView& view, int kind)
    {
        // The callers handle 28 before they get here, and 30 has no case of its own, so the
        // default stands for 30. A new kind needs a case here and a higher bound in both step()
        // and groupStep().
        switch (kind) {
        case 0:
            return addNode(view);
        case 1:
            return addPort(view);
        case 2:
            return removePort(view);
        case 3:
            return addKeptPort(view);
        case 4:
            return movePort(view);
        case 5:
            return editPort(view);
        case 6:
            return removeNode(view);
        case 7:
            return addKeptNode(view);
        case 8:
            return connect(view);
        case 9:
            return disconnect(view);
        case 10:
            return disconnectAll(view);
        case 11:
            return makeConnection(view);
        case 12:
            return createCompoundPort(view);
        case 13:
            return deleteCompoundPort(view);
        case 14:
            return lookUp(view);
        case 15:
            return debugPrint(view);
        case 16:
            return keepPiece(view);
        case 17:
            return dropKept();
        case 18:
            return setRefusals(view);
        case 19:
            return editorStep(view);
        case 20:
            return connectCommand(view);
        case 21:
            return collapseCommand(view);
        case 22:
            return compoundPortCommand(view);
        case 23:
            return replaceCompound(view);
        case 24:
            return renameNode(view);
        case 25:
            return setNodeId(view);
        case 26:
            return setEdits(view);
        case 27:
            return metadataStep(view);
        case 29:
            return expandCommand(view);
        case 31:
        case 32:
            return clipboardStep(view, kind == 32, false);
        case 33:
            return groupStep(false);
        default:
            return setNodeType(view);
        }
    }

    void addNode(const NetworkView& view)
    {
        // The three draws come before the limit is tested, so a network that is full uses the same
        // bytes for them as one that is not.
        const AddRefWrapper<Compound> compound = pick(m_in, view.compounds);
        const char* name = nodeName();
        const bool withCompound = m_in.flag();
        if (static_cast<int>(view.nodes.size()) >= kMaxNodes)
            return;
        const AddRefWrapper<Node> node = m_doc.makeNode(name, withCompound);
        note("add node " + std::string(name) + (withCompound ? " (compound)" : "") + " to " +
             pathOf(compound->getAsNode()));
        // The hooks may refuse the node. The host can keep it all the same, and addKeptNode() may
        // offer it again later.
        compound->nodes().add(node);
        keep(node);
    }

    void addPort(const NetworkView& view)
    {
        const AddRefWrapper<Node> node = pick(m_in, view.plainNodes);
        const bool inputs = m_in.flag();
        const char* name = portName();
        const AddRefWrapper<PortDataType> type = dataType();
        // The size is tested before the port is added, so a list grows to eight ports at most
        // through this step.
        if (!node || sideOf(*node, inputs).size() >= kMaxPortsPerList)
            return;
        note("add port " + pathOf(node) + (inputs ? " input " : " output ") + name);
        // keep() skips a null handle, so the result can be handed over without a test.
        keep(sideOf(*node, inputs).addPort(name, type));
    }

    void removePort(const NetworkView& view)
    {
        const AddRefWrapper<Node> node = pick(m_in, view.plainNodes);
        const bool inputs = m_in.flag();
        const int position = m_in.below(kMaxPortsPerList);
        if (!node)
            return;
        const AddRefWrapper<Port> port = sideOf(*node, inputs)[position];
        // A position past the end of the list is taken to give a null port. A connected port is
        // left in place when the session's options exclude such removals.
        if (!port || (port->isConnected() && !allowed(kStepRemoveConnectedPort)))
            return;
        // The note is written before the removal, while the port still has its full path.
        note("remove port " + pathOf(port));
        sideOf(*node, inputs).remove(port);
        keep(port);
    }

    // A kept port that no list holds any more goes to a plain node of the network.
    void addKeptPort(const NetworkView& view)
    {
        const AddRefWrapper<Port> port = pick(m_in, m_kept.ports);
        const AddRefWrapper<Node> node = pick(m_in, view.plainNodes);
        // A port that is still in a list must not be added to a second one, hence the test with
        // isFree().
        if (!port || !node || !isFree(*port))
            return;
        // The port brings its own direction, and that decides which list of the node it goes into.
        const bool inputs = port->getPortIOType() == Quorl::kPortInput;
        if (sideOf(*node, inputs).size() >= kMaxPortsPerList)
            return;
        note("add kept port " + std::string(port->getName()) + " to " + pathOf(node));
        sideOf(*node, inputs).add(port);
    }

    static bool isFree(Port& port)
    {
        // Having a parent does not mean that the port is taken: it may still name the owner that
        // it was removed from. So the lists of that owner are searched, the inner ones for an
        // inner port and the node's own for any other.
        const AddRefWrapper<Compound> compound = port.getParentCompound();
        if (compound)
            return !listHolds(compound->innerInputs(), &port) && !listHolds(compound->innerOutputs(), &port);
        const AddRefWrapper<Node> node = port.getParentNode();
        return !node || (!listHolds(node->inputs(), &port) && !listHolds(node->outputs(), &port));
    }

    void movePort(const NetworkView& view)
    {
        const AddRefWrapper<Node> node = pick(m_in, view.plainNodes);
        const bool inputs = m_in.flag();
        const int from = m_in.below(kMaxPortsPerList);
        const int to = m_in.below(kMaxPortsPerList);
        if (!node)
            return;
        // Both positions are passed on as drawn. In a list of three ports they can reach 7, so
        // movePort is also asked for places that do not exist.
        note("move port of " + pathOf(node) + " " + std::to_string(from) + " to " + std::to_string(to));
        sideOf(*node, inputs).movePort(from, to);
    }

    // Renames and retypes only ports of plain nodes: a compound pair changes as a whole.
    void editPort(const NetworkView& view)
    {
        const AddRefWrapper<Node> node = pick(m_in, view.plainNodes);
        const bool inputs = m_in.flag();
        // Without a plain node no position is drawn; with one, a position past the end leaves the
        // port null and the step ends below.
        const AddRefWrapper<Port> port = node ? sideOf(*node, inputs)[m_in.below(kMaxPortsPerList)] : nullptr;
        const int edit = m_in.below(4);
        if (!port)
            return;
        note("edit port " + pathOf(port) + " kind " + std::to_string(edit));
        // The value of the edit is drawn inside the chosen branch, after the note, so the note
        // gives the kind of edit and not the value.
        if (edit == 0)
            port->setName(portName());
        else if (edit == 1)
            port->setDataType(dataType());
        else if (edit == 2)
            port->setPortDefaultValue(portName());
        else
            port->hidePort(m_in.flag());
    }

    void removeNode(const NetworkView& view)
    {
        const AddRefWrapper<Compound> compound = pick(m_in, view.compounds);
        // An empty compound draws no byte here and asks for position 0, which is taken to give a
        // null node.
        const AddRefWrapper<Node> node = compound->nodes()[m_in.below(compound->nodes().size())];
        const bool byName = m_in.flag();
        if (!node)
            return;
        note("remove node " + pathOf(node) + (byName ? " by name" : ""));
        // Where names repeat, a removal by name need not hit the node that was picked, so what
        // gets kept is the node that removeNode returns.
        if (byName)
            keep(compound->removeNode(node->getName()));
        else if (compound->nodes().remove(node))
            keep(node);
    }

    // A kept node that no node list holds goes back into the network.
    void addKeptNode(const NetworkView& view)
    {
        const AddRefWrapper<Node> node = pick(m_in, m_kept.nodes);
        const AddRefWrapper<Compound> compound = pick(m_in, view.compounds);
        if (!node || static_cast<int>(view.nodes.size()) >= kMaxNodes)
            return;
        const AddRefWrapper<Compound> parent = node->getParentCompound();
        // The root has no place in a node list, and a node that its parent still lists must not be
        // listed twice. A parent alone is no obstacle, because a removed node may still name the
        // one it had.
        if (node == m_doc.root || (parent && parent->nodes().size() > 0 && isListed(parent->nodes(), node)))
            return;
        note("add kept node " + std::string(node->getName()) + " to " + pathOf(compound->getAsNode()));
        compound->nodes().add(node);
    }

    static bool isListed(Quorl::NodeList& nodes, const AddRefWrapper<Node>& node)
    {
        // Compares handles and not names, since namesakes in one list are common here.
        for (int position = 0; position < nodes.size(); ++position) {
            if (nodes[position] == node)
                return true;
        }
        return false;
    }

    void connect(const NetworkView& view)
    {
        const PlacedPort first = pickPort(view, nullptr);
        const PlacedPort second = pickPort(view, &first);
        if (!first.port || !second.port)
            return;
        note("connect " + pathOf(first.port) + " and " + pathOf(second.port));
        // The return value is not looked at. Loops, duplicates, equal directions or a refusing
        // hook may all stop the connection, and what counts is that the network passes the checks
        // after the step.
        first.port->addConnection(second.port);
    }

    void disconnect(const NetworkView& view)
    {
        const PlacedPort first = pickPort(view, nullptr);
        if (!first.port)
            return;
        PortList& peers = first.port->connectedTo();
        // Either a real peer is taken, so that a connection is cut, or any port at all, so that
        // removing a connection that may not exist is tried as well. A port without peers always
        // takes the second way.
        const AddRefWrapper<Port> second =
            m_in.flag() || peers.size() == 0 ? pickPort(view, &first).port : peers[m_in.below(peers.size())];
        note("disconnect " + pathOf(first.port) + " and " + pathOf(second));
        first.port->removeConnection(second);
    }

    void disconnectAll(const NetworkView& view)
    {
        const PlacedPort port = pickPort(view, nullptr);
        if (!port.port)
            return;
        note("disconnect all of " + pathOf(port.port));
        port.port->removeAllConnections();
    }

    // One of the compound's nodes or its owner; any node of the network when
    // connections may cross levels.
    AddRefWrapper<Node> endOf(const NetworkView& view, const AddRefWrapper<Compound>& compound)
    {
        // When connections may cross levels, one draw in four takes a node from anywhere in the
        // network.
        if (allowed(kStepCrossLevel) && m_in.below(4) == 0)
            return pick(m_in, view.nodes);
        // One more than the number of nodes, the last value standing for the compound's own node.
        // With three nodes, 0 to 2 are the nodes and 3 is the owner, so even an empty compound has
        // an end to offer.
        const int position = m_in.below(compound->nodes().size() + 1);
        return position == compound->nodes().size() ? compound->getAsNode() : compound->nodes()[position];
    }

    void makeConnection(const NetworkView& view)
    {
        const AddRefWrapper<Compound> compound = pick(m_in, view.compounds);
        const AddRefWrapper<Node> first = endOf(view, compound);
        // The port names are drawn without regard to the nodes, so the call also meets names that
        // a node does not have.
        const char* firstPort = portName();
        const AddRefWrapper<Node> second = endOf(view, compound);
        const char* secondPort = portName();
        note("make connection in " + pathOf(compound->getAsNode()) + ": " + pathOf(first) + "." + firstPort + " to " +
             pathOf(second) + "." + secondPort);
        compound->makeConnection(first, firstPort, second, secondPort);
    }

    void createCompoundPort(const NetworkView& view)
    {
        const AddRefWrapper<Compound> compound = pick(m_in, view.compounds);
        const bool inputs = m_in.flag();
        const char* name = portName();
        const AddRefWrapper<PortDataType> type = dataType();
        // The limit counts both directions together, unlike the one for plain nodes, where each
        // list may hold eight.
        if (compound->innerInputs().size() + compound->innerOutputs().size() >= kMaxPortsPerList)
            return;
        note("create compound port " + pathOf(compound->getAsNode()) + (inputs ? " input " : " output ") + name);
        compound->createCompoundPort(inputs ? Quorl::kPortInput : Quorl::kPortOutput, name, type);
    }

    void deleteCompoundPort(const NetworkView& view)
    {
        const AddRefWrapper<Compound> compound = pick(m_in, view.compounds);
        const bool inputs = m_in.flag();
        // The draw is made from the inner lists, and deleteCompoundPort takes the inner port of
        // the pair.
        PortList& inner = inputs ? compound->innerInputs() : compound->innerOutputs();
        const AddRefWrapper<Port> port = inner[m_in.below(inner.size())];
        if (!port || (!allowed(kStepRemoveConnectedPort) && port->isConnected()))
            return;
        note("delete compound port " + pathOf(port));
        compound->deleteCompoundPort(port);
    }

    std::string mangled(std::string path)
    {
        switch (m_in.below(4)) {
        case 0:
            // The cut can leave anything from the empty path to the whole one: a path of six
            // characters keeps 0 to 6 of them.
            return path.substr(0, static_cast<std::size_t>(m_in.below(static_cast<int>(path.size()) + 1)));
        case 1:
            return path + ".";
        case 2:
            return path + "." + portName();
        default:
            return path;
        }
    }

    void lookUp(const NetworkView& view)
    {
        const AddRefWrapper<Node> node = pick(m_in, view.nodes);
        const PlacedPort first = pickPort(view, nullptr);
        const PlacedPort second = pickPort(view, nullptr);
        const std::string nodePath = mangled(pathOf(node));
        note("look up " + nodePath);
        if (const AddRefWrapper<Node> found = m_doc.findNodeFromPath(nodePath.c_str())) {
            // A changed path may rightly find some other node or none. An unchanged one that finds
            // a node must find one with that same path; the paths are compared and not the nodes,
            // because namesakes share a path.
            if (nodePath == pathOf(node) && pathOf(found) != nodePath)
                fail("the path " + nodePath + " finds the node " + pathOf(found));
        }
        if (!first.port || !second.port)
            return;
        const std::string firstPath = mangled(first.port->getFullPathName().getName());
        const std::string secondPath = second.port->getFullPathName().getName();
        const PortIOType type = m_in.flag() ? Quorl::kPortInput : Quorl::kPortOutput;
        const auto mode = m_in.flag() ? Quorl::Container::eIncludeInnerPorts : Quorl::Container::eNodePortsOnly;
        // The results of this search and the next are not judged: a changed path has no known
        // answer, so the calls are there to show that odd paths do no harm.
        m_doc.findPortFromPath(firstPath.c_str(), type, mode);
        AddRefWrapper<Port> source;
        AddRefWrapper<Port> sink;
        m_doc.findPortsForConnection(firstPath.c_str(), secondPath.c_str(), &source, &sink);
    }

    void debugPrint(const NetworkView& view)
    {
        const AddRefWrapper<Compound> compound = pick(m_in, view.compounds);
        note("dump " + pathOf(compound->getAsNode()));
        compound->debugPrint();
    }

    void keepPiece(const NetworkView& view)
    {
        if (m_in.flag()) {
            const AddRefWrapper<Node> node = pick(m_in, view.nodes);
            note("keep node " + pathOf(node));
            // keep() draws a flag of its own, so the note above tells of an attempt that may keep
            // nothing.
            keep(node);
        } else {
            const AddRefWrapper<Port> port = pickPort(view, nullptr).port;
            note("keep port " + pathOf(port));
            keep(port);
        }
    }

    void dropKept()
    {
        const bool nodes = m_in.flag();
        const std::size_t kept = nodes ? m_kept.nodes.size() : m_kept.ports.size();
        // With nothing kept, no byte is drawn and the step ends below, before the index is used.
        const int index = m_in.below(static_cast<int>(kept));
        if (kept == 0)
            return;
        note(std::string("drop kept ") + (nodes ? "node " : "port ") + std::to_string(index));
        // Erasing lets go of a handle that may be the last one, so a removed piece can be
        // destroyed at this point.
        if (nodes)
            m_kept.nodes.erase(m_kept.nodes.begin() + index);
        else
            m_kept.ports.erase(m_kept.ports.begin() + index);
    }

    // A node's or compound's hooks from now on refuse one kind of change, or none.
    void setRefusals(const NetworkView& view)
    {
        const AddRefWrapper<Node> node = pick(m_in, view.nodes);
        const unsigned choice = m_in.byte();
        const bool onCompound = m_in.flag();
        // The draws above come first, so that excluding this kind does not shift the bytes of the
        // steps after it.
        if (!allowed(kStepRefusals))
            return;
        // Ten of the twelve values set a single bit and the other two clear the mask: a byte of 15
        // gives 3 and the mask 8, a byte of 22 gives 10 and the mask 0. The mask replaces the
        // earlier one and is not added to it.
        const std::uint32_t mask = choice % 12 < 10 ? 1u << (choice % 12) : 0u;
        note("refusals of " + pathOf(node) + (onCompound ? " compound " : " ") + std::to_string(mask));
        if (onCompound) {
            // The cast gives null for a plain node, which has no compound, and for a compound that
            // is not of the session's class. In both cases nothing is changed.
            if (auto* compound = dynamic_cast<SessionCompound*>(node->getAsCompound().get()))
                compound->refuse = mask;
        } else if (auto* sessionNode = dynamic_cast<SessionNode*>(node.get())) {
            sessionNode->refuse = mask;
        }
    }

    // A node's or compound's hooks from now on edit the network at one kind of
    // question, in one way, before they answer.
    void setEdits(const NetworkView& view)
    {
        const AddRefWrapper<Node> node = pick(m_in, view.nodes);
        const unsigned choice = m_in.byte();
        const auto edit = static_cast<HookEdit>(m_in.below(kEditKinds));
        const bool onCompound = m_in.flag();
        if (!allowed(kStepEditingHooks))
            return;
        // One of ten hooks is chosen, with no value that clears the choice; a later draw for the
        // same piece replaces both the hook and the kind of edit.
        const std::uint32_t hooks = 1u << (choice % 10);
        note("edits of " + pathOf(node) + (onCompound ? " compound " : " ") + std::to_string(hooks) + " kind " +
             std::to_string(edit));
        // Nodes and compounds get their hooks from the same base, so the two cases differ only in
        // the cast that finds it. Null means that there are no hooks to set.
        RefusingHooks* owner = nullptr;
        if (onCompound)
            owner = dynamic_cast<SessionCompound*>(node->getAsCompound().get());
        else
            owner = dynamic_cast<SessionNode*>(node.get());
        if (owner) {
            owner->editOn = hooks;
            owner->edit = edit;
        }
    }

    void editorStep(const NetworkView& view)
    {
        const int kind = m_in.below(5);
        const AddRefWrapper<Node> node = pick(m_in, view.nodes);
        const int index = m_in.below(kMaxEditors);
        // The index is drawn from the full range and not from the present count, so a miss is the
        // way in which editors come into being.
        SessionEditor* editor = index < static_cast<int>(m_editors.size()) ? m_editors[index].get() : nullptr;
        if (!editor) {
            if (static_cast<int>(m_editors.size()) < kMaxEditors) {
                note("new editor");
                m_editors.push_back(std::make_unique<SessionEditor>());
                // Gives the editor the address of m_delivering and not its value, so that it can
                // see during a call which notifier the session has set at that moment.
                m_editors.back()->delivering = &m_delivering;
            }
            return;
        }
        switch (kind) {
        case 0:
            note("register editor " + std::to_string(index) + " with " + pathOf(node));
            node->registerEditor(editor);
            return;
        case 1:
            note("unregister editor " + std::to_string(index) + " from " + pathOf(node));
            node->unregisterEditor(editor);
            return;
        case 2:
            editor->reaction = static_cast<SessionEditor::Reaction>(m_in.below(3));
            // The other editor may be this one as well, since it is drawn from the whole list.
            editor->other = m_editors[static_cast<std::size_t>(m_in.below(static_cast<int>(m_editors.size())))].get();
            note("editor " + std::to_string(index) + " reacts " + std::to_string(editor->reaction));
            return;
        case 3:
            note("destroy editor " + std::to_string(index));
            // References to the editor are cleared before it is destroyed, so that no other
            // editor's reaction reaches for it. Erasing then moves the later editors down by one
            // index.
            for (const auto& other : m_editors) {
                if (other->other == editor)
                    other->other = nullptr;
            }
            m_editors.erase(m_editors.begin() + index);
            return;
        default:
            notify(view, *node);
        }
    }

    void notify(const NetworkView& view, Node& node)
    {
        const int kind = m_in.below(4);
        const AddRefWrapper<Port> first = pickPort(view, nullptr).port;
        const AddRefWrapper<Port> second = pickPort(view, nullptr).port;
        note("notify " + std::to_string(kind) + " from " + node.getFullPathName().getName());
        // Set just around the call and cleared after it, so that an editor can tell whose
        // announcement it is hearing. The step holds a handle to the node, which keeps this
        // pointer good until then.
        m_delivering = &node;
        if (kind == 0)
            node.notifyConnectionChange(Quorl::kConnectionAdded, first, second);
        else if (kind == 1)
            node.notifyCompoundConnectionChange(Quorl::kConnectionRemoved, first, second);
        else if (kind == 2)
            node.notifyCompoundPortChange(Quorl::kCompoundPortAdded, first);
        else
            node.notifyNodeChange(Quorl::kNodeChanged, node.getParentCompound(), AddRefWrapper<Node>(&node));
        m_delivering = nullptr;
    }

    // Undo runs with every hook allowing: with a refusing host nothing could
    // come back exactly. Redo meets the hooks as the perform did.
    // After an owner hook edited during the command, the networks before and
    // after it are not the command's own: only soundness is checked then.
    bool checkUndoRedo(const char* command, const std::string& before, const std::string& after,
                       const std::function<bool()>& undo, const std::function<bool()>& redo, bool edited)
    {
        m_doc.refusals.suspended = true;
        m_doc.refusals.editsSuspended = true;
        const bool undone = undo();
        // Refusals come back before the redo, while edits by hooks stay off until the end. An edit
        // during the redo would make the comparison with `after` meaningless.
        m_doc.refusals.suspended = false;
        bool checked = checkNetworkNow(std::string(command) + " undo");
        // The outcome of the redo is not looked at here, because after an edit by a hook a refusal
        // is as good as a success, as long as the network is sound.
        if (checked && edited) {
            redo();
            checked = checkNetworkNow(std::string(command) + " redo");
        } else if (checked) {
            checked = compareUndoRedo(command, before, after, undone, redo);
        }
        m_doc.refusals.editsSuspended = false;
        return checked;
    }

    bool compareUndoRedo(const char* command, const std::string& before, const std::string& after, bool undone,
                         const std::function<bool()>& redo)
    {
        // An undo that reports failure is not compared; the soundness check in checkUndoRedo() has
        // covered that case already.
        if (undone && snapshotNetwork(*m_doc.root) != before) {
            fail(std::string(command) + " undo does not give back the network from before it:\nbefore\n" + before +
                 "after undo\n" + snapshotNetwork(*m_doc.root));
            return false;
        }
        // A refused redo ends the comparison without a failure, since the hooks may refuse now
        // what they allowed during the perform.
        if (!undone || !redo())
            return true;
        if (!checkNetworkNow(std::string(command) + " redo"))
            return false;
        if (snapshotNetwork(*m_doc.root) != after) {
            fail(std::string(command) + " redo does not give the network after the perform:\nafter perform\n" + after +
                 "after redo\n" + snapshotNetwork(*m_doc.root));
            return false;
        }
        return true;
    }

    // Records the failure itself and returns whether the network is sound, so callers only have to
    // stop. `when` completes the sentence "network check after".
    bool checkNetworkNow(const std::string& when)
    {
        const Quorl::StatusStr status = Quorl::checkNetwork(*m_doc.root);
        if (!status)
            fail("network check after " + when + ": " + status.getErrorString());
        return !!status;
    }

    void connectCommand(const NetworkView& view)
    {
        // All the draws are made before the command is tested for exclusion, the flag for the
        // extra undo included.
        const int mode = m_in.below(3);
        const PlacedPort first = pickPort(view, nullptr);
        const PlacedPort second = pickPort(view, &first);
        const bool undoAtEnd = m_in.flag();
        if (!allowed(kStepConnectCommand) || !first.port || !second.port)
            return;
        static const char* const kModes[] = {"connect", "disconnect", "disconnect all"};
        note(std::string("command ") + kModes[mode] + " " + pathOf(first.port) + " " + pathOf(second.port));
        const std::string before = snapshotNetwork(*m_doc.root);
        // Comparing this counter before and after the command tells whether a hook edited the
        // network meanwhile; the snapshots are then no measure of the command alone.
        const std::uint64_t edits = m_doc.refusals.edits;
        // Shared with the two lambdas below, which undo and redo this same command object.
        auto command = std::make_shared<Quorl::ConnectCommand>();
        AddRefWrapper<Port> a = first.port;
        AddRefWrapper<Port> b = second.port;
        const bool done = mode == 0   ? command->connect(&m_doc, a, b)
                          : mode == 1 ? command->disconnect(&m_doc, a, b)
                                      : command->disconnectAll(&m_doc, b);
        if (!checkNetworkNow(kModes[mode]))
            return;
        const std::string after = snapshotNetwork(*m_doc.root);
        const bool edited = m_doc.refusals.edits != edits;
        // A command that returns false has to leave the network as it found it, unless a hook
        // changed something on its own.
        if (!done) {
            if (after != before && !edited)
                fail(std::string(kModes[mode]) + " returned false but changed the network:\nbefore\n" + before +
                     "after\n" + after);
            return;
        }
        auto undo = [this, command] { return command->undo(&m_doc); };
        auto redo = [this, command] { return command->redo(&m_doc); };
        // The second round undoes once more and hands in a redo that does nothing, so the session
        // goes on from the undone network. Without it the command would always end redone.
        if (checkUndoRedo(kModes[mode], before, after, undo, redo, edited) && undoAtEnd)
            checkUndoRedo(
                kModes[mode], before, after, undo, [] { return false; }, edited);
    }

    void collapseCommand(const NetworkView& view)
    {
        const AddRefWrapper<Compound> compound = pick(m_in, view.compounds);
        const int chosen = 1 + m_in.below(3);
        std::vector<AddRefWrapper<Node>> nodes;
        // The same node can be drawn twice, and an empty compound gives null handles. Nulls are
        // skipped below, and the note lists the names that the command accepted.
        for (int count = 0; count < chosen; ++count)
            nodes.push_back(compound->nodes()[m_in.below(compound->nodes().size())]);
        if (!allowed(kStepCollapseCommand) || static_cast<int>(view.nodes.size()) >= kMaxNodes)
            return;
        Quorl::CreateCompoundCommand command;
        const std::string parentPath = pathOf(compound->getAsNode());
        if (!command.setParentCompound(&m_doc, parentPath.c_str()))
            return;
        std::string names;
        for (const AddRefWrapper<Node>& node : nodes) {
            if (node && command.addNodeToMove(node->getName()))
                names += std::string(" ") + node->getName();
        }
        note("collapse in " + parentPath + ":" + names);
        command.doit();
        if (!checkNetworkNow("collapse"))
            return;
        const std::string after = snapshotNetwork(*m_doc.root);
        // Editing hooks are off for the pair, so that undo followed by redo can be expected to end
        // at the snapshot taken after doit().
        m_doc.refusals.editsSuspended = true;
        command.undo(&m_doc);
        command.redo(&m_doc);
        m_doc.refusals.editsSuspended = false;
        if (snapshotNetwork(*m_doc.root) != after)
            fail("collapse undo or redo changed the network");
    }

    // Ungroups a compound node: refused, it changes nothing; done, undo and
    // redo are exact. Or first collapses some nodes, hooks quiet, and expands
    // the new compound: that gives back the network from before the collapse,
    // but for the order of the parent's nodes, which the collapse does not keep.
    void expandCommand(const NetworkView& view)
    {
        const bool collapseFirst = m_in.flag();
        const AddRefWrapper<Compound> parent = pick(m_in, view.compounds);
        std::vector<AddRefWrapper<Node>> chosen;
        // One to three draws from the parent's nodes, made even when the plain expansion is chosen
        // and does not need them. Nulls and repeats are sorted out in collapseThenExpand().
        for (int count = 1 + m_in.below(3); count > 0; --count)
            chosen.push_back(parent->nodes()[m_in.below(parent->nodes().size())]);
        const AddRefWrapper<Node> target = pick(m_in, view.nodes);
        const bool byHandle = m_in.flag();
        if (!allowed(kStepExpandCommand) || !target)
            return;
        // When collapsing is excluded, the step falls back to the plain expansion of `target`.
        if (collapseFirst && allowed(kStepCollapseCommand))
            return collapseThenExpand(parent, chosen);
        const std::string path = pathOf(target);
        note("expand " + path + (byHandle ? " by handle" : ""));
        Quorl::ExpandCompoundCommand command;
        // The command can be given its node by handle or by path. A false result, as for a node
        // that it will not take, ends the step before anything has changed.
        if (!(byHandle ? command.setCompoundNode(target) : command.setCompoundNode(&m_doc, path.c_str())))
            return;
        const std::string before = snapshotNetwork(*m_doc.root);
        const std::uint64_t hookEdits = m_doc.refusals.edits;
        const bool done = command.doit();
        if (!checkNetworkNow("expand"))
            return;
        const std::string after = snapshotNetwork(*m_doc.root);
        const bool edited = m_doc.refusals.edits != hookEdits;
        if (!done) {
            if (after != before && !edited)
                fail("expand returned false but changed the network:\nbefore\n" + before + "after\n" + after);
            return;
        }
        checkUndoRedo(
            "expand", before, after, [this, &command] { return command.undo(&m_doc); },
            [this, &command] { return command.redo(&m_doc); }, edited);
    }

    void collapseThenExpand(const AddRefWrapper<Compound>& parent, const std::vector<AddRefWrapper<Node>>& chosen)
    {
        // Both switches are cleared again further down, so no return may be put in between; the
        // hooks would otherwise stay quiet for the rest of the session.
        m_doc.refusals.suspended = true;
        m_doc.refusals.editsSuspended = true;
        Quorl::CreateCompoundCommand collapse;
        const std::string parentPath = pathOf(parent->getAsNode());
        std::string names;
        if (collapse.setParentCompound(&m_doc, parentPath.c_str())) {
            for (const AddRefWrapper<Node>& node : chosen) {
                if (node && collapse.addNodeToMove(node->getName()))
                    names += std::string(" ") + node->getName();
            }
        }
        note("collapse then expand in " + parentPath + ":" + names);
        const std::string before = sortedLines(snapshotNetwork(*m_doc.root));
        Quorl::ExpandCompoundCommand expand;
        // The parent's nodes from before the collapse, against which the new compound node is
        // recognised afterwards.
        std::vector<AddRefWrapper<Node>> listed;
        for (int position = 0; position < parent->nodes().size(); ++position)
            listed.push_back(parent->nodes()[position]);
        const bool collapsed = collapse.doit();
        // The new compound node is the one the parent did not list; its path
        // names it unless an earlier namesake stands before it.
        AddRefWrapper<Node> created;
        for (int position = 0; collapsed && position < parent->nodes().size(); ++position) {
            // The handles are compared, because the name of the new node may also belong to
            // another one.
            if (std::find(listed.begin(), listed.end(), parent->nodes()[position]) == listed.end())
                created = parent->nodes()[position];
        }
        // The path is used only when it leads to the created node itself; otherwise an earlier
        // namesake would be expanded, so the handle is given instead.
        const bool found = created && m_doc.findNodeFromPath(collapse.getCreatedCompoundPath()) == created;
        const bool expanded = created &&
                              (found ? expand.setCompoundNode(&m_doc, collapse.getCreatedCompoundPath())
                                     : expand.setCompoundNode(created)) &&
                              expand.doit();
        m_doc.refusals.suspended = false;
        m_doc.refusals.editsSuspended = false;
        // Without a created node there was no collapse, for instance because no node was accepted,
        // and so there is nothing to compare.
        if (!checkNetworkNow("collapse then expand") || !created)
            return;
        if (!expanded)
            return fail("the expansion of a compound just collapsed was refused with every hook agreeing");
        // Names clash only when the parent held namesakes of the chosen nodes.
        const std::string now = sortedLines(snapshotNetwork(*m_doc.root));
        // A rename changes the text of the snapshot even when the expansion is right, so the
        // comparison is made only when the command reports none.
        if (expand.getRenames().empty() && now != before)
            fail("collapse then expand did not give the network back\nbefore\n" + before + "after\n" + now);
    }

    // A few steps inside an EditGroup (groups nest), kept or cancelled. Kept,
    // they are one journal step, or part of the session's; cancelled, the
    // network is the very one from before the group, whatever the hooks did
    // meanwhile, and the journal keeps nothing of it.
    void groupStep(bool ownStep)
    {
        // This step may run inside another group, after steps that changed the network, so it
        // takes a view of its own.
        const AddRefWrapper<Node> node = pick(m_in, viewNetwork(*m_doc.root).nodes);
        const int steps = 1 + m_in.below(4);
        const bool cancelling = m_in.flag();
        if (!allowed(kStepEditGroup))
            return;
        note("group of " + std::to_string(steps) + " steps on " + pathOf(node) + (cancelling ? ", cancelled" : "") +
             (ownStep ? " as a step of its own" : ""));
        // The snapshot and the undo count are taken before the group opens; a cancelled group has
        // to bring back both.
        const std::string before = exactSnapshot(*m_doc.root);
        const int undoable = m_journal->undoCount();
        // The group stays open until the function returns, unless it is cancelled below, so the
        // steps in the loop are part of it.
        Quorl::EditGroup group(node, "Group");
        for (int inner = 0; inner < steps && m_outcome.failure.empty(); ++inner) {
            // Not the history: it cannot move while a step is open.
            const int kind = m_in.below(34);
            // The view is taken anew for each inner step. Kind 33 leads back into groupStep(), and
            // past the end of the input the kind reads as 0, which adds a node, so the nesting
            // ends with the bytes.
            if (kind != 28)
                perform(viewNetwork(*m_doc.root), kind);
        }
        if (!cancelling || !m_outcome.failure.empty())
            return;
        std::string reason;
        const Quorl::DiagnosticHandler previous =
            Quorl::setDiagnosticHandler([&reason](const char* line) { reason += line; });
        // Must come while the group is still in scope, and under the handler above, which collects
        // the library's reason for a refusal.
        const bool cancelled = group.cancel();
        Quorl::setDiagnosticHandler(previous);
        if (!cancelled)
            return fail("an edit group could not be cancelled: " + reason);
        if (!checkNetworkNow("cancelling an edit group"))
            return;
        // Edits by hooks do not excuse a difference here: they happened inside the group and have
        // to go with it.
        if (exactSnapshot(*m_doc.root) != before)
            fail("a cancelled edit group did not give back the network\nbefore\n" + before + "after\n" +
                 exactSnapshot(*m_doc.root));
        else if (m_journal->undoCount() != undoable)
            fail("a cancelled edit group left a journal step");
    }

    // Copies some nodes of a compound and pastes them into a compound, or
    // duplicates them. Refused, a paste leaves the network exactly as it was,
    // whatever the hooks did meanwhile. Done with no hook editing, it appends
    // the copies to the target in order, each with a name no other node there
    // has, and tells of every connection across the copy's edge; a duplicate
    // also moves each copy's position. Outside the session's own step, a paste
    // is one journal step whose undo gives back the very network from before
    // it and whose redo the one after it. Or every top-level node is copied
    // into an empty document (see copyEverything).
    void clipboardStep(const NetworkView& view, bool duplicating, bool ownStep)
    {
        // A duplicate draws no byte here; a paste turns into a copy of the whole top level in one
        // draw out of four.
        const bool everything = !duplicating && m_in.below(4) == 0;
        const AddRefWrapper<Compound> source = pick(m_in, view.compounds);
        std::vector<AddRefWrapper<Node>> chosen;
        for (int count = 1 + m_in.below(3); count > 0; --count) {
            const AddRefWrapper<Node> node = source->nodes()[m_in.below(source->nodes().size())];
            // Repeats and null handles are left out, so three draws may give one node or none. The
            // order of the draws stays, and the copies are expected in that order.
            if (node && std::find(chosen.begin(), chosen.end(), node) == chosen.end())
                chosen.push_back(node);
        }
        const AddRefWrapper<Compound> target = duplicating ? source : pick(m_in, view.compounds);
        const bool keepOutside = m_in.flag();
        if (!allowed(kStepClipboard) || !SessionClipboard::clipboardBuilt())
            return;
        if (everything)
            return copyEverything(keepOutside);
        // Measured before the paste, because the target may be the compound the nodes come from,
        // and the originals may gain connections.
        const Selection selection = selectionOf(chosen);
        // Nested nodes count as well: with 38 nodes in the network and a selection of 3, the sum
        // is 41 and the step is skipped.
        if (chosen.empty() || static_cast<int>(view.nodes.size()) + selection.nodes > kMaxNodes)
            return;
        std::string names;
        for (const AddRefWrapper<Node>& node : chosen)
            names += std::string(" ") + node->getName();
        note(std::string(duplicating ? "duplicate in " : "copy from ") + pathOf(source->getAsNode()) + ":" + names +
             (duplicating ? "" : " and paste into " + pathOf(target->getAsNode())) + (keepOutside ? " keeping" : "") +
             (ownStep ? " as a step of its own" : ""));
        const std::string before = exactSnapshot(*m_doc.root);
        const int undoable = m_journal->undoCount();
        const std::uint64_t hookEdits = m_doc.refusals.edits;
        const std::string text = SessionClipboard::copy(chosen);
        // False also stands for nodes that rightly gave no text, in which case there is nothing to
        // paste and no failure.
        if (!checkCopy(chosen, text))
            return;
        const PasteOutcome outcome = duplicating ? SessionClipboard::duplicate(chosen, m_doc)
                                                 : SessionClipboard::paste(text, target, m_doc, keepOutside);
        const char* what = duplicating ? "duplicate" : "paste";
        if (!checkNetworkNow(what))
            return;
        const std::string after = exactSnapshot(*m_doc.root);
        // A refusal is measured against the exact snapshot, without asking whether a hook edited.
        if (!outcome.status) {
            if (after != before)
                fail(std::string("a refused ") + what + " (" + outcome.status.getErrorString() +
                     ") changed the network:\nbefore\n" + before + "after\n" + after);
            else if (m_journal->undoCount() != undoable)
                fail(std::string("a refused ") + what + " left a journal step");
            return;
        }
        // Once a hook has edited, names, order and connections can no longer be foretold, so the
        // checks below are left out.
        if (m_doc.refusals.edits != hookEdits)
            return;
        if (!checkPasted(chosen, target, outcome, duplicating))
            return;
        // A connection across the edge is either made or dropped, so the two counts must add up to
        // those found in the originals.
        if (!duplicating && outcome.outsideMade + outcome.outsideDropped != selection.connectionsAcross)
            return fail("the paste told of " + std::to_string(outcome.outsideMade + outcome.outsideDropped) +
                        " connections across the copy's edge, not " + std::to_string(selection.connectionsAcross));
        if (!duplicating && !keepOutside && outcome.outsideMade != 0)
            return fail("a paste without kKeepOutsideConnections made connections across the copy's edge");
        // Inside the session's own step the journal has not closed a step yet, so labels and
        // counts can be checked only when the paste stands alone.
        if (ownStep)
            checkOwnStep(duplicating ? "Duplicate" : "Paste", undoable, before, after);
    }

    // The copied nodes with everything inside them.
    struct Selection {
        int nodes = 0;
        int connectionsAcross = 0; ///< between their ports and ports elsewhere, each once
        bool oneDirection = false; ///< a connection of theirs joins two delivering or two receiving ports
    };

    static Selection selectionOf(const std::vector<AddRefWrapper<Node>>& chosen)
    {
        Selection selection;
        // A set, so that the membership test below is quick and a port counts once. The originals
        // keep the ports alive while the raw pointers are in use.
        std::unordered_set<const Port*> ports;
        std::vector<Node*> pending;
        for (const AddRefWrapper<Node>& node : chosen)
            pending.push_back(node.get());
        while (!pending.empty()) {
            Node* node = pending.back();
            pending.pop_back();
            ++selection.nodes;
            const AddRefWrapper<Compound> compound = node->getAsCompound();
            // A plain node puts null in place of the two inner lists, and the loop below skips
            // them.
            for (PortList* list : {&node->inputs(), &node->outputs(), compound ? &compound->innerInputs() : nullptr,
                                   compound ? &compound->innerOutputs() : nullptr}) {
                for (int position = 0; list && position < list->size(); ++position)
                    ports.insert((*list)[position].get());
            }
            for (int position = 0; compound && position < compound->nodes().size(); ++position)
                pending.push_back(compound->nodes()[position].get());
        }
        for (const Port* port : ports) {
            PortList& peers = const_cast<Port*>(port)->connectedTo();
            for (int entry = 0; entry < peers.size(); ++entry) {
                // A connection inside the selection has both ends in the set and adds nothing. One
                // that leaves it is met from its selected end alone and so counts once: with just
                // one end's node chosen the sum is 1, with both it is 0.
                selection.connectionsAcross += ports.count(peers[entry].get()) ? 0 : 1;
                selection.oneDirection =
                    selection.oneDirection || peers[entry]->getPortIOType() == port->getPortIOType();
            }
        }
        return selection;
    }

    // A copy gives a text unless a network file cannot hold the copied nodes:
    // some node cannot be written on its own, or a connection of theirs joins
    // two ports of one direction.
    bool checkCopy(const std::vector<AddRefWrapper<Node>>& chosen, const std::string& text)
    {
        const bool holdable = !selectionOf(chosen).oneDirection &&
                              std::all_of(chosen.begin(), chosen.end(), [](const AddRefWrapper<Node>& node) {
                                  return SessionClipboard::fileCanHold(node);
                              });
        // The two are equal exactly in the wrong cases: no text for nodes that a file can hold, or
        // a text for nodes that it cannot.
        if (text.empty() == holdable)
            fail(text.empty() ? "copy gave no text for nodes a network file holds"
                              : "copy gave a text for nodes a network file cannot hold");
        // True only when there is a text to paste and nothing has failed, which is what the
        // callers go on with.
        return !text.empty() && m_outcome.failure.empty();
    }

    // The copies stand at the end of the target in order, each named as its
    // original or, where that name was taken, with a number appended, and no
    // other node of the target has its name; a duplicate's position moved.
    bool checkPasted(const std::vector<AddRefWrapper<Node>>& chosen, const AddRefWrapper<Compound>& target,
                     const PasteOutcome& outcome, bool duplicating)
    {
        Quorl::NodeList& list = target->nodes();
        // The copies are expected in the last places: with 7 nodes in the list and 2 chosen, they
        // stand at 5 and 6. A negative start means that the target holds fewer nodes than were
        // chosen.
        const int first = list.size() - static_cast<int>(chosen.size());
        if (outcome.pasted.size() != chosen.size() || first < 0) {
            fail(std::to_string(outcome.pasted.size()) + " copies of " + std::to_string(chosen.size()) + " nodes");
            return false;
        }
        for (std::size_t k = 0; k < chosen.size(); ++k) {
            const AddRefWrapper<Node>& copy = outcome.pasted[k];
            const std::string name = copy->getName();
            const std::string original = chosen[k]->getName();
            // The original name followed by digits and nothing else: "A2" passes for "A", while
            // "AB" does not. The size test keeps the unchanged name out of this case.
            const bool numbered = name.size() > original.size() && name.compare(0, original.size(), original) == 0 &&
                                  name.find_first_not_of("0123456789", original.size()) == std::string::npos;
            if (list[first + static_cast<int>(k)] != copy)
                fail("copy " + std::to_string(k) + " does not stand at the end of the target in order");
            else if (name != original && !numbered)
                fail("the copy of " + original + " is named " + name);
            // The whole target is searched and not just the older nodes, so two copies sharing a
            // name are found too.
            for (int position = 0; position < list.size(); ++position) {
                if (list[position] != copy && name == list[position]->getName())
                    fail("the copy " + name + " has a namesake in the target");
            }
            if (copy->metadata() != expectedMetadata(*chosen[k], duplicating))
                fail("the copy " + name + " does not hold its original's metadata" +
                     (duplicating ? " with its position moved" : ""));
        }
        return m_outcome.failure.empty();
    }

    static Quorl::Metadata expectedMetadata(Node& original, bool duplicating)
    {
        // Works on a copy, so the original stays as it is; as_const picks the overload of
        // metadata() for a const node.
        Quorl::Metadata expected = std::as_const(original).metadata();
        const Quorl::MetadataValue* position = expected.get(Quorl::Metadata::kUiPosition);
        // A position that is missing or not a list of numbers cannot be moved, so the duplicate is
        // expected to hold it unchanged.
        if (!duplicating || !position || !position->isNumbers())
            return expected;
        std::vector<double> moved = position->asNumbers();
        // Two numbers at most are moved. With {10, 20, 5} the first two grow by the offset and the
        // 5 stays; a list with one number has just that one moved.
        for (std::size_t axis = 0; axis < moved.size() && axis < 2; ++axis)
            moved[axis] += SessionClipboard::duplicateOffset();
        expected.set(Quorl::Metadata::kUiPosition, Quorl::MetadataValue::numbers(moved));
        return expected;
    }

    // The paste or duplicate made one journal step, whose undo and redo are exact.
    void checkOwnStep(const char* label, int undoable, const std::string& before, const std::string& after)
    {
        // Both the count and the label are asked, so that a step of some other origin is not taken
        // for this one.
        if (m_journal->undoCount() != undoable + 1 || std::string(m_journal->undoLabel()) != label)
            return fail(std::string(label) + " made " + std::to_string(m_journal->undoCount() - undoable) +
                        " journal steps, the last one \"" + m_journal->undoLabel() + "\"");
        if (!replay(true))
            return;
        if (exactSnapshot(*m_doc.root) != before)
            return fail(std::string("undoing the step \"") + label + "\" does not give back the network\nexpected\n" +
                        before + "got\n" + exactSnapshot(*m_doc.root));
        // The step is left redone, because checkJournal() runs next and expects one undoable step
        // more than before.
        if (!checkNetworkNow(std::string("undoing ") + label) || !replay(false))
            return;
        if (exactSnapshot(*m_doc.root) != after)
            fail(std::string("redoing the step \"") + label + "\" does not give the network after it\nexpected\n" +
                 after + "got\n" + exactSnapshot(*m_doc.root));
    }

    // Copies every top-level node and pastes the text into an empty document:
    // the network below its root is then the one below this root, but for the
    // ids (new ones), the connections to this root's own ports (dropped and
    // counted) and the names of namesakes (numbered, and named back here).
    void copyEverything(bool keepOutside)
    {
        const AddRefWrapper<Compound> top = m_doc.root->getAsCompound();
        std::vector<AddRefWrapper<Node>> nodes;
        for (int position = 0; position < top->nodes().size(); ++position)
            nodes.push_back(top->nodes()[position]);
        note(std::string("copy every top-level node into an empty document") + (keepOutside ? " keeping" : ""));
        const std::string text = SessionClipboard::copy(nodes);
        // An empty top level is a case of its own: the copy must give the empty text, and there is
        // nothing to paste.
        if (nodes.empty()) {
            if (!text.empty())
                fail("copying no node gave a text");
            return;
        }
        if (!checkCopy(nodes, text))
            return;
        // A second document with hooks and a runtime of its own. It goes away at the end of the
        // function, so this step neither changes the session's network nor counts towards
        // kMaxNodes.
        SessionDocument empty;
        const PasteOutcome outcome = SessionClipboard::paste(text, empty.root->getAsCompound(), empty, keepOutside);
        if (!outcome.status)
            return fail(std::string("pasting every top-level node into an empty document failed: ") +
                        outcome.status.getErrorString());
        if (outcome.pasted.size() != nodes.size())
            return fail("the paste into an empty document made " + std::to_string(outcome.pasted.size()) + " nodes");
        // Names are given back by position, which is why the number of nodes had to be checked
        // first.
        for (std::size_t k = 0; k < nodes.size(); ++k)
            outcome.pasted[k]->setName(nodes[k]->getName());
        const std::string original = snapshotBelowRoot(*m_doc.root);
        const std::string pasted = snapshotBelowRoot(*empty.root);
        if (pasted != original)
            return fail("every top-level node pasted into an empty document gives another network\noriginal\n" +
                        original + "pasted\n" + pasted);
        // With all the top-level nodes chosen, the connections that leave the selection are those
        // to the root's own ports. The empty document has no counterpart for them, so each must be
        // counted as dropped.
        const int across = selectionOf(nodes).connectionsAcross;
        if (outcome.outsideMade != 0 || outcome.outsideDropped != across)
            fail("the paste into an empty document made " + std::to_string(outcome.outsideMade) + " and dropped " +
                 std::to_string(outcome.outsideDropped) + " of the " + std::to_string(across) +
                 " connections to the root's ports");
    }

    // The lines of `text` in byte order: a network's snapshot with the order
    // of its nodes left out.
    static std::string sortedLines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
            // Each line keeps its newline, so the sorted lines can simply be joined again:
            // "b\na\n" becomes "a\nb\n". Text after the last newline is left out.
            lines.push_back(text.substr(start, end + 1 - start));
            start = end + 1;
        }
        std::sort(lines.begin(), lines.end());
        std::string sorted;
        for (const std::string& line : lines)
            sorted += line;
        return sorted;
    }

    void compoundPortCommand(const NetworkView& view)
    {
        const AddRefWrapper<Compound> compound = pick(m_in, view.compounds);
        const int edits = 1 + m_in.below(3);
        if (!allowed(kStepCompoundPortCommand))
            return;
        auto command = std::make_shared<Quorl::ModifyCompoundPortCommand>();
        const std::string path = pathOf(compound->getAsNode());
        // The command finds its compound by path, so a false result here means there is nothing to
        // edit, and the step ends.
        if (!command->setParentCompound(&m_doc, path.c_str()))
            return;
        // Collects the edits that the command accepted. Names are drawn without regard to the
        // ports that exist, so deleting or renaming may be turned down at this point.
        std::string queued;
        for (int edit = 0; edit < edits; ++edit) {
            const int kind = m_in.below(3);
            const char* name = portName();
            if (kind == 0) {
                const bool inputs = m_in.flag();
                const char* type = m_in.flag() ? "float" : "int";
                if (command->createPort(inputs ? Quorl::kPortInput : Quorl::kPortOutput, name, type))
                    queued += std::string(" create ") + (inputs ? "input " : "output ") + name;
            } else if (kind == 1) {
                if (command->deletePort(name))
                    queued += std::string(" delete ") + name;
            } else {
                const char* newName = portName();
                if (command->renamePort(name, newName))
                    queued += std::string(" rename ") + name + " " + newName;
            }
        }
        note("compound port command on " + path + ":" + queued);
        const std::string before = snapshotNetwork(*m_doc.root);
        const std::uint64_t hookEdits = m_doc.refusals.edits;
        command->doit();
        if (!checkNetworkNow("compound port command"))
            return;
        const std::string after = snapshotNetwork(*m_doc.root);
        // The two lambdas answer true, so checkUndoRedo() compares the network after both the undo
        // and the redo. The last argument is worked out before that call starts, so it covers the
        // edits made during doit() and not later ones.
        checkUndoRedo(
            "compound port command", before, after,
            [this, command] {
                command->undo(&m_doc);
                return true;
            },
            [this, command] {
                command->redo(&m_doc);
                return true;
            },
            m_doc.refusals.edits != hookEdits);
    }

    // A node without ports gets a fresh compound; the one it had goes.
    void replaceCompound(const NetworkView& view)
    {
        const AddRefWrapper<Node> node = pick(m_in, view.nodes);
        // A fresh compound has no inner ports, so a node with ports of its own would be left
        // without their partners, and checkNetwork would report it.
        if (!allowed(kStepReplaceCompound) || node->inputs().size() + node->outputs().size() > 0)
            return;
        note("new compound for " + pathOf(node));
        // The constructor is given the node, and no other call here joins the two; the local
        // handle is dropped at the end of the function.
        const AddRefWrapper<Compound> fresh(new SessionCompound(node, m_doc.refusals));
    }

    void renameNode(const NetworkView& view)
    {
        const AddRefWrapper<Node> node = pick(m_in, view.nodes);
        const char* name = nodeName();
        if (node == m_doc.root)
            return;
        note("rename " + pathOf(node) + " to " + name);
        node->setName(name);
    }

    // Gives a node another node's id, a new id of the session's own making, or
    // a spoiled one, which must be refused with nothing changed. Two nodes of
    // one network may not share an id: checkNetwork must say so, and the step
    // then gives the node its own id back.
    void setNodeId(const NetworkView& view)
    {
        const AddRefWrapper<Node> node = pick(m_in, view.nodes);
        // Kept for both ends of the step: a refused id must leave this one in place, and a shared
        // id is replaced by it again.
        const std::string previous = node->getId();
        // The other node may be the same one, in which case the node is given the id that it
        // already has and must accept it.
        std::string id = pick(m_in, view.nodes)->getId();
        const int kind = m_in.below(3);
        if (kind == 1) {
            char made[13];
            // Twelve hexadecimal digits and the closing zero fill the buffer. The counter rises
            // before it is used, so the first id made ends in 000000000001 and no two made in one
            // session are alike.
            std::snprintf(made, sizeof made, "%012x", ++m_madeIds);
            id = std::string("00000000-0000-4000-8000-") + made;
        } else if (kind == 2) {
            // The zero character cuts the text short where it lands, since the id is passed on as
            // a C string; the others put a wrong character into a text of full length.
            const char spoilers[] = {'A', 'g', '-', '{', ' ', '\0'};
            const auto place = static_cast<std::size_t>(m_in.below(36));
            const char spoiler = spoilers[m_in.below(6)];
            id[place] = spoiler == id[place] ? 'g' : spoiler; // a hyphen for a hyphen spoils nothing
        }
        note("id of " + pathOf(node) + " is " + id.c_str());
        if (kind == 2) {
            // Two things are asked of a malformed id: that setId says no, and that the old id is
            // still there.
            if (node->setId(id.c_str()) || node->getId() != previous)
                fail("a malformed id was taken or changed the node's id");
            return;
        }
        if (!node->setId(id.c_str()) || node->getId() != id || node->getIdText().data() != id)
            fail("the node did not take the well-formed id " + id);
        const AddRefWrapper<Node> found = Quorl::findNodeById(m_doc.root, id.c_str());
        // Where two nodes share the id, either may be found, so the ids are compared and not the
        // nodes.
        if (!found || found->getId() != id)
            fail("findNodeById does not find the id " + id);
        int holders = 0;
        // The node itself is counted, so one holder is the normal case and two mean that the id is
        // shared.
        for (const AddRefWrapper<Node>& other : view.nodes)
            holders += other->getId() == id ? 1 : 0;
        if (holders < 2)
            return;
        const Quorl::StatusStr status = Quorl::checkNetwork(*m_doc.root);
        if (!!status || std::string(status.getErrorString()).find(" has the id " + id) == std::string::npos)
            fail("checkNetwork does not report two nodes with the id " + id);
        // The shared id must not outlast the step, or the network check that follows it would
        // fail.
        node->setId(previous.c_str());
    }

    // A value of each kind, and the ones set() must refuse; `good` tells which.
    Quorl::MetadataValue metadataValue(bool& good)
    {
        const int kind = m_in.below(8);
        // Gives multiples of an eighth, from -16 for a byte of 0 to 15.875 for 255, which a double
        // holds exactly.
        const double number = static_cast<double>(static_cast<int>(m_in.byte()) - 128) / 8.0;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // The kinds below 5 are valid values and the rest must be refused. The caller still has to
        // take the key into account.
        good = kind < 5;
        switch (kind) {
        case 0:
            return Quorl::MetadataValue::text(kNodeNames[m_in.below(6)]);
        case 1:
            return Quorl::MetadataValue::number(number);
        case 2:
            // Multiplying by 8 brings back the whole number from the byte, which is then moved
            // beyond 32 bits: a byte of 129 gives 1 and so 1099511627776.
            return Quorl::MetadataValue::integer(static_cast<long long>(number * 8.0) * (1LL << 40));
        case 3:
            return Quorl::MetadataValue::boolean(m_in.flag());
        case 4:
            return Quorl::MetadataValue::numbers({number, -number, number / 2.0});
        case 5:
            return Quorl::MetadataValue::text("\xe2\x82");
        case 6:
            return Quorl::MetadataValue::number(m_in.flag() ? nan : -inf);
        default:
            return Quorl::MetadataValue::numbers({number, m_in.flag() ? nan : inf});
        }
    }

    // Sets or removes one key of the metadata of a node, a port, a compound or
    // a port the host kept after it left the network. A refused set changes
    // nothing and is heard by no editor; a set stores the value; a remove tells
    // whether the key was there; only a change is announced.
    void metadataStep(const NetworkView& view)
    {
        const int where = m_in.below(4);
        const AddRefWrapper<Node> node = pick(m_in, view.nodes);
        // Only the case of a kept port can reach one outside the network; the other cases draw
        // from the view.
        const AddRefWrapper<Port> port = where == 3 ? pick(m_in, m_kept.ports) : pick(m_in, view.ports).port;
        const AddRefWrapper<Compound> compound = pick(m_in, view.compounds);
        const int keyIndex = m_in.below(8);
        const char* key = kMetadataKeys[keyIndex];
        const bool removing = m_in.below(4) == 0;
        bool good = false;
        const Quorl::MetadataValue value = metadataValue(good);
        // A set is expected to succeed only when both the value and the key are good.
        good = good && keyIndex < kGoodMetadataKeys;
        const bool onPort = where == 1 || where == 3;
        if (!allowed(kStepMetadata) || (onPort && !port))
            return;
        Quorl::Metadata& metadata = where == 0   ? node->metadata()
                                    : where == 2 ? compound->metadata()
                                                 : port->metadata();
        // The node whose editors may hear of the change. For a kept port this can be null, when it
        // has no parent node any more.
        const AddRefWrapper<Node> announcing = where == 0   ? node
                                               : where == 2 ? compound->getAsNode()
                                                            : port->getParentNode();
        note(std::string(removing ? "remove" : "set") + " metadata " + std::to_string(keyIndex) + " of " +
             (where == 0   ? pathOf(node)
              : where == 2 ? pathOf(compound->getAsNode()) + "^"
                           : pathOf(port)));
        // A copy and not a reference, because the comparisons below need the state from before the
        // change.
        const Quorl::Metadata before = metadata;
        const int heardBefore = editorCalls();
        m_delivering = announcing.get();
        const bool done = removing ? metadata.remove(key) : metadata.set(key, value);
        m_delivering = nullptr;
        // The expected state is built on a separate copy, so it is reached without any hook or
        // editor. A refused set leaves it equal to `before`.
        Quorl::Metadata expected = before;
        if (removing)
            expected.remove(key);
        else if (good)
            expected.set(key, value);
        // A remove has to report whether the key was there, and a set whether key and value were
        // acceptable, even when the value was already the same.
        if (done != (removing ? before.get(key) != nullptr : good))
            fail(std::string("metadata ") + (removing ? "remove" : "set") + " returned " + (done ? "true" : "false"));
        else if (metadata != expected)
            fail("metadata does not hold what the change should have left");
        else if (metadata == before && editorCalls() != heardBefore)
            fail("an editor heard of a metadata change that changed nothing");
    }

    int editorCalls() const
    {
        // The sum is useful only as a difference within one step, because destroying an editor
        // takes its calls out of it.
        int calls = 0;
        for (const auto& editor : m_editors)
            calls += editor->calls;
        return calls;
    }

    void setNodeType(const NetworkView& view)
    {
        const AddRefWrapper<Node> node = pick(m_in, view.nodes);
        const char* name = portName();
        note("type of " + pathOf(node) + " is " + name);
        // The type name is drawn from the port names; any text serves, since the step only has to
        // change the field.
        node->setNodeTypeName(name);
    }

    // Declared before the document, so that the host's handles outlive the network.
    struct {
        std::vector<AddRefWrapper<Node>> nodes;
        std::vector<AddRefWrapper<Port>> ports;
    } m_kept;
    ByteReader m_in;
    SessionOptions m_options;
    // Declared before the types and the editors, so that these are destroyed while the document
    // still exists.
    SessionDocument m_doc;
    std::vector<AddRefWrapper<PortDataType>> m_types;
    std::vector<std::unique_ptr<SessionEditor>> m_editors;
    // Null except during an announcement that the session itself brings about; the editors hold
    // the address of this field.
    Quorl::HostEditorNotifier* m_delivering = nullptr;
    unsigned m_madeIds = 0; ///< ids of the session's own making so far
    // Declared after the document, so that it lets go of its steps first.
    std::unique_ptr<Quorl::EditJournal> m_journal;
    // Between steps it has one entry more than the journal has steps, undoable and redoable
    // together.
    std::vector<std::string> m_history; ///< the network after each recorded step, the start first
    // Equals the journal's undo count between steps; walkHistory() and checkJournal() are the
    // places that move it.
    std::size_t m_at = 0;               ///< the step of m_history the network stands at
    SessionOutcome m_outcome;
};

} // namespace

SessionOutcome runEditSession(const std::uint8_t* data, std::size_t size, const SessionOptions& options)
{
    // The session is a temporary that is destroyed when this statement ends, and run() returns its
    // outcome by value, so the result does not depend on it.
    return Session(data, size, options).run();
}

} // namespace QuorlFuzz
