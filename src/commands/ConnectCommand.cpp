// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/ConnectCommand.h>

#include <quorl/Container.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include "commands/ConnectionEntries.h"
#include "commands/PortPlace.h"
#include "foundation/PointerCounts.h"
#include "model/EditRecorder.h"
#include "model/PathWalker.h"
#include "model/StructureEdits.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace Quorl {

namespace {

constexpr int kModeConnect = 1;
constexpr int kModeDisconnect = 2;
constexpr int kModeDisconnectAll = 3;

// What a journal calls the step of an edit of each mode.
const char* labelOf(int mode)
{
    return mode == kModeConnect ? "Connect" : mode == kModeDisconnect ? "Disconnect" : "Disconnect all";
}

constexpr const char* kOutputKey = "Output";
constexpr const char* kInputKey = "Input";
constexpr const char* kConnectionsList = "Connections";
// Beyond the paths, the record keeps what undo needs to act exactly. A port
// whose path would lead to another port (a namesake, or a compound's inner
// port, whose path is its owner node's port's) is also kept by its place.
constexpr const char* kOutputPlaceKey = "OutputPlace";
constexpr const char* kInputPlaceKey = "InputPlace";
// One "Entry" per connection the edit took out: its position in the
// input-side port's list, the position of that port in the peer's list, and
// the peer's place if its path is not enough ("-" if it has none).
constexpr const char* kEntriesList = "Entries";
constexpr const char* kEntryKey = "Entry";
// "0" when the edit was refused and changed nothing, which undo then keeps so.
constexpr const char* kPerformedKey = "Performed";
constexpr const char* kNoPlace = "-";

// The port at `place` if it still has the recorded path; null otherwise (also
// for a port that had no place, "-").
AddRefWrapper<Port> portAt(Container& container, const char* place, const char* path)
{
    AddRefWrapper<Port> port = portAtPlace(container, place);
    if (!port || std::strcmp(port->getFullPathName().getName(), path) != 0)
        return AddRefWrapper<Port>();
    return port;
}

// The one port of a disconnect all, found again by its path: an output of that
// path first, else an input. Node ports only.
AddRefWrapper<Port> findSinglePort(PathWalker& walker, const char* path)
{
    AddRefWrapper<Port> port = walker.findPort(path, kPortOutput, Container::eNodePortsOnly);
    return port ? port : walker.findPort(path, kPortInput, Container::eNodePortsOnly);
}

// The side a recorded peer of `port` is looked up on: it faces the other way,
// and may be a compound's inner port when no node port has its path.
PortIOType peerSide(const Port& port)
{
    return port.getPortIOType() == kPortInput ? kPortOutput : kPortInput;
}

// Writes the connections of `port`, in list order, as the paths of the peers
// ("Connections") and as the entries undo puts back ("Entries").
void saveConnections(Container& container, PathWalker& walker, PropertyList& record, const AddRefWrapper<Port>& port,
                     const std::vector<ConnectionEntry>& connections)
{
    PropertyList* paths = record.addChildList(kConnectionsList);
    PortList& list = port->connectedTo();
    for (int i = 0; i < list.size(); ++i)
        paths->addStringPair(kOutputKey, list[i]->getFullPathName().getName());
    PropertyList* entries = record.addChildList(kEntriesList);
    for (const ConnectionEntry& connection : connections) {
        std::string entry = std::to_string(connection.portPosition) + " " + std::to_string(connection.peerPosition);
        const Namable path = connection.peer->getFullPathName();
        if (walker.findPort(path.getName(), peerSide(*port), Container::eIncludeInnerPorts) != connection.peer) {
            const std::string place = placeOf(container, *connection.peer);
            entry += " " + (place.empty() ? std::string(kNoPlace) : place);
        }
        entries->addStringPair(kEntryKey, entry.c_str());
    }
}

// Writes the positions of the entries between the two ports of a disconnect.
void saveEntriesBetween(PropertyList& record, const AddRefWrapper<Port>& input, const AddRefWrapper<Port>& output)
{
    PropertyList* entries = record.addChildList(kEntriesList);
    for (const ConnectionEntry& connection : connectionsOf(input)) {
        if (connection.peer == output) {
            const std::string entry =
                std::to_string(connection.portPosition) + " " + std::to_string(connection.peerPosition);
            entries->addStringPair(kEntryKey, entry.c_str());
        }
    }
}

// Writes the places of the two ports when their paths would not lead back to
// them. Undo and redo then find them there only.
void savePlaces(Container& container, PathWalker& walker, PropertyList& record, int mode,
                const AddRefWrapper<Port>& output, const AddRefWrapper<Port>& input)
{
    bool pathsSuffice = false;
    if (mode == kModeDisconnectAll) {
        pathsSuffice = findSinglePort(walker, input->getFullPathName().getName()) == input;
    } else if (output->getPortIOType() == kPortOutput && input->getPortIOType() == kPortInput) {
        // The rule of Container::findPortsForConnection for two node ports of different directions.
        pathsSuffice = !output->isCompoundInternalPort() && !input->isCompoundInternalPort() &&
                       findSinglePort(walker, output->getFullPathName().getName()) == output &&
                       findSinglePort(walker, input->getFullPathName().getName()) == input;
    }
    if (pathsSuffice)
        return;
    const std::string outputPlace = placeOf(container, *output);
    const std::string inputPlace = placeOf(container, *input);
    record.addStringPair(kOutputPlaceKey, outputPlace.empty() ? kNoPlace : outputPlace.c_str());
    record.addStringPair(kInputPlaceKey, inputPlace.empty() ? kNoPlace : inputPlace.c_str());
}

// One recorded entry, read back: positions and, if recorded, the peer's place.
struct SavedEntry {
    int portPosition = -1;
    int peerPosition = -1;
    std::string place;
};

SavedEntry readEntry(const char* text)
{
    SavedEntry entry;
    char* end = nullptr;
    entry.portPosition = static_cast<int>(std::strtol(text, &end, 10));
    entry.peerPosition = static_cast<int>(std::strtol(end, &end, 10));
    if (*end == ' ')
        entry.place = end + 1;
    return entry;
}

// Puts back the connections the edit took out of `port`, each where it stood
// at both ends, asking the owners. A peer whose path or place no longer leads
// to a port is skipped, and a connection `port` still has (an undo repeated,
// or a removal that was refused) is not doubled.
void restoreConnections(const OwnerEdits& since, Container& container, PropertyList& record,
                        const AddRefWrapper<Port>& port, const AddRefWrapper<Port>& onlyPeer)
{
    PropertyList* entries = record.getChildList(kEntriesList);
    PropertyList* paths = record.getChildList(kConnectionsList);
    if (!entries)
        return;
    // All peers are found before anything is reconnected.
    PathWalker walker(container);
    std::vector<ConnectionEntry> connections;
    for (int i = 0; i < entries->getNumberOfPairs(); ++i) {
        const char* key = nullptr;
        const char* text = nullptr;
        entries->getStringPairAt(i, &key, &text);
        const SavedEntry entry = readEntry(text);
        AddRefWrapper<Port> peer = onlyPeer;
        const char* path = nullptr;
        if (!peer && paths && paths->getStringPairAt(entry.portPosition, &key, &path)) {
            if (entry.place.empty())
                peer = walker.findPort(path, peerSide(*port), Container::eIncludeInnerPorts);
            else
                peer = portAt(container, entry.place.c_str(), path);
        }
        if (peer)
            connections.push_back({port, peer, entry.portPosition, entry.peerPosition});
    }
    // Each peer comes back as often as it was taken, less what is still there.
    PointerCounts stillThere;
    PortList& list = port->connectedTo();
    stillThere.reserve(static_cast<std::size_t>(list.size()));
    for (int i = 0; i < list.size(); ++i)
        stillThere.add(list[i].get());
    std::vector<ConnectionEntry> missing;
    for (const ConnectionEntry& connection : connections) {
        if (stillThere.count(connection.peer.get()) > 0)
            stillThere.subtract(connection.peer.get());
        else
            missing.push_back(connection);
    }
    rejoinConnections(missing, true, since);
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
    if (m_mode != kModeDisconnectAll && first->getPortIOType() == kPortInput)
        std::swap(first, second);
    m_container = container;
    // All the command changes is one change for a journal.
    const ChangeScope change(recorderOf(*container), labelOf(m_mode));

    // The record is written before the edit, so it stands even when the edit is refused.
    m_record.removeAll();
    m_record.addStringPair(kOutputKey, first->getFullPathName().getName());
    m_record.addStringPair(kInputKey, second->getFullPathName().getName());
    PathWalker walker(*container);
    savePlaces(*container, walker, m_record, m_mode, first, second);

    const OwnerEdits ownerEdits;
    bool performed = false;
    if (m_mode == kModeDisconnect) {
        saveEntriesBetween(m_record, second, first);
        performed = second->removeConnection(first);
    } else {
        const std::vector<ConnectionEntry> earlier = connectionsOf(second);
        saveConnections(*container, walker, m_record, second, earlier);
        second->removeAllConnections();
        // The edit replaces (or clears) all of the port's connections or none: if
        // an owner keeps one, or refuses the new connection, what went out comes
        // back where it stood.
        const std::vector<ConnectionEntry> removed = takenOut(earlier);
        // An owner asked about a removal may have taken an end out of the network.
        const bool apart = ownerEdits.changed() && pieceOf(*first) != pieceOf(*second);
        performed = removed.size() == earlier.size() &&
                    (m_mode == kModeDisconnectAll || (!apart && second->addConnection(first)));
        if (!performed)
            rejoinConnections(removed, false, ownerEdits);
    }
    m_record.addStringPair(kPerformedKey, performed ? "1" : "0");
    return performed;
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

bool ConnectCommand::disconnect(Container* container, const AddRefWrapper<Port>& first,
                                const AddRefWrapper<Port>& second)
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
    const ChangeScope change(recorderOf(*container), "Undo connect command");
    AddRefWrapper<Port> out;
    AddRefWrapper<Port> in;
    if (!resolvePorts(out, in))
        return false;
    const char* performed = m_record.getStringPairValue(kPerformedKey);
    if (performed && std::strcmp(performed, "0") == 0)
        return true; // the edit changed nothing, and neither does its undo

    const OwnerEdits ownerEdits;
    if (m_mode == kModeDisconnect) {
        restoreConnections(ownerEdits, *container, m_record, in, out);
        return true;
    }
    // The connection the edit made is the only entry for `out` that `in` has.
    if (m_mode == kModeConnect && in->connectedTo().findPort(out) >= 0)
        in->removeConnection(out);
    restoreConnections(ownerEdits, *container, m_record, in, AddRefWrapper<Port>());
    return true;
}

bool ConnectCommand::redo(Container* container)
{
    if (!container)
        return false;
    m_container = container;
    const ChangeScope change(recorderOf(*container), "Redo connect command");
    AddRefWrapper<Port> out;
    AddRefWrapper<Port> in;
    if (!resolvePorts(out, in))
        return false;
    // connect exchanges the two when the first is an input; an input-side port
    // that is an input too (an inner output is one) must then be handed over
    // first, so that the edit ends with the recorded roles.
    if (m_mode != kModeDisconnectAll && out->getPortIOType() == kPortInput)
        return connect(container, in, out);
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

    const char* outputPlace = m_record.getStringPairValue(kOutputPlaceKey);
    const char* inputPlace = m_record.getStringPairValue(kInputPlaceKey);
    if (outputPlace && inputPlace) {
        AddRefWrapper<Port> output = portAt(*m_container, outputPlace, outputPath);
        AddRefWrapper<Port> input = portAt(*m_container, inputPlace, inputPath);
        if (!output || !input)
            return false;
        outputPort = output;
        inputPort = input;
        return true;
    }

    if (m_mode != kModeDisconnectAll)
        return m_container->findPortsForConnection(outputPath, inputPath, &outputPort, &inputPort);

    // The edit acted on the input-side port; through disconnectAll both keys
    // name it. It may be an output or an input.
    PathWalker walker(*m_container);
    AddRefWrapper<Port> port = findSinglePort(walker, inputPath);
    if (!port)
        return false;
    outputPort = port;
    inputPort = port;
    return true;
}

} // namespace Quorl
