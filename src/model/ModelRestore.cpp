// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

// The replay of connection lists, owning port lists and parent pointers; the
// values kept in the private records of ports, nodes and node lists are put
// back in their classes' own files.

#include "model/ModelRestore.h"

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>
#include <quorl/Port.h>
#include <quorl/PortList.h>

#include "model/CrossingMarks.h"
#include "model/LooseChildren.h"
#include "model/NameLookup.h"
#include "model/PortAccess.h"

namespace Quorl {

namespace {

// Writes entries and parent pointers straight into the lists' storage, then brings the bookkeeping
// around them up to date: the reference an owning list holds, the name index and the record of
// loose pieces. Connections are replayed one side at a time, so the peer's list needs a call of
// its own. listsPort() looks through both lists of a node or compound, and its answer decides
// whether a port that names this owner counts as loose.
bool listsPort(PortNotification* owner, const AddRefWrapper<Port>& port)
{
    if (Node* node = dynamic_cast<Node*>(owner))
        return node->inputs().findPort(port) >= 0 || node->outputs().findPort(port) >= 0;
    if (Compound* compound = dynamic_cast<Compound*>(owner))
        return compound->innerInputs().findPort(port) >= 0 || compound->innerOutputs().findPort(port) >= 0;
    // An owner of any other type, or a null one, counts as listing nothing.
    return false;
}

} // namespace

Port* ModelRestore::connectionAt(Port& holder, std::size_t position)
{
    // A port may have no connection record at all, which reads as an empty list.
    const PortListAccess::Record* connections = PortAccess::connections(holder);
    return connections && position < connections->entries.size() ? connections->entries[position] : nullptr;
}

std::size_t ModelRestore::connectionCount(Port& holder)
{
    const PortListAccess::Record* connections = PortAccess::connections(holder);
    return connections ? connections->entries.size() : 0;
}

void ModelRestore::insertConnection(Port& holder, Port& peer, std::size_t position)
{
    PortListAccess::Record& connections = PortAccess::connectionsMade(holder);
    PortEntries& entries = connections.entries;
    // A position equal to the size appends; anything beyond it is out of range.
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(position), &peer);
    PortListAccess::changed(connections);
    CrossingMarks::mark(holder, peer);
}

void ModelRestore::eraseConnection(Port& holder, std::size_t position)
{
    PortListAccess::eraseConnectionEntry(PortAccess::connectionsMade(holder), position);
}

Port* ModelRestore::portAt(const PortList& list, std::size_t position)
{
    const PortEntries& entries = list.m_impl->entries;
    return position < entries.size() ? entries[position] : nullptr;
}

std::size_t ModelRestore::portCount(const PortList& list)
{
    return list.m_impl->entries.size();
}

void ModelRestore::insertPort(PortList& list, Port& port, std::size_t position)
{
    PortList::Impl& impl = *list.m_impl;
    // Only a list with a parent owns its ports and holds a reference to each; erasePort() gives it
    // back under the same condition.
    if (impl.parent)
        port.addRef();
    impl.entries.insert(impl.entries.begin() + static_cast<std::ptrdiff_t>(position), &port);
    impl.noteAdded(port);
    // The index took it for the last entry; a namesake before it may now come second.
    if (NameIndex* names = impl.names())
        names->moved(port);
    // The port may have been recorded as loose while it named this owner, and now the owner lists
    // it again.
    if (impl.parent && port.getParent() == impl.parent)
        noteSettledPort(port);
}

void ModelRestore::erasePort(PortList& list, std::size_t position)
{
    PortList::Impl& impl = *list.m_impl;
    // Keeps the port alive to the end of the call, since the list's reference released below may
    // be the last one.
    const AddRefWrapper<Port> port(impl.entries[position]);
    impl.entries.erase(impl.entries.begin() + static_cast<std::ptrdiff_t>(position));
    impl.noteRemoved(*port, position);
    if (!impl.parent)
        return;
    port->release();
    // The owner's other list may still hold the port, so it is loose only when neither does.
    if (port->getParent() == impl.parent && !listsPort(impl.parent, port))
        noteLoosePort(*port);
}

// `to` counts in the list as it stands after the removal: moving 0 to 2 in A, B, C leaves B, C and
// puts A last. The list's reference travels with the entry, so no count changes.
void ModelRestore::movePort(PortList& list, std::size_t from, std::size_t to)
{
    PortList::Impl& impl = *list.m_impl;
    Port* moved = impl.entries[from];
    impl.entries.erase(impl.entries.begin() + static_cast<std::ptrdiff_t>(from));
    impl.entries.insert(impl.entries.begin() + static_cast<std::ptrdiff_t>(to), moved);
    impl.touch();
    if (NameIndex* names = impl.names())
        names->moved(*moved);
}

void ModelRestore::setPortParent(Port& port, PortNotification* parent)
{
    // Set first, because noteLoosePort() records the port under the parent it names at that
    // moment.
    port.setParent(parent);
    if (parent && !listsPort(parent, AddRefWrapper<Port>(&port)))
        noteLoosePort(port);
}

void ModelRestore::setNodeParent(Node& node, Compound* compound)
{
    node.setParentCompound(compound);
    // A negative position means that the compound does not list the node.
    if (compound && NameLookup::positionOf(compound->nodes(), node) < 0)
        noteLooseNode(node);
}

} // namespace Quorl
