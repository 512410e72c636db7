// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>
#include <quorl/PortList.h>
#include <quorl/PortNotification.h>

#include "foundation/NameObservation.h"
#include "foundation/PointerCounts.h"
#include "foundation/PooledText.h"
#include "foundation/RecordPool.h"
#include "model/CrossingMarks.h"
#include "model/EditRecorder.h"
#include "model/LooseChildren.h"
#include "model/MetadataTable.h"
#include "model/ModelRestore.h"
#include "model/NameLookup.h"
#include "model/NetworkDetach.h"
#include "model/Pooled.h"
#include "model/PortAccess.h"
#include "model/PortListImpl.h"
#include "model/StructureEdits.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace Quorl {

namespace {

bool isPlainInput(const Port& port)
{
    return !port.isCompoundInternalPort() && port.getPortIOType() == kPortInput;
}

// The end whose owner decides about a new connection: the compound-internal end
// when exactly one is, else the output end, else `first`. Null when the rules
// would hand the decision back and forth for ever (two inner ports, two plain inputs).
Port* connectingEnd(Port& first, Port& second)
{
    if (first.isCompoundInternalPort() && second.isCompoundInternalPort())
        return nullptr;
    if (first.isCompoundInternalPort())
        return &first;
    if (second.isCompoundInternalPort())
        return &second;
    if (first.getPortIOType() == kPortOutput)
        return &first;
    return second.getPortIOType() == kPortOutput ? &second : nullptr;
}

// After an owner that edited while it was asked about `port`: whether the
// port still has that owner and stands in its list.
bool standsWith(Port& port, const PortNotification* owner)
{
    return port.getParent() == owner && standsWithParent(port);
}

// The owners of both ends of a connection when one of them is asked about it.
class AskedEnds {
public:
    AskedEnds(const Port& from, const Port& to)
        : m_from(from),
          m_to(to),
          m_fromOwner(from.getParent()),
          m_toOwner(to.getParent())
    {
    }

    /// Passes the owner's answer on; call it right when the owner returns.
    bool answered(bool agreed) { return m_edits.answered(agreed); }
    /// True when the owner asked edited something while it was asked.
    bool edited() const { return m_edits.changed(); }
    /// True when the owner edited and an end now has another owner.
    bool moved() const { return edited() && (m_from.getParent() != m_fromOwner || m_to.getParent() != m_toOwner); }

private:
    const Port& m_from;
    const Port& m_to;
    const PortNotification* m_fromOwner;
    const PortNotification* m_toOwner;
    AskedEdits m_edits;
};

// The end whose owner decides about removing a connection: `first` unless it is a
// plain input, then `second` unless that is a plain input too.
Port* disconnectingEnd(Port& first, Port& second)
{
    if (!isPlainInput(first))
        return &first;
    return isPlainInput(second) ? nullptr : &second;
}

// How often each peer stands in one port's connection list, so that taking
// the port's connections out one peer after another finds each peer's entries
// without reading the whole list every time. Owner hooks are asked between the
// removals and may change the list; the counts are then taken afresh. A short
// list is simply read again: counting it would cost more than it saves.
class PeerCounts {
public:
    PeerCounts(const Port& holder, PortListAccess::Record& list)
        : m_holder(holder),
          m_list(list),
          m_entries(list.entries)
    {
    }

    const Port& holder() const { return m_holder; }

    // Erases every entry of `peer` and returns how many there were; appends
    // to `erasedAt`, if given, each position as it was when its entry went.
    int eraseAll(const Port* peer, ErasedPositions* erasedAt)
    {
        const bool counting = m_entries.size() > kCountedSize;
        const bool upToDate = counting && m_counted && m_countedAt == m_list.revision;
        const int erased = upToDate ? eraseCounted(peer, erasedAt) : eraseAndRecount(peer, counting, erasedAt);
        if (erased > 0)
            PortListAccess::changed(m_list);
        m_counted = counting;
        m_countedAt = m_list.revision;
        return erased;
    }

private:
    // Lists longer than this are counted.
    static constexpr std::size_t kCountedSize = 16;

    // One pass over the whole list: erases the entries of `peer` and, if asked,
    // counts the others.
    int eraseAndRecount(const Port* peer, bool count, ErasedPositions* erasedAt)
    {
        // Counts left from a longer list stay unread until counted afresh.
        if (count) {
            m_counts.clear();
            m_counts.reserve(m_entries.size());
        }
        std::size_t kept = 0;
        for (std::size_t index = 0; index < m_entries.size(); ++index) {
            Port* entry = m_entries[index];
            if (entry == peer) {
                // The entries kept so far stand before it once the earlier ones went.
                if (erasedAt)
                    erasedAt->push_back(kept);
                continue;
            }
            if (count)
                m_counts.add(entry);
            m_entries[kept++] = entry;
        }
        const int erased = static_cast<int>(m_entries.size() - kept);
        m_entries.resize(kept);
        return erased;
    }

    // Looks from the end only as far as the counted entries of `peer` reach.
    int eraseCounted(const Port* peer, ErasedPositions* erasedAt)
    {
        const int count = static_cast<int>(m_counts.take(peer));
        int left = count;
        for (std::size_t index = m_entries.size(); left > 0;) {
            --index;
            if (m_entries[index] == peer) {
                m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
                if (erasedAt)
                    erasedAt->push_back(index);
                --left;
            }
        }
        return count;
    }

    const Port& m_holder;
    PortListAccess::Record& m_list;
    PortEntries& m_entries;
    PointerCounts m_counts;
    bool m_counted = false;
    std::uint32_t m_countedAt = 0;
};

// Erases every entry of `peer` from `holder`'s connection list, noting in
// `erasedAt` (if given) where each stood. A missing entry prints the list's
// message and gives false.
bool eraseConnectionEntries(const AddRefWrapper<Port>& holder, const AddRefWrapper<Port>& peer, PeerCounts* counts,
                            ErasedPositions* erasedAt)
{
    if (counts && &counts->holder() == holder.get() && counts->eraseAll(peer.get(), erasedAt) > 0)
        return true;
    return PortListAccess::removeConnections(PortAccess::connections(*holder), peer, erasedAt);
}

// Tells `recorder` of the entries that went, pairing the k-th entry that left
// `from`'s list with the k-th that left `to`'s. A port connected to itself
// lost both entries of each connection from its one list.
void recordDisconnection(EditRecorder& recorder, Port& from, Port& to, const ErasedPositions& fromAt,
                         const ErasedPositions& toAt)
{
    if (&from == &to) {
        for (std::size_t index = 0; index < fromAt.size(); index += 2) {
            const int second = index + 1 < fromAt.size() ? static_cast<int>(fromAt[index + 1]) : -1;
            recorder.connectionChanged(false, from, to, static_cast<int>(fromAt[index]), second);
        }
        return;
    }
    for (std::size_t index = 0; index < std::max(fromAt.size(), toAt.size()); ++index) {
        const int inFrom = index < fromAt.size() ? static_cast<int>(fromAt[index]) : -1;
        const int inTo = index < toAt.size() ? static_cast<int>(toAt[index]) : -1;
        recorder.connectionChanged(false, from, to, inFrom, inTo);
    }
}

// Port::removeConnection, with `counts` (if given) standing for the connection
// list of one of the two ports.
bool disconnect(const AddRefWrapper<Port>& self, const AddRefWrapper<Port>& other, PeerCounts* counts)
{
    if (!other)
        return false;
    Port* initiator = disconnectingEnd(*self, *other);
    if (!initiator)
        return false;
    const AddRefWrapper<Port>& from = initiator == self.get() ? self : other;
    const AddRefWrapper<Port>& to = initiator == self.get() ? other : self;
    EditRecorder* recorder = recorderOf(*from, *to);
    const ChangeScope change(recorder, "Disconnect");
    PortNotification* owner = from->getParent();
    if (owner) {
        AskedEnds asked(*from, *to);
        if (!asked.answered(owner->onPortRemoveConnection(from, to)))
            return false;
        // An owner that edited while it was asked may have moved an end, or
        // taken the connection out itself.
        if (asked.moved() || (asked.edited() && from->connectedTo().findPort(to) < 0))
            return false;
    }
    ErasedPositions fromAt;
    ErasedPositions toAt;
    bool erased = eraseConnectionEntries(from, to, counts, recorder ? &fromAt : nullptr);
    // Both entries of a port connected to itself stand in its one list.
    if (erased && from != to)
        erased = eraseConnectionEntries(to, from, counts, recorder ? &toAt : nullptr);
    if (recorder)
        recordDisconnection(*recorder, *from, *to, fromAt, toAt);
    return erased;
}

} // namespace

struct Port::Impl {
    Impl() : hidden(false), parentIsNode(false), parentIsCompound(false), hasMetadata(false), listShown(false) {}
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    /// The record of the connection list, or null before the first connection.
    PortListAccess::Record* connectionRecord() const
    {
        return listShown ? &PortListAccess::recordOf(*connections.list) : connections.record;
    }

    PortNotification* parent = nullptr;
    // The connection list, made at the first connection or the first call of
    // connectedTo: its record, until connectedTo hands out a PortList around
    // it (`listShown`), which the port then holds a reference to instead.
    union {
        PortListAccess::Record* record = nullptr;
        PortList* list;
    } connections;
    AddRefWrapper<PortDataType> dataType;
    PooledText defaultValue;
    PortIOType ioType = kPortInput;
    bool hidden : 1;
    // What the parent is, found once when it is set rather than at every connection.
    bool parentIsNode : 1;
    bool parentIsCompound : 1;
    // Set when the port's metadata was made, so that most ports never look in the table.
    bool hasMetadata : 1;
    bool listShown : 1;
};

Port::Impl::~Impl()
{
    // A list handed out may live on in the host's hands, with its record.
    if (listShown)
        connections.list->release();
    else
        deleteRecord(connections.record);
}

PortListAccess::Record* PortAccess::connections(const Port& port)
{
    return port.m_impl->connectionRecord();
}

PortListAccess::Record& PortAccess::connectionsMade(Port& port)
{
    Port::Impl& impl = *port.m_impl;
    if (!impl.connectionRecord())
        impl.connections.record = newRecord<PortListAccess::Record>();
    return *impl.connectionRecord();
}

Port::Port(const char* name, PortIOType type) : m_impl(newRecord<Impl>())
{
    m_impl->ioType = type;
    Namable::setName(name);
}

Port::~Port()
{
    // What a step could bring back, the journal keeps alive: this port is no such piece.
    const NotRecording quiet;
    noteSettledPort(*this);
    // Each peer lists this port as often as this port lists the peer.
    if (const PortListAccess::Record* connections = m_impl->connectionRecord()) {
        for (Port* peer : connections->entries) {
            if (peer != this)
                eraseOneEntry(*peer, this);
        }
    }
    if (m_impl->hasMetadata)
        MetadataTable::release(this);
    deleteRecord(m_impl);
}

const AddRefWrapper<Port> Port::createNew(const char* name, PortIOType type)
{
    return Pooled<Port>::createNew(name, type);
}

PortIOType Port::getPortIOType() const
{
    return m_impl->ioType;
}

PortNotification* Port::getParent() const
{
    return m_impl->parent;
}

OwnerKind ownerKindOf(PortNotification* owner)
{
    if (!owner)
        return OwnerKind::kNone;
    if (dynamic_cast<Node*>(owner))
        return OwnerKind::kNode;
    return dynamic_cast<Compound*>(owner) ? OwnerKind::kCompound : OwnerKind::kOther;
}

void Port::setParent(PortNotification* parent)
{
    PortAccess::setParent(*this, parent, ownerKindOf(parent));
}

void PortAccess::setParent(Port& port, PortNotification* parent, OwnerKind kind)
{
    Port::Impl& impl = *port.m_impl;
    if (parent != impl.parent && editRecordingActive()) {
        EditRecorder* recorder = recorderOfOwner(parent);
        if (EditRecorder* found = recorder ? recorder : recorderOf(port))
            found->portParentChanged(port, impl.parent);
    }
    noteSettledPort(port);
    StructureEdits::count();
    if (impl.parent && parent != impl.parent && NameObservation::marked(port))
        NameLookup::portLeaving(port, *impl.parent);
    impl.parent = parent;
    impl.parentIsNode = kind == OwnerKind::kNode;
    impl.parentIsCompound = kind == OwnerKind::kCompound;
    // A port given no parent has no connections left, or goes with its
    // owner's destruction, whose pieces are no network to mark.
    if (parent)
        CrossingMarks::markConnections(port);
}

Compound* CrossingMarks::holderOf(const Port& port)
{
    const Port::Impl& impl = *port.m_impl;
    if (impl.parentIsCompound)
        return static_cast<Compound*>(impl.parent);
    if (impl.parentIsNode)
        return parentOf(*static_cast<Node*>(impl.parent));
    return nullptr;
}

AddRefWrapper<Node> Port::getParentNode() const
{
    if (m_impl->parentIsNode)
        return AddRefWrapper<Node>(dynamic_cast<Node*>(m_impl->parent));
    if (m_impl->parentIsCompound)
        return dynamic_cast<Compound*>(m_impl->parent)->getAsNode();
    return AddRefWrapper<Node>();
}

AddRefWrapper<Compound> Port::getParentCompound() const
{
    if (!m_impl->parentIsCompound)
        return AddRefWrapper<Compound>();
    return AddRefWrapper<Compound>(dynamic_cast<Compound*>(m_impl->parent));
}

bool Port::isCompoundInternalPort() const
{
    return m_impl->parentIsCompound;
}

AddRefWrapper<PortDataType> Port::getDataType() const
{
    return m_impl->dataType;
}

bool Port::setDataType(const AddRefWrapper<PortDataType>& type)
{
    // Each question hands the owner a temporary handle, which keeps this port
    // alive while the owner runs.
    EditRecorder* recorder = recorderOf(*this);
    const ChangeScope change(recorder, "Set data type");
    PortNotification* owner = m_impl->parent;
    if (owner) {
        AskedEdits asked;
        if (!asked.answered(owner->onPortSetDataType(AddRefWrapper<Port>(this), type)) ||
            (asked.changed() && !standsWith(*this, owner)))
            return false;
    }
    if (recorder && type != m_impl->dataType)
        recorder->dataTypeChanged(*this, m_impl->dataType);
    m_impl->dataType = type;
    return true;
}

const char* Port::getPortDefaultValue()
{
    PortNotification* owner = m_impl->parent;
    if (owner) {
        if (const char* value = owner->onPortGetDefaultValue(AddRefWrapper<Port>(this)))
            return value;
    }
    return m_impl->defaultValue.c_str();
}

void Port::setPortDefaultValue(const char* value)
{
    if (!value)
        return;
    EditRecorder* recorder = recorderOf(*this);
    const ChangeScope change(recorder, "Set default value");
    PortNotification* owner = m_impl->parent;
    if (owner) {
        AskedEdits asked;
        if (!asked.answered(owner->onPortSetDefaultValue(AddRefWrapper<Port>(this), value)) ||
            (asked.changed() && !standsWith(*this, owner)))
            return;
    }
    if (recorder && std::strcmp(value, m_impl->defaultValue.c_str()) != 0)
        recorder->defaultValueChanged(*this, m_impl->defaultValue.c_str());
    m_impl->defaultValue.assign(value);
}

bool Port::hidePort(bool hide)
{
    const bool previous = m_impl->hidden;
    EditRecorder* recorder = previous != hide ? recorderOf(*this) : nullptr;
    const ChangeScope change(recorder, hide ? "Hide port" : "Show port");
    if (recorder)
        recorder->hiddenChanged(*this, previous);
    m_impl->hidden = hide;
    return previous;
}

bool Port::isPortHidden() const
{
    return m_impl->hidden;
}

PortList& Port::connectedTo()
{
    if (!m_impl->listShown) {
        const AddRefWrapper<PortList> list = PortListAccess::wrap(PortAccess::connectionsMade(*this));
        list->addRef();
        m_impl->connections.list = list.get();
        m_impl->listShown = true;
    }
    return *m_impl->connections.list;
}

bool Port::isConnected() const
{
    const PortListAccess::Record* connections = m_impl->connectionRecord();
    return connections && !connections->entries.empty();
}

bool Port::addConnection(const AddRefWrapper<Port>& other)
{
    if (!other)
        return false;
    const AddRefWrapper<Port> self(this);
    Port* initiator = connectingEnd(*this, *other);
    if (!initiator)
        return false;
    const AddRefWrapper<Port>& from = initiator == this ? self : other;
    const AddRefWrapper<Port>& to = initiator == this ? other : self;
    EditRecorder* recorder = recorderOf(*from, *to);
    const ChangeScope change(recorder, "Connect");
    PortNotification* owner = from->getParent();
    if (owner) {
        AskedEnds asked(*from, *to);
        if (!asked.answered(owner->onPortAddConnection(from, to)))
            return false;
        // An owner that edited while it was asked may have moved an end: both
        // must keep their owners and still stand in one network.
        if (asked.moved() || (asked.edited() && pieceOf(*from) != pieceOf(*to)))
            return false;
    }
    // Each new entry goes to the end of its list, where a recorder notes it.
    PortListAccess::Record& fromList = PortAccess::connectionsMade(*from);
    const int inFrom = static_cast<int>(fromList.entries.size());
    PortListAccess::appendConnection(fromList, *to);
    PortListAccess::Record& toList = PortAccess::connectionsMade(*to);
    const int inTo = static_cast<int>(toList.entries.size());
    PortListAccess::appendConnection(toList, *from);
    // Most connections join ports of one compound, and cross nothing.
    if (CrossingMarks::holderOf(*from) != CrossingMarks::holderOf(*to))
        CrossingMarks::mark(*from, *to);
    if (recorder)
        recorder->connectionChanged(true, *from, *to, inFrom, inTo);
    return true;
}

bool Port::removeConnection(const AddRefWrapper<Port>& other)
{
    return disconnect(AddRefWrapper<Port>(this), other, nullptr);
}

void Port::removeAllConnections()
{
    // An owner hook may drop the last outside reference to this port.
    PortListAccess::Record* record = m_impl->connectionRecord();
    if (!record)
        return;
    const AddRefWrapper<Port> self(this);
    const ChangeScope change(recorderOf(*this), "Disconnect all");
    // The record stays where it is whatever the owners asked do, even when one
    // has the list handed out.
    const PortEntries& connections = record->entries;
    PeerCounts counts(*this, *record);
    for (std::size_t index = connections.size(); index-- > 0;) {
        // Removing a peer takes out all its entries, so lower indices may be gone.
        if (index < connections.size())
            disconnect(self, AddRefWrapper<Port>(connections[index]), &counts);
    }
}

void Port::onParentNodeDeleted()
{
    disconnectFromOutside({this});
}

Namable Port::getFullPathName() const
{
    if (!m_impl->parent)
        return Namable(getName());
    std::string path = m_impl->parent->onGetParentFullPathName().getName();
    path += '.';
    path += getName();
    return Namable(path.c_str());
}

void Port::setName(const char* name)
{
    if (!name || std::strcmp(name, getName()) == 0)
        return;
    EditRecorder* recorder = recorderOf(*this);
    const ChangeScope change(recorder, "Rename port");
    PortNotification* owner = m_impl->parent;
    if (owner) {
        // The old name, to tell whether the owner renamed the port itself.
        const std::string asked = getName();
        AskedEdits edits;
        if (!edits.answered(owner->onPortSetName(AddRefWrapper<Port>(this), name)))
            return;
        if (asked != getName() || (edits.changed() && !standsWith(*this, owner)))
            return;
    }
    if (recorder)
        recorder->portRenamed(*this, getName());
    Namable::setName(name);
}

void Port::appendString(const char* text)
{
    if (!text)
        return;
    EditRecorder* recorder = recorderOf(*this);
    const ChangeScope change(recorder, "Rename port");
    if (recorder && *text)
        recorder->portRenamed(*this, getName());
    Namable::appendString(text);
}

void ModelRestore::swapDataType(Port& port, AddRefWrapper<PortDataType>& other)
{
    std::swap(port.m_impl->dataType, other);
}

void ModelRestore::swapDefaultValue(Port& port, PooledText& other)
{
    std::swap(port.m_impl->defaultValue, other);
}

const char* ModelRestore::storedDefaultValue(const Port& port)
{
    return port.m_impl->defaultValue.c_str();
}

void Port::removeFromConnectedList(Port* port)
{
    if (PortListAccess::Record* connections = m_impl->connectionRecord())
        PortListAccess::eraseEvery(*connections, nullptr, port);
}

Metadata& Port::metadata()
{
    m_impl->hasMetadata = true;
    return MetadataTable::of(*this);
}

const Metadata& Port::metadata() const
{
    return m_impl->hasMetadata ? MetadataTable::peek(this) : MetadataTable::peek(nullptr);
}

} // namespace Quorl
