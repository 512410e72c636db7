// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/ConnectCommand.h>

#include <quorl/Container.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include "commands/PeerSnapshot.h"
#include "model/PathWalker.h"

#include <utility>
#include <vector>

namespace Quorl {

namespace {

constexpr int kModeConnect = 1;
constexpr int kModeDisconnect = 2;
constexpr int kModeDisconnectAll = 3;

constexpr const char* kOutputKey = "Output";
constexpr const char* kInputKey = "Input";
constexpr const char* kConnectionsList = "Connections";

// Writes the paths of the ports `port` is connected to, in list order.
void saveConnections(PropertyList& record, Port& port)
{
    PropertyList* saved = record.addChildList(kConnectionsList);
    PortList& connections = port.connectedTo();
    for (int i = 0; i < connections.size(); ++i)
        saved->addStringPair(kOutputKey, connections[i]->getFullPathName().getName());
}

// Connects `port` again to the recorded ports it no longer has, so that undoing
// a connect that was refused (and so kept its sources) doubles nothing. A
// recorded port faces the other way, and may be a compound's inner port when
// no node port has its path; one that no longer resolves is skipped.
void restoreConnections(Container& container, PropertyList& record, const AddRefWrapper<Port>& port)
{
    PropertyList* saved = record.getChildList(kConnectionsList);
    if (!saved)
        return;
    const PortIOType peerType = port->getPortIOType() == kPortInput ? kPortOutput : kPortInput;
    // All paths are resolved before anything is reconnected, so one walker may
    // index the compounds it passes: a wide compound is not scanned per path.
    PathWalker walker(container, true);
    std::vector<AddRefWrapper<Port>> peers;
    for (int i = 0; i < saved->getNumberOfPairs(); ++i) {
        const char* key = nullptr;
        const char* path = nullptr;
        saved->getStringPairAt(i, &key, &path);
        AddRefWrapper<Port> peer = walker.findPort(path, peerType, Container::eIncludeInnerPorts);
        if (peer)
            peers.push_back(peer);
    }
    reconnectMissing(port, peers);
}

// The one port of a disconnect all, found again by its path: an output of that
// path first, else an input. Node ports only.
AddRefWrapper<Port> findSinglePort(Container& container, const char* path)
{
    AddRefWrapper<Port> port = container.findPortFromPath(path, kPortOutput, Container::eNodePortsOnly);
    return port ? port : container.findPortFromPath(path, kPortInput, Container::eNodePortsOnly);
}

} // namespace

ConnectCommand::ConnectCommand() : m_container(nullptr), m_mode(kModeConnect) {}

ConnectCommand::ConnectCommand(const ConnectCommand& other) = default;

ConnectCommand& ConnectCommand::operator=(const ConnectCommand& other) = default;

ConnectCommand::~ConnectCommand() = default;

bool ConnectCommand::connect(Container* container, AddRefWrapper<Port>& first, AddRefWrapper<Port>& second)
{
    if (!container || !first || !second)
        return false;
    // Undo and redo find the one port of a disconnect all by its path alone, so a
    // port that the path does not lead back to (a compound's inner port, whose
    // path names its owner node's port, or an input that shares its name with an
    // output of its node) would have them act on another port.
    if (m_mode == kModeDisconnectAll && findSinglePort(*container, second->getFullPathName().getName()) != second)
        return false;
    if (m_mode != kModeDisconnectAll && first->getPortIOType() == kPortInput)
        std::swap(first, second);
    m_container = container;

    // The record is written before the edit, so it stands even when the edit is refused.
    m_record.removeAll();
    m_record.addStringPair(kOutputKey, first->getFullPathName().getName());
    m_record.addStringPair(kInputKey, second->getFullPathName().getName());

    if (m_mode == kModeDisconnect)
        return second->removeConnection(first);

    saveConnections(m_record, *second);
    const std::vector<AddRefWrapper<Port>> earlier = connectedPeers(*second);
    second->removeAllConnections();
    if (m_mode == kModeDisconnectAll)
        return true;
    if (second->addConnection(first))
        return true;
    // A refused connection must not cost the input the sources it replaced.
    reconnectMissing(second, earlier);
    return false;
}

bool ConnectCommand::disconnect(Container* container, AddRefWrapper<Port>& first, AddRefWrapper<Port>& second)
{
    m_mode = kModeDisconnect;
    return connect(container, first, second);
}

bool ConnectCommand::disconnectAll(Container* container, AddRefWrapper<Port>& port)
{
    m_mode = kModeDisconnectAll;
    return connect(container, port, port);
}

bool ConnectCommand::connect(Container* container, const AddRefWrapper<Port>& first, const AddRefWrapper<Port>& second)
{
    AddRefWrapper<Port> output = first;
    AddRefWrapper<Port> input = second;
    return connect(container, output, input);
}

bool ConnectCommand::disconnect(Container* container, const AddRefWrapper<Port>& first, const AddRefWrapper<Port>& second)
{
    AddRefWrapper<Port> output = first;
    AddRefWrapper<Port> input = second;
    return disconnect(container, output, input);
}

bool ConnectCommand::disconnectAll(Container* container, const AddRefWrapper<Port>& port)
{
    AddRefWrapper<Port> copy = port;
    return disconnectAll(container, copy);
}

bool ConnectCommand::undo(Container* container)
{
    if (!container)
        return false;
    m_container = container;
    AddRefWrapper<Port> out;
    AddRefWrapper<Port> in;
    if (!resolvePorts(out, in))
        return false;

    if (m_mode == kModeDisconnect) {
        in->addConnection(out);
    } else {
        if (m_mode == kModeConnect)
            in->removeConnection(out);
        restoreConnections(*container, m_record, in);
    }
    return true;
}

bool ConnectCommand::redo(Container* container)
{
    if (!container)
        return false;
    m_container = container;
    AddRefWrapper<Port> out;
    AddRefWrapper<Port> in;
    if (!resolvePorts(out, in))
        return false;
    return connect(container, out, in);
}

bool ConnectCommand::resolvePorts(AddRefWrapper<Port>& outputPort, AddRefWrapper<Port>& inputPort)
{
    if (!m_container)
        return false;
    const char* inputPath = m_record.getStringPairValue(kInputKey);
    const char* outputPath = m_record.getStringPairValue(kOutputKey);
    if (!inputPath || !outputPath)
        return false;

    if (m_mode != kModeDisconnectAll)
        return m_container->findPortsForConnection(outputPath, inputPath, &outputPort, &inputPort);

    // The edit acted on the input-side port; through disconnectAll both keys
    // name it. It may be an output or an input.
    AddRefWrapper<Port> port = findSinglePort(*m_container, inputPath);
    if (!port)
        return false;
    outputPort = port;
    inputPort = port;
    return true;
}

} // namespace Quorl
