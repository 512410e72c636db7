// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// Connecting and disconnecting ports through the library's connect command,
// each one step of the edit journal. The shell reads the connection lists the
// edit changes (LocalState), before and after, to tell the editors.

#include "Commands.h"

#include "DataFlowLoop.h"
#include "Document.h"
#include "EditRules.h"
#include "LocalState.h"
#include "PathLookup.h"
#include "ShellStatus.h"

#include <quorl/Compound.h>
#include <quorl/ConnectCommand.h>
#include <quorl/Container.h>
#include <quorl/NetworkQueries.h>
#include <quorl/Node.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include <iostream>
#include <memory>

namespace QuorlShell {

namespace {

// The inner port that `outer`, a port of a compound node, stands for when
// `inside` is a port of a node directly in that compound; null otherwise.
// Only so can two ports of one direction be connected: the compound's inner
// input delivers to the nodes inside it, its inner output receives from them.
Quorl::AddRefWrapper<Quorl::Port> innerCounterpart(const Quorl::Port& inside,
                                                   const Quorl::AddRefWrapper<Quorl::Port>& outer)
{
    Quorl::AddRefWrapper<Quorl::Node> outerNode = outer->getParentNode();
    Quorl::AddRefWrapper<Quorl::Compound> compound = outerNode ? outerNode->getAsCompound() : nullptr;
    if (!compound || inside.getParentNode()->getParentCompound() != compound)
        return {};
    return compound->getReversePort(outer);
}

// The two ends of a connection between the ports at `firstPath` and
// `secondPath`, as the library pairs them: the delivering end first. A compound
// node's port stands for its inner side when the other port lies inside it.
// Each path is resolved once; from then on the shell works with the ports.
Quorl::StatusStr findConnectionEnds(Session& session, const std::string& firstPath, const std::string& secondPath,
                                    Quorl::AddRefWrapper<Quorl::Port>& source, Quorl::AddRefWrapper<Quorl::Port>& sink)
{
    Quorl::AddRefWrapper<Quorl::Port> first;
    Quorl::AddRefWrapper<Quorl::Port> second;
    Quorl::StatusStr status = findPort(session.document, firstPath, first);
    if (!status)
        return status;
    status = findPort(session.document, secondPath, second);
    if (!status)
        return status;
    if (first->getPortIOType() == second->getPortIOType()) {
        if (Quorl::AddRefWrapper<Quorl::Port> inner = innerCounterpart(*second, first))
            first = inner;
        else if (Quorl::AddRefWrapper<Quorl::Port> inner = innerCounterpart(*first, second))
            second = inner;
        else
            return error(firstPath + " and " + secondPath +
                         (first->getPortIOType() == Quorl::kPortInput ? " both receive data" : " both send data"));
    }
    // Outputs and inner inputs deliver (kPortOutput); inputs and inner outputs receive.
    const bool firstDelivers = first->getPortIOType() == Quorl::kPortOutput;
    source = firstDelivers ? first : second;
    sink = firstDelivers ? second : first;
    return {};
}

bool areConnected(const Quorl::AddRefWrapper<Quorl::Port>& source, const Quorl::AddRefWrapper<Quorl::Port>& sink)
{
    return sink->connectedTo().findPort(source) >= 0;
}

std::string describeConnection(const Quorl::Port& source, const Quorl::Port& sink)
{
    return pathOf(source) + " -> " + pathOf(sink);
}

std::string sourcesOf(Quorl::Port& sink)
{
    std::string sources;
    Quorl::PortList& connected = sink.connectedTo();
    for (int i = 0; i < connected.size(); ++i)
        sources += (i == 0 ? "" : ", ") + pathOf(*connected[i]);
    return sources;
}

// Why the library refused to connect the two ports, as far as the host's rules tell.
std::string refusalReason(const Quorl::Port& source, const Quorl::Port& sink)
{
    std::string reason = connectionRefusal(source, sink);
    return reason.empty() ? "the library refused it" : reason;
}

// Refuses a connection that would let data flow in a loop, naming the ports
// the loop runs through, from the input back to it.
Quorl::StatusStr checkNoLoop(const Quorl::AddRefWrapper<Quorl::Port>& source,
                             const Quorl::AddRefWrapper<Quorl::Port>& sink)
{
    if (!Quorl::wouldCreateCycle(source, sink))
        return {};
    return error("cannot connect " + describeConnection(*source, *sink) + ": data would flow in a loop: " +
                 describeLoop(findDataFlowLoop(source, sink)) + " (--allow-cycles permits loops)");
}

// Runs `edit`, a connect command's edit that changes the connection lists of
// `touched` and no others, tells the editors what it changed and puts it on
// the history. False when the command refused.
template <typename Edit>
bool runConnectionEdit(Session& session, const std::vector<Quorl::AddRefWrapper<Quorl::Port>>& touched,
                       const std::string& description, Edit edit)
{
    LocalState before;
    for (const Quorl::AddRefWrapper<Quorl::Port>& port : touched)
        before.recordConnections(port, false);
    {
        Quorl::EditJournal& journal = session.history.journal();
        const Quorl::EditJournal::Step step(journal, description.c_str());
        // A refused command may have changed something on its way: it all goes back.
        if (!edit()) {
            journal.cancelStep();
            return false;
        }
    }
    LocalState after;
    for (const Quorl::AddRefWrapper<Quorl::Port>& port : touched)
        after.recordConnections(port, false);
    announceConnectionChanges(before.connections(), after.connections());
    return true;
}

// A port and every port it is connected to.
std::vector<Quorl::AddRefWrapper<Quorl::Port>> portAndPeers(const Quorl::AddRefWrapper<Quorl::Port>& port)
{
    std::vector<Quorl::AddRefWrapper<Quorl::Port>> ports{port};
    Quorl::PortList& peers = port->connectedTo();
    for (int i = 0; i < peers.size(); ++i)
        ports.push_back(peers[i]);
    return ports;
}

} // namespace

Quorl::StatusStr connectPorts(Session& session, const Arguments& arguments)
{
    Quorl::AddRefWrapper<Quorl::Port> source;
    Quorl::AddRefWrapper<Quorl::Port> sink;
    Quorl::StatusStr status = findConnectionEnds(session, arguments[0], arguments[1], source, sink);
    if (!status)
        return status;
    std::string description = describeConnection(*source, *sink);
    if (areConnected(source, sink))
        return error(description + " exists already");
    if (!session.allowCycles) {
        status = checkNoLoop(source, sink);
        if (!status)
            return status;
    }
    // Connecting replaces the input's earlier sources; the command restores them on undo.
    // The new source's list only grows at its end, which undo takes back in order.
    std::string replaced = sourcesOf(*sink);
    Quorl::ConnectCommand command;
    if (!runConnectionEdit(session, portAndPeers(sink), "connect " + description,
                           [&] { return command.connect(&session.document, source, sink); }))
        return error("cannot connect " + description + ": " + refusalReason(*source, *sink));
    std::cout << "connected " << description << (replaced.empty() ? "" : " (replacing " + replaced + ")") << '\n';
    return {};
}

Quorl::StatusStr disconnectPorts(Session& session, const Arguments& arguments)
{
    Quorl::AddRefWrapper<Quorl::Port> source;
    Quorl::AddRefWrapper<Quorl::Port> sink;
    Quorl::StatusStr status = findConnectionEnds(session, arguments[0], arguments[1], source, sink);
    if (!status)
        return status;
    std::string description = describeConnection(*source, *sink);
    if (!areConnected(source, sink))
        return error("there is no connection " + description);
    Quorl::ConnectCommand command;
    if (!runConnectionEdit(session, {source, sink}, "disconnect " + description,
                           [&] { return command.disconnect(&session.document, source, sink); }))
        return error("the library refused to remove " + description);
    std::cout << "disconnected " << description << '\n';
    return {};
}

Quorl::StatusStr disconnectAll(Session& session, const Arguments& arguments)
{
    Quorl::AddRefWrapper<Quorl::Port> port;
    Quorl::StatusStr status = findPort(session.document, arguments[0], port);
    if (!status)
        return status;
    int count = port->connectedTo().size();
    if (count == 0)
        return error(arguments[0] + " has no connections");
    Quorl::ConnectCommand command;
    if (!runConnectionEdit(session, portAndPeers(port), "disconnect-all " + pathOf(*port),
                           [&] { return command.disconnectAll(&session.document, port) && !port->isConnected(); }))
        return error("the library refused to remove every connection of " + arguments[0]);
    std::cout << "disconnected " << pathOf(*port) << " from " << count << (count == 1 ? " port" : " ports") << '\n';
    return {};
}

} // namespace QuorlShell
