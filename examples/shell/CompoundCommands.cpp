// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Collapsing nodes into a new compound and changing compound ports, through
// the library's create-compound and modify-compound-port commands, each one
// step of the edit journal, which takes back what the command did.

#include "Commands.h"

#include "CompoundPairs.h"
#include "CompoundPortPlan.h"
#include "Document.h"
#include "EditRules.h"
#include "EditorNotices.h"
#include "LocalState.h"
#include "NetworkFile.h"
#include "PathLookup.h"
#include "ShellStatus.h"
#include "VerboseEditor.h"

#include <quorl/Compound.h>
#include <quorl/CreateCompoundCommand.h>
#include <quorl/ExpandCompoundCommand.h>
#include <quorl/ModifyCompoundPortCommand.h>
#include <quorl/NetworkClipboard.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>
#include <quorl/Runtime.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <set>
#include <utility>

namespace QuorlShell {

namespace {

// Carries out the commands that regroup or copy nodes and that change compound ports. The handlers
// that edit check their arguments first, while nothing has changed, then open a journal step, let
// the library or a helper do the work, and print one line about the result. If that work is
// refused, they cancel the step before they return the error. copyNodes opens no step: it fills
// session.clipboard, which pasteNodes reads later. Nodes that a command creates get the session's
// editor registered on them here.
std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    // An empty list becomes "none", so that a message reads "inputs none and outputs sum" and not
    // as if a word were lost.
    return text.empty() ? "none" : text;
}

std::string spacedWords(const Arguments& arguments)
{
    std::string text;
    for (const std::string& word : arguments)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

std::string describePorts(const CompoundPortNames& names)
{
    return "inputs " + joined(names.inputs) + " and outputs " + joined(names.outputs);
}

// The nodes at `paths`, which must be distinct nodes of one compound; `done`
// says what the command does to them ("collapsed"), for the root's refusal.
Quorl::StatusStr findSiblings(Session& session, const std::vector<std::string>& paths, const char* done,
                              std::vector<Quorl::AddRefWrapper<Quorl::Node>>& nodes)
{
    for (const std::string& path : paths) {
        Quorl::AddRefWrapper<Quorl::Node> node;
        Quorl::StatusStr status = findNode(session.document, path, node);
        if (!status)
            return status;
        // A node without a parent compound is the root. This test comes first because the next one
        // compares parent compounds.
        if (!node->getParentCompound())
            return error(std::string("the root node cannot be ") + done + ": it stands in no compound");
        // Comparing with the first node is enough: if each node shares its compound, they all
        // share one.
        if (!nodes.empty() && node->getParentCompound() != nodes.front()->getParentCompound())
            return error(path + " and " + pathOf(*nodes.front()) + " are not in the same compound");
        // The nodes are compared, not the texts of their paths. Callers count, move or copy what
        // is in the list, so a node must stand in it once.
        if (std::find(nodes.begin(), nodes.end(), node) != nodes.end())
            return error(path + " is named twice");
        nodes.push_back(node);
    }
    return {};
}

Quorl::StatusStr checkDataTypes(Quorl::Runtime& runtime, const std::vector<CompoundPortChange>& changes)
{
    for (const CompoundPortChange& change : changes) {
        // Only an addition carries a data type in detail; a rename keeps its new name there, which
        // must not be looked up as a type.
        bool adds = change.kind == CompoundPortChange::kAddInput || change.kind == CompoundPortChange::kAddOutput;
        if (adds && !runtime.getPortDataType(change.detail.c_str()))
            return error("unknown data type " + change.detail);
    }
    return {};
}

Quorl::StatusStr checkNewNames(const std::vector<CompoundPortChange>& changes)
{
    for (const CompoundPortChange& change : changes) {
        // A rename brings its new name in detail, an addition in name. A deletion brings no new
        // name, but the name it gives passes through the same test.
        const std::string& newName = change.kind == CompoundPortChange::kRename ? change.detail : change.name;
        Quorl::StatusStr status = unlessRefused(nameRefusal(newName));
        if (!status)
            return status;
    }
    return {};
}

// The collapse names each compound port after the chosen node's port it
// serves, so two may share a name. Compound ports are addressed by name, so a
// later port of a taken name gets the first free number appended, on both sides.
void giveCompoundPortsUniqueNames(Quorl::Compound& compound)
{
    Quorl::AddRefWrapper<Quorl::Node> owner = compound.getAsNode();
    // One set serves both sides, so an input and an output cannot end up with the same name
    // either. Inputs a and a with an output a become a, a2 and a3.
    std::set<std::string> taken;
    std::pair<Quorl::PortList*, Quorl::PortList*> sides[] = {{&compound.innerInputs(), &owner->inputs()},
                                                             {&compound.innerOutputs(), &owner->outputs()}};
    for (auto [inner, outer] : sides) {
        // The inner and the outer port of a pair are found by the same index, so both lists must
        // hold the pairs in the same order.
        for (int i = 0; i < inner->size(); ++i) {
            std::string base = (*inner)[i]->getName();
            std::string name = base;
            // The first try is the plain name; numbers start at 2. If a and a2 are taken, another
            // a tries both and settles on a3.
            for (int number = 2; taken.count(name); ++number)
                name = base + std::to_string(number);
            (*inner)[i]->setName(name.c_str());
            // The compound may refuse the name; the pair keeps one name either way.
            (*outer)[i]->setName((*inner)[i]->getName());
            // The name is read back from the port, since that is the one it really bears if the
            // new name was refused.
            taken.insert((*inner)[i]->getName());
        }
    }
}

bool queueChange(Quorl::ModifyCompoundPortCommand& command, const CompoundPortChange& change)
{
    switch (change.kind) {
    case CompoundPortChange::kAddInput:
        return command.createPort(Quorl::kPortInput, change.name.c_str(), change.detail.c_str());
    case CompoundPortChange::kAddOutput:
        return command.createPort(Quorl::kPortOutput, change.name.c_str(), change.detail.c_str());
    case CompoundPortChange::kRename:
        return command.renamePort(change.name.c_str(), change.detail.c_str());
    // Whatever is not an addition or a rename is queued as a deletion, so a new kind of change
    // needs a case of its own above.
    default:
        return command.deletePort(change.name.c_str());
    }
}

} // namespace

Quorl::StatusStr collapseNodes(Session& session, const Arguments& arguments)
{
    // The size is unsigned, so fewer than two arguments would wrap around here. The command table
    // asks for at least three.
    if (arguments[arguments.size() - 2] != "into")
        return error("write collapse NODE... into NAME");
    const std::string& name = arguments.back();
    // Drops the last two words: "Root.c Root.sum1 into Group" leaves two paths. At least one is
    // needed, as nodes.front() is read below.
    const std::vector<std::string> paths(arguments.begin(), arguments.end() - 2);
    std::vector<Quorl::AddRefWrapper<Quorl::Node>> nodes;
    Quorl::StatusStr status = findSiblings(session, paths, "collapsed", nodes);
    if (!status)
        return status;
    Quorl::AddRefWrapper<Quorl::Compound> parent = nodes.front()->getParentCompound();
    status = unlessRefused(nodeNameRefusal(*parent, name.c_str()));
    if (!status)
        return status;
    // The command tells chosen nodes from others by name, so a chosen node that
    // bears the name of the compound around it would be mistaken for it.
    for (const Quorl::AddRefWrapper<Quorl::Node>& node : nodes) {
        if (std::string(node->getName()) == parent->getName())
            return error(pathOf(*node) + " has the name of its compound, which the collapse cannot tell apart");
    }

    // Has to be recorded before the command runs, for afterwards the old places and connections of
    // the nodes can no longer be read from the network.
    LocalState before;
    for (const Quorl::AddRefWrapper<Quorl::Node>& node : nodes) {
        before.recordPlacement(node);
        before.recordConnectionsOf(*node, true);
    }
    Quorl::CreateCompoundCommand command;
    command.setParentCompound(&session.document, pathOf(*parent->getAsNode()).c_str());
    command.setNewCompoundName(name.c_str());
    for (const Quorl::AddRefWrapper<Quorl::Node>& node : nodes)
        command.addNodeToMove(node->getName());
    const std::string description = "collapse " + joined(paths) + " into " + pathOf(*parent->getAsNode()) + "." + name;
    Quorl::EditJournal& journal = session.history.journal();
    // The step lasts until the function returns, so the library's collapse, the port renames and
    // the replay below all fall into one undoable edit.
    const Quorl::EditJournal::Step step(journal, description.c_str());
    if (!command.doit()) {
        journal.cancelStep();
        return error("the library refused to collapse the nodes");
    }
    std::string created = command.getCreatedCompoundPath();
    Quorl::AddRefWrapper<Quorl::Node> createdNode = session.document.findNodeFromPath(created.c_str());
    Quorl::AddRefWrapper<Quorl::Compound> compound = createdNode->getAsCompound();
    // Comes before the state after the collapse is recorded, so that this state is taken with the
    // final port names.
    giveCompoundPortsUniqueNames(*compound);
    createdNode->registerEditor(&session.editor);

    // Before the collapse the new compound node stood nowhere, unconnected.
    before.placeNode(createdNode, {}, -1);
    before.recordUnconnected(*createdNode);
    LocalState after;
    for (const Quorl::AddRefWrapper<Quorl::Node>& node : nodes) {
        after.recordPlacement(node);
        after.recordConnectionsOf(*node, true);
    }
    // The new compound node is not among the chosen nodes, so its place and connections are
    // recorded separately.
    after.recordPlacement(createdNode);
    after.recordConnectionsOf(*createdNode, true);
    // The library's collapse makes every change at once, while editors are to
    // hear of each one at the paths it happens at. So the shell takes the
    // collapse back without a word and makes it again step by step, as redo
    // does; that also shows at once that it can be undone exactly.
    if (!before.apply(after, false) || !after.apply(before))
        return error("the collapse could not be replayed step by step, so the network may differ from before");
    std::cout << "collapsed " << nodes.size() << (nodes.size() == 1 ? " node" : " nodes") << " into " << created << " ("
              << describePorts(readCompoundPortNames(*compound)) << ")\n";
    return {};
}

Quorl::StatusStr changeCompoundPorts(Session& session, const Arguments& arguments)
{
    const std::string& path = arguments[0];
    Quorl::AddRefWrapper<Quorl::Compound> compound;
    Quorl::StatusStr status = findCompound(session.document, path, compound);
    if (!status)
        return status;
    std::vector<CompoundPortChange> changes;
    // The 1 skips the compound's path; the changes start at the second word.
    status = parseCompoundPortChanges(arguments, 1, changes);
    if (!status)
        return status;
    status = checkNewNames(changes);
    if (!status)
        return status;
    status = checkDataTypes(session.runtime, changes);
    if (!status)
        return status;
    CompoundPortNames before = readCompoundPortNames(*compound);
    CompoundPortNames expected;
    // Works out the port names that the changes should lead to, and refuses an impossible set of
    // changes before the library's command is even created.
    status = predictCompoundPortNames(before, changes, expected);
    if (!status)
        return status;

    Quorl::ModifyCompoundPortCommand command;
    command.setParentCompound(&session.document, path.c_str());
    for (const CompoundPortChange& change : changes) {
        // This only queues the change; the ports are touched by doit below. A refusal here
        // therefore returns before a journal step is open.
        if (!queueChange(command, change))
            return error("the library would not queue the change of " + change.name);
    }
    // Both records must be taken before doit, as they are compared with the same records taken
    // afterwards to tell the editors what changed.
    LocalState connectionsBefore = recordCompoundPortConnections(*compound);
    CompoundPairs pairsBefore = CompoundPairs::read(*compound);
    Quorl::EditJournal& journal = session.history.journal();
    const std::string description = "ports " + spacedWords(arguments);
    const Quorl::EditJournal::Step step(journal, description.c_str());
    command.doit();
    // Some of the changes may have been made while others failed, so the count of failures decides
    // and not the result of doit.
    if (command.getFailedCount() != 0) {
        // What the command did before the refusal goes back, exactly.
        journal.cancelStep();
        bool restored = readCompoundPortNames(*compound) == before;
        return error(path + " refused part of the change" +
                     (restored ? ", so the step was taken back"
                               : ", and taking the step back left " + describePorts(readCompoundPortNames(*compound))));
    }
    LocalState connectionsAfter = recordCompoundPortConnections(*compound);
    CompoundPairs pairsAfter = CompoundPairs::read(*compound);
    // The port notices are handed over as a callback, which lets announceConnectionChanges place
    // them among the notices about connections.
    announceConnectionChanges(connectionsBefore.connections(), connectionsAfter.connections(),
                              [&] { announceCompoundPortChanges(compound, pairsBefore, pairsAfter); });
    std::cout << "changed the compound ports of " << path << ": " << describePorts(expected) << '\n';
    return {};
}

Quorl::StatusStr ungroupNode(Session& session, const Arguments& arguments)
{
    Quorl::AddRefWrapper<Quorl::Node> node;
    Quorl::StatusStr status = findNode(session.document, arguments[0], node);
    if (!status)
        return status;
    // Kept as a copy because the messages need the old path after the expansion has taken the node
    // out.
    const std::string path = pathOf(*node);
    if (!node->getParentCompound())
        return error("the root node cannot be ungrouped");
    if (!node->isCompound())
        return error(path + " is not a compound node");
    // Counted now, since the nodes leave this compound when it is expanded.
    const int moving = node->getAsCompound()->nodes().size();
    // The journal records the expansion as one step, which undo takes back exactly.
    Quorl::ExpandCompoundCommand command;
    Quorl::EditJournal& journal = session.history.journal();
    const Quorl::EditJournal::Step step(journal, ("ungroup " + path).c_str());
    // If the library does not accept the node, doit is not called at all; both refusals end in the
    // same cancelled step.
    if (!command.setCompoundNode(&session.document, path.c_str()) || !command.doit()) {
        journal.cancelStep();
        return error("the library refused to ungroup " + path);
    }
    std::cout << "ungrouped " << path << ": " << moving << (moving == 1 ? " node" : " nodes") << " moved";
    // Each pair holds the old name and the new one, which follow the count of moved nodes in the
    // same output line.
    for (const auto& rename : command.getRenames())
        std::cout << ", " << rename.first << " renamed " << rename.second;
    const int dropped = command.getDroppedConnectionCount();
    if (dropped > 0)
        std::cout << ", " << dropped << (dropped == 1 ? " connection" : " connections")
                  << " dropped (their compound port had nothing on the other side)";
    std::cout << "\n";
    return {};
}

namespace {

// Reads the paths at the time of the call, so after an edit it gives the places where the nodes
// stand now.
std::string pathsOf(const std::vector<Quorl::AddRefWrapper<Quorl::Node>>& nodes)
{
    std::vector<std::string> paths;
    for (const Quorl::AddRefWrapper<Quorl::Node>& node : nodes)
        paths.push_back(pathOf(*node));
    return joined(paths);
}

} // namespace

Quorl::StatusStr copyNodes(Session& session, const Arguments& arguments)
{
    std::vector<Quorl::AddRefWrapper<Quorl::Node>> nodes;
    Quorl::StatusStr status = findSiblings(session, arguments, "copied", nodes);
    if (!status)
        return status;
    // The text goes into a local first, so a failed copy leaves the earlier clipboard as it was.
    // Empty text means failure here and "nothing copied" in pasteNodes.
    std::string text = Quorl::NetworkClipboard::copy(nodes);
    if (text.empty())
        return error("the nodes cannot be copied");
    session.clipboard = std::move(text);
    std::cout << "copied " << pathsOf(nodes) << "\n";
    return {};
}

Quorl::StatusStr pasteNodes(Session& session, const Arguments& arguments)
{
    if (session.clipboard.empty())
        return error("nothing copied to paste");
    // The root is the default target; findNode replaces it when a path was given.
    Quorl::AddRefWrapper<Quorl::Node> node = session.document.getRootNode();
    if (!arguments.empty()) {
        Quorl::StatusStr status = findNode(session.document, arguments[0], node);
        if (!status)
            return status;
    }
    if (!node->isCompound())
        return error(pathOf(*node) + " is not a compound node");
    Quorl::EditJournal& journal = session.history.journal();
    const Quorl::EditJournal::Step step(journal, ("paste into " + pathOf(*node)).c_str());
    std::vector<Quorl::AddRefWrapper<Quorl::Node>> pasted;
    PasteCounts counts;
    const Quorl::StatusStr status =
        pasteFragment(session.document, session.clipboard, node->getAsCompound(), pasted, counts);
    // The fragment may have been made in part before it failed; cancelling the step takes that
    // back.
    if (!status) {
        journal.cancelStep();
        return status;
    }
    for (const Quorl::AddRefWrapper<Quorl::Node>& added : pasted)
        added->registerEditor(&session.editor);
    std::cout << "pasted " << pathsOf(pasted) << " (" << counts.made << " connections from other nodes made, "
              << counts.dropped << " dropped)\n";
    return {};
}

Quorl::StatusStr duplicateNodes(Session& session, const Arguments& arguments)
{
    std::vector<Quorl::AddRefWrapper<Quorl::Node>> nodes;
    Quorl::StatusStr status = findSiblings(session, arguments, "duplicated", nodes);
    if (!status)
        return status;
    Quorl::EditJournal& journal = session.history.journal();
    const Quorl::EditJournal::Step step(journal, ("duplicate " + pathsOf(nodes)).c_str());
    std::vector<Quorl::AddRefWrapper<Quorl::Node>> copies;
    // Works straight from the nodes and does not go through session.clipboard.
    status = duplicateInPlace(session.document, nodes, copies);
    if (!status) {
        journal.cancelStep();
        return status;
    }
    for (const Quorl::AddRefWrapper<Quorl::Node>& copy : copies)
        copy->registerEditor(&session.editor);
    // The originals stay where they were, so their paths can still be read here beside those of
    // the copies.
    std::cout << "duplicated " << pathsOf(nodes) << " as " << pathsOf(copies) << "\n";
    return {};
}

} // namespace QuorlShell
