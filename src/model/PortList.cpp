// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>
#include <quorl/PortNotification.h>

#include "foundation/DiagnosticOutput.h"
#include "model/CrossingMarks.h"
#include "model/EditRecorder.h"
#include "model/LooseChildren.h"
#include "model/NameLookup.h"
#include "model/Pooled.h"
#include "model/PortAccess.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quorl {

namespace {

// An owning list (one with a parent) holds one reference per entry.
void addReferences(const PortEntries& entries)
{
    // A port listed twice gets two references, so that taking out one entry later releases just
    // that entry's share.
    for (Port* port : entries)
        port->addRef();
}

void releaseReferences(const PortEntries& entries)
{
    // A release may be a port's last, so the callers drop the index first: that step still reads
    // the ports.
    for (Port* port : entries)
        port->release();
}

// The port whose connection list `list` is, found through a peer, which lists
// that port in turn; null for a list of no port or without entries.
Port* holderOf(PortList& list)
{
    const PortEntries& entries = PortListAccess::entries(list);
    const PortListAccess::Record* peers = entries.empty() ? nullptr : PortAccess::connections(*entries[0]);
    if (!peers)
        return nullptr;
    for (Port* candidate : peers->entries) {
        if (PortAccess::connections(*candidate) == &PortListAccess::recordOf(list))
            return candidate;
    }
    return nullptr;
}

// A move in a connection list, which asks nobody: an entry out and in again.
void recordConnectionMove(PortList& list, int from, int to)
{
    Port* holder = holderOf(list);
    if (!holder)
        return;
    Port& moved = *PortListAccess::entries(list)[static_cast<std::size_t>(to)];
    if (EditRecorder* recorder = recorderOf(*holder, moved)) {
        recorder->connectionChanged(false, *holder, moved, from, -1);
        recorder->connectionChanged(true, *holder, moved, to, -1);
    }
}

} // namespace

void settleRemoved(const PortList& list, const AddRefWrapper<Port>& port)
{
    // A list without parent, such as a connection list, owns nothing, so losing an entry there
    // settles nothing. With an owner, one remaining entry is enough to keep the port in the
    // network.
    PortNotification* parent = list.getParent();
    if (!parent || list.findPort(port) >= 0)
        return;
    port->onParentNodeDeleted();
    // The parent is read again because the disconnecting step may have changed it; a port that has
    // moved to another owner by then is not noted as loose.
    if (port->getParent() == parent)
        noteLoosePort(*port);
}

Namable& PortListIndex::entryAt(std::size_t position) const
{
    return *entries[position];
}

bool PortListIndex::precedes(const Namable& entry, std::uint32_t, const Namable& other, std::uint32_t) const
{
    for (const Port* port : entries) {
        if (port == &entry || port == &other)
            return port == &entry;
    }
    return false;
}

namespace {

using Record = PortListAccess::Record;
using IndexTable = std::unordered_map<const Record*, std::unique_ptr<PortListIndex>, std::hash<const Record*>,
                                      std::equal_to<const Record*>,
                                      PoolAllocator<std::pair<const Record* const, std::unique_ptr<PortListIndex>>>>;

// Lives as long as the process, like the pools its entries come from.
IndexTable& indexes()
{
    static IndexTable* const table = new IndexTable;
    return *table;
}

} // namespace

PortListIndex* PortList::Impl::indexOf(const Impl& record)
{
    return indexes().find(&record)->second.get();
}

PortListIndex& PortList::Impl::madeIndex()
{
    if (!indexed) {
        indexes().emplace(this, std::make_unique<PortListIndex>(entries));
        indexed = 1;
    }
    return *index();
}

void PortList::Impl::ensureIndex()
{
    if (entries.size() < kNameIndexedSize)
        return;
    if (!parent) {
        if (counts())
            return;
        // Counted afresh after an edit that did not keep the counts.
        EntryCounts& counted = madeIndex().counted;
        counted.counts.clear();
        counted.counts.reserve(entries.size());
        for (const Port* port : entries)
            counted.counts.add(port);
        counted.current = true;
        return;
    }
    PortListIndex& made = madeIndex();
    if (made.names || made.triedAt == StructureEdits::now())
        return;
    // Only one of the owner's own lists hears of its ports' renames.
    const bool own = [this] {
        if (Node* node = dynamic_cast<Node*>(parent))
            return node->inputs().m_impl == this || node->outputs().m_impl == this;
        if (Compound* compound = dynamic_cast<Compound*>(parent))
            return compound->innerInputs().m_impl == this || compound->innerOutputs().m_impl == this;
        return false;
    }();
    if (!own || !std::all_of(entries.begin(), entries.end(), [this](const Port* port) { return indexable(*port); })) {
        made.triedAt = StructureEdits::now();
        return;
    }
    made.names.emplace(made, entries.size());
}

bool PortList::Impl::indexable(const Port& port) const
{
    return port.getParent() == parent && port.getName() == NameObservation::storedName(port).data();
}

void PortList::Impl::indexIfLong()
{
    if (parent && !indexed && entries.size() >= kNameIndexKeptSize)
        ensureIndex();
}

bool PortList::Impl::holdsNone(const Port& port) const
{
    if (const EntryCounts* counted = counts())
        return counted->counts.count(&port) == 0;
    std::uint32_t key = 0;
    NameIndex* indexed = names();
    return indexed && indexed->placeOf(port, key) == NameIndex::Place::kNotListed;
}

std::size_t PortList::Impl::find(const Port& port) const
{
    if (holdsNone(port))
        return entries.size();
    return static_cast<std::size_t>(std::find(entries.begin(), entries.end(), &port) - entries.begin());
}

void PortList::Impl::noteAdded(Port& port)
{
    touch();
    if (NameIndex* indexed = names()) {
        if (indexable(port))
            indexed->added(port, 0);
        else
            dropIndex(true);
    } else {
        indexIfLong();
    }
    if (EntryCounts* counted = counts())
        counted->counts.add(&port);
}

void PortList::Impl::noteRemoved(Port& port, std::size_t position)
{
    touch();
    if (NameIndex* indexed = names())
        indexed->removed(port, position);
    if (EntryCounts* counted = counts())
        counted->counts.subtract(&port);
}

void PortList::Impl::dropIndex(bool suspend)
{
    if (!indexed)
        return;
    // Every entry names the owner, whose ports in this list only this index marks.
    if (names()) {
        for (Port* port : entries)
            NameObservation::mark(*port, false);
    }
    if (suspend && parent) {
        PortListIndex& found = *index();
        found.names.reset();
        found.triedAt = StructureEdits::now();
        return;
    }
    indexes().erase(this);
    indexed = 0;
}

PortList::PortList() : m_impl(newRecord<Impl>()) {}

PortList::PortList(const PortList& other) : ReferenceCounted(other), m_impl(newRecord<Impl>())
{
    m_impl->entries = other.m_impl->entries;
    m_impl->setParent(other.m_impl->parent, other.m_impl->kindOfParent());
    m_impl->ioType = other.m_impl->ioType;
    m_impl->revision = other.m_impl->revision;
    if (m_impl->parent)
        addReferences(m_impl->entries);
}

const PortList& PortList::operator=(const PortList& other)
{
    // The new references are taken before the old ones go, so assigning a list
    // to itself, or to a list that only its own ports keep alive, is safe.
    PortEntries entries = other.m_impl->entries;
    PortNotification* const parent = other.m_impl->parent;
    if (parent)
        addReferences(entries);
    else
        CrossingMarks::listEditedByHand();
    m_impl->dropIndex();
    std::swap(entries, m_impl->entries);
    const bool heldReferences = m_impl->parent != nullptr;
    m_impl->setParent(parent, other.m_impl->kindOfParent());
    m_impl->ioType = other.m_impl->ioType;
    m_impl->touch();
    m_impl->indexIfLong();
    if (heldReferences)
        releaseReferences(entries);
    return *this;
}

PortList::~PortList()
{
    // The index still reads the ports, so it goes before the references that may be all that keeps
    // them alive.
    m_impl->dropIndex();
    if (m_impl->parent)
        releaseReferences(m_impl->entries);
    deleteRecord(m_impl);
}

const AddRefWrapper<PortList> PortList::createNew()
{
    return Pooled<PortList>::createNew();
}

AddRefWrapper<PortList> PortListAccess::wrap(Record& record)
{
    const AddRefWrapper<PortList> list = PortList::createNew();
    deleteRecord(list->m_impl);
    list->m_impl = &record;
    return list;
}

bool PortList::add(const AddRefWrapper<Port>& port)
{
    if (!port)
        return false;
    PortNotification* parent = m_impl->parent;
    EditRecorder* recorder = recorderOfOwner(parent);
    const ChangeScope change(recorder, "Add port");
    if (parent) {
        // The owner already sees the port as its own when it is asked.
        PortAccess::setParent(*port, parent, m_impl->kindOfParent());
        AskedEdits asked;
        if (!asked.answered(parent->onPortListPortAdded(*this, port))) {
            noteLoosePort(*port);
            return false;
        }
        // An owner that edited while it was asked may have listed the port
        // itself, given it another owner, or given this list another parent.
        if (asked.changed() && (m_impl->parent != parent || port->getParent() != parent || parentLists(*port))) {
            if (port->getParent() == parent && !parentLists(*port))
                noteLoosePort(*port);
            return false;
        }
        port->addRef();
    } else {
        CrossingMarks::listEditedByHand();
    }
    m_impl->entries.push_back(port.get());
    m_impl->noteAdded(*port);
    if (recorder)
        recorder->portListChanged(true, *this, *port, m_impl->entries.size() - 1);
    return true;
}

AddRefWrapper<Port> PortList::addPort(const char* name, const AddRefWrapper<PortDataType>& type)
{
    const AddRefWrapper<Port> port = Port::createNew(name, m_impl->ioType);
    // The new port has no parent yet, so the type is set without asking an owner. The handle is
    // returned whatever add answers.
    port->setDataType(type);
    add(port);
    return port;
}

bool PortList::remove(const AddRefWrapper<Port>& port)
{
    return PortListAccess::removeEntries(*this, port, nullptr);
}

bool PortListAccess::removeEntries(PortList& list, const AddRefWrapper<Port>& port, ErasedPositions* erasedAt)
{
    if (!port)
        return false;
    const ChangeScope change(recorderOfOwner(list.getParent()), "Remove port");
    // Our own handle: the caller's may be reset by an owner hook.
    const AddRefWrapper<Port> target = port;
    const PortListAccess::Taken taken = PortListAccess::takeOut(list, target, erasedAt);
    if (taken.erased > 0)
        settleRemoved(list, target);
    else if (taken.agreed)
        printDiagnostic("Quorl::did not find a connection to remove to %s\n", target->getFullPathName().getName());
    return taken.agreed && taken.erased > 0;
}

PortListAccess::Taken PortListAccess::takeOut(PortList& list, const AddRefWrapper<Port>& target,
                                              ErasedPositions* erasedAt)
{
    return takeOut(*list.m_impl, &list, target, erasedAt);
}

PortListAccess::Taken PortListAccess::takeOut(Record& impl, PortList* list, const AddRefWrapper<Port>& target,
                                              ErasedPositions* erasedAt)
{
    PortNotification* parent = impl.parent;
    PortEntries& entries = impl.entries;
    Taken taken;
    // A long list knows when the last entry of the port has gone, so the rest
    // of it is not read.
    impl.ensureIndex();
    if (impl.holdsNone(*target))
        return taken;
    for (std::size_t index = 0; index < entries.size();) {
        if (entries[index] != target.get()) {
            ++index;
            continue;
        }
        if (parent) {
            // An owner that gave the port another owner while it was asked has
            // placed it elsewhere: that is not undone here.
            AskedEdits asked;
            if (!asked.answered(parent->onPortListPortRemoved(*list, target)) ||
                (asked.changed() && (impl.parent != parent || target->getParent() != parent))) {
                taken.agreed = false;
                return taken;
            }
        }
        // The owner may have changed the list while it was asked.
        if (index >= entries.size() || entries[index] != target.get())
            continue;
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
        impl.noteRemoved(*target, index);
        ++taken.erased;
        if (erasedAt)
            erasedAt->push_back(index);
        if (parent) {
            if (EditRecorder* recorder = recorderOfOwner(parent))
                recorder->portListChanged(false, *list, *target, index);
            target->release();
        }
        if (impl.holdsNone(*target))
            break;
    }
    return taken;
}

bool PortListAccess::removeConnections(Record* record, const AddRefWrapper<Port>& peer, ErasedPositions* erasedAt)
{
    const std::size_t erased = record ? takeOut(*record, nullptr, peer, erasedAt).erased : 0;
    if (erased == 0)
        printDiagnostic("Quorl::did not find a connection to remove to %s\n", peer->getFullPathName().getName());
    return erased > 0;
}

void PortListAccess::eraseConnectionEntry(Record& impl, std::size_t position)
{
    Port* erased = impl.entries[position];
    impl.entries.erase(impl.entries.begin() + static_cast<std::ptrdiff_t>(position));
    impl.noteRemoved(*erased, position);
}

void PortListAccess::putBack(PortList& list, Port& port, const ErasedPositions& erasedAt)
{
    if (erasedAt.empty())
        return;
    PortList::Impl& impl = *list.m_impl;
    EditRecorder* recorder = recorderOfOwner(impl.parent);
    // Put back in the middle of the list: the index is made afresh after.
    impl.dropIndex();
    for (auto at = erasedAt.rbegin(); at != erasedAt.rend(); ++at) {
        const std::size_t position = std::min(*at, impl.entries.size());
        impl.entries.insert(impl.entries.begin() + static_cast<std::ptrdiff_t>(position), &port);
        if (impl.parent)
            port.addRef();
        if (recorder)
            recorder->portListChanged(true, list, port, position);
    }
    impl.touch();
    impl.indexIfLong();
}

bool PortList::movePort(int from, int to)
{
    const int count = size();
    if (from < 0 || to < 0 || from > count || to > count)
        return false;
    if (to == from)
        return true;
    // `to` is the moved port's final position, so size() is no valid target.
    if (from == count || to == count)
        return false;
    PortNotification* parent = m_impl->parent;
    EditRecorder* recorder = recorderOfOwner(parent);
    const ChangeScope change(recorder, "Move port");
    PortEntries& entries = m_impl->entries;
    Port* moved = entries[static_cast<std::size_t>(from)];
    AskedEdits asked;
    if (parent && !asked.answered(parent->onPortListPortMove(*this, from, to)))
        return false;
    // An owner that edited the list while it was asked may have put another
    // port at `from`, or shortened the list.
    if (asked.changed() &&
        (m_impl->parent != parent || std::max(from, to) >= size() || entries[static_cast<std::size_t>(from)] != moved))
        return false;
    entries.erase(entries.begin() + from);
    entries.insert(entries.begin() + to, moved);
    m_impl->touch();
    if (NameIndex* names = m_impl->names())
        names->moved(*moved);
    if (recorder)
        recorder->portMoved(*this, from, to);
    else if (!parent && editRecordingActive())
        recordConnectionMove(*this, from, to);
    if (parent) {
        // What an owner edits when told counts as what it edits when asked.
        AskedEdits told;
        parent->onPortListPortMoved(*this, from, to);
        told.answered(true);
    }
    return true;
}

int PortList::findPort(const AddRefWrapper<Port>& port) const
{
    if (!port)
        return -1;
    // The index is made on demand even in this const method, so the first search of a long list
    // pays for building it. A repeated port gives its first position.
    m_impl->ensureIndex();
    const std::size_t position = m_impl->find(*port);
    return position == m_impl->entries.size() ? -1 : static_cast<int>(position);
}

AddRefWrapper<Port> PortList::operator[](int index) const
{
    if (index < 0 || index >= size())
        return AddRefWrapper<Port>();
    return AddRefWrapper<Port>(m_impl->entries[static_cast<std::size_t>(index)]);
}

AddRefWrapper<Port> PortList::operator[](const char* name) const
{
    if (!name)
        return AddRefWrapper<Port>();
    return AddRefWrapper<Port>(NameLookup::find(*this, name));
}

int PortList::size() const
{
    return static_cast<int>(m_impl->entries.size());
}

PortNotification* PortList::getParent() const
{
    return m_impl->parent;
}

void PortList::setParent(PortNotification* parent)
{
    PortListAccess::setOwner(*this, parent, ownerKindOf(parent));
}

void PortListAccess::setOwner(PortList& list, PortNotification* owner, OwnerKind kind)
{
    // The names follow the entries of the owner's own lists only.
    list.m_impl->dropIndex();
    list.m_impl->setParent(owner, kind);
    list.m_impl->indexIfLong();
}

void PortList::setPortIOType(PortIOType type)
{
    m_impl->ioType = type;
}

void PortList::onParentNodeDeleted()
{
    // Counts by index and reads the size each round, so a list that changes while a port
    // disconnects leaves no stale iterator behind.
    for (std::size_t index = 0; index < m_impl->entries.size(); ++index)
        m_impl->entries[index]->onParentNodeDeleted();
}

void PortList::onPortDeleted(Port* port)
{
    PortListAccess::eraseEvery(*m_impl, this, port);
}

void PortListAccess::eraseEvery(Record& record, PortList* list, Port* port)
{
    PortEntries& entries = record.entries;
    const auto first = std::find(entries.begin(), entries.end(), port);
    const auto position = static_cast<std::size_t>(first - entries.begin());
    // Only owning lists know whose they are; the entries go front to back.
    if (EditRecorder* recorder = recorderOfOwner(record.parent)) {
        std::size_t erased = 0;
        for (std::size_t index = position; index < entries.size(); ++index) {
            if (entries[index] == port)
                recorder->portListChanged(false, *list, *port, index - erased++);
        }
    }
    const auto kept = std::remove(first, entries.end(), port);
    const auto erased = entries.end() - kept;
    entries.erase(kept, entries.end());
    for (std::ptrdiff_t count = 0; count < erased; ++count)
        record.noteRemoved(*port, position);
}

Port* NameLookup::find(const PortList& list, std::string_view name)
{
    PortList::Impl& impl = *list.m_impl;
    // Counting the entries of a list without parent would not help here.
    if (impl.parent)
        impl.ensureIndex();
    if (NameIndex* names = impl.names())
        return static_cast<Port*>(names->find(name));
    for (Port* port : impl.entries) {
        if (name == port->getName())
            return port;
    }
    return nullptr;
}

namespace {

// The lists of `owner` whose indexes may hear of its ports' renames.
void ownLists(PortNotification& owner, PortList* (&lists)[2])
{
    if (Node* node = dynamic_cast<Node*>(&owner)) {
        lists[0] = &node->inputs();
        lists[1] = &node->outputs();
    } else if (Compound* compound = dynamic_cast<Compound*>(&owner)) {
        lists[0] = &compound->innerInputs();
        lists[1] = &compound->innerOutputs();
    }
}

} // namespace

void NameLookup::indexesOf(const Port& port, NameIndex* (&found)[2])
{
    PortNotification* owner = port.getParent();
    if (!owner)
        return;
    PortList* lists[2] = {nullptr, nullptr};
    ownLists(*owner, lists);
    for (int i = 0; i < 2; ++i)
        found[i] = lists[i] ? lists[i]->m_impl->names() : nullptr;
}

void NameLookup::portLeaving(const Port& port, PortNotification& parent)
{
    PortList* lists[2] = {nullptr, nullptr};
    ownLists(parent, lists);
    for (PortList* list : lists) {
        PortList::Impl* impl = list ? list->m_impl : nullptr;
        if (impl && impl->names() && impl->find(port) < impl->entries.size())
            impl->dropIndex(true);
    }
}

std::string NameLookup::indexFault(const PortList& list)
{
    NameIndex* names = list.m_impl->names();
    return names ? names->fault() : std::string();
}

void NameLookup::dropIndex(PortList& list)
{
    list.m_impl->dropIndex(true);
}

} // namespace Quorl
