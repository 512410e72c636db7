// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include <quorl/Compound.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>

#include "model/BlockedVector.h"
#include "model/CompoundImpl.h"
#include "model/DeferredRelease.h"
#include "model/EditRecorder.h"
#include "model/LooseChildren.h"
#include "model/ModelRestore.h"
#include "model/NameIndex.h"
#include "model/NameLookup.h"
#include "model/NetworkDetach.h"
#include "model/NodeIdIndex.h"
#include "model/NodeListEdit.h"
#include "model/StructureEdits.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace Quorl {

namespace {

using Entries = BlockedVector<AddRefWrapper<Node>>;

} // namespace

namespace {

// The entries in order, for a record of them that outlives the list's own.
std::vector<AddRefWrapper<Node>> listed(const Entries& entries)
{
    std::vector<AddRefWrapper<Node>> nodes;
    nodes.reserve(entries.size());
    entries.forEach([&nodes](const AddRefWrapper<Node>& node) { nodes.push_back(node); });
    return nodes;
}

} // namespace

struct NodeList::Impl final : NameIndexedList {
    Entries entries;
    // While the list is indexed, one stamp per entry, increasing along the
    // list: the index keeps the stamp of each name's first entry, so that its
    // position is found by binary search.
    BlockedVector<std::uint32_t> stamps;
    std::uint32_t nextStamp = 0;
    Compound* parentCompound = nullptr;
    // Made as described at kNameIndexKeptSize, and kept current while the
    // list is its compound's and every entry names that compound.
    std::unique_ptr<NameIndex> index;
    // Set when an edit the index could not follow made it go from a long
    // list; then only a lookup builds it again, once the entries allow it
    // (checked again after each structural edit).
    bool suspended = false;
    std::uint64_t triedAt = 0;

    ~Impl() { dropIndex(); }

    std::size_t entryCount() const override { return entries.size(); }
    Namable& entryAt(std::size_t position) const override { return *entries[position]; }
    std::uint32_t keyAt(std::size_t position) const override { return stamps[position]; }
    bool precedes(const Namable&, std::uint32_t key, const Namable&, std::uint32_t otherKey) const override
    {
        return key < otherKey;
    }

    // The position of the first entry of `node`, or entries.size().
    std::size_t find(const Node* node) const;
    // Whether the list holds `node`.
    bool holds(const Node& node) const { return find(&node) < entries.size(); }
    // `namesCompound` when the node is known to name the list's compound.
    void append(const AddRefWrapper<Node>& node, bool namesCompound = false);
    // Inserts `nodes` before `position`; at the end this is appending.
    void insertAt(std::size_t position, const std::vector<AddRefWrapper<Node>>& nodes);
    void eraseAt(std::size_t position);
    // Indexes the entry just inserted at `position`, with a stamp between its
    // neighbours' (the gap its earlier removal left), or stamps the list afresh.
    void insertStamp(std::size_t position);
    // Stamps 0, 1, ... in list order, after entries were inserted with the
    // stamp of the entry after them; the index follows.
    void restamp();
    // Whether the index can hear of the renames of `node`: it names the
    // list's compound and shows its stored name.
    bool indexable(const Node& node) const;
    static bool showsStoredName(const Node& node);
    // The list's compound's own list, which the compound's nodes' renames reach.
    bool isCompoundsOwn() const { return parentCompound && parentCompound->nodes().m_impl == this; }
    // Builds the index of a long list that allows it.
    void makeIndex();
    // For a lookup: builds the index again after it had to go.
    void ensureIndex();
    // Makes the index go; `suspend` when the list stays long and unindexed.
    void dropIndex(bool suspend = false);
    // After entries were added: a list that has become long gets its index.
    void indexIfLong()
    {
        if (!index && !suspended && entries.size() >= kNameIndexKeptSize)
            makeIndex();
    }

    static bool holdsAbove(Compound& compound, Node& node);
};
// True when `node` owns `compound` or stands above it: listing it there would
// make the network hold itself, and no walk of it would end.
bool NodeList::Impl::holdsAbove(Compound& compound, Node& node)
{
    if (&node == compound.getAsNode().get())
        return true;
    // A node whose compound never held anything stands above nothing, however
    // deep the compound it joins: adding a compound node just made costs O(1).
    const AddRefWrapper<Compound> owned = node.getAsCompound();
    if (!owned || !owned->m_impl->named)
        return false;
    for (AddRefWrapper<Node> owner = compound.getAsNode(); owner;) {
        if (owner.get() == &node)
            return true;
        const AddRefWrapper<Compound> parent = owner->getParentCompound();
        owner = parent ? parent->getAsNode() : AddRefWrapper<Node>();
    }
    return false;
}

std::size_t NodeList::Impl::find(const Node* node) const
{
    if (index) {
        std::uint32_t key = 0;
        switch (index->placeOf(*node, key)) {
        case NameIndex::Place::kFirstOfItsName: {
            const std::size_t position = stamps.lowerBound(key);
            if (position < entries.size() && stamps[position] == key && entries[position] == node)
                return position;
            break;
        }
        case NameIndex::Place::kNotListed:
            return entries.size();
        case NameIndex::Place::kUnknown:
            break;
        }
    }
    return entries.findIf([node](const AddRefWrapper<Node>& entry) { return entry == node; });
}

bool NodeList::Impl::showsStoredName(const Node& node)
{
    return node.getName() == NameObservation::storedName(node).data();
}

bool NodeList::Impl::indexable(const Node& node) const
{
    return node.getParentCompound().get() == parentCompound && showsStoredName(node);
}

void NodeList::Impl::append(const AddRefWrapper<Node>& node, bool namesCompound)
{
    StructureEdits::count();
    if (index && !(namesCompound ? showsStoredName(*node) : indexable(*node)))
        dropIndex(true);
    // Stamps run out after four billion entries; the list is stamped afresh first.
    if (index && nextStamp == std::numeric_limits<std::uint32_t>::max())
        restamp();
    entries.push_back(node);
    if (!index) {
        indexIfLong();
        return;
    }
    stamps.push_back(nextStamp);
    index->added(*node, nextStamp);
    ++nextStamp;
}

void NodeList::Impl::insertAt(std::size_t position, const std::vector<AddRefWrapper<Node>>& nodes)
{
    if (position >= entries.size()) {
        for (const AddRefWrapper<Node>& node : nodes)
            append(node);
        return;
    }
    StructureEdits::count();
    if (index &&
        !std::all_of(nodes.begin(), nodes.end(), [this](const AddRefWrapper<Node>& node) { return indexable(*node); }))
        dropIndex(true);
    // The stamps between the neighbours' are taken in order when there are
    // enough, or the list is stamped afresh, once for all the nodes.
    const std::uint32_t low = index && position > 0 ? stamps[position - 1] + 1 : 0;
    const std::uint32_t high = index ? stamps[position] : 0;
    const bool fit = high >= low && high - low >= nodes.size();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        entries.insertAt(position + i, nodes[i]);
        if (!index)
            continue;
        const std::uint32_t stamp = fit ? low + static_cast<std::uint32_t>(i) : high;
        stamps.insertAt(position + i, stamp);
        if (fit)
            index->added(*nodes[i], stamp);
    }
    if (!index) {
        indexIfLong();
        return;
    }
    if (!fit) {
        restamp();
        for (std::size_t i = 0; i < nodes.size(); ++i)
            index->added(*nodes[i], stamps[position + i]);
    }
    // The index took each for the last entry; a namesake after it may have been first.
    for (const AddRefWrapper<Node>& node : nodes)
        index->moved(*node);
}

void NodeList::Impl::eraseAt(std::size_t position)
{
    // Our own handle: the node must outlive its entry while the index hears of it.
    const AddRefWrapper<Node> leaving = entries[position];
    StructureEdits::count();
    entries.eraseAt(position);
    if (!index)
        return;
    stamps.eraseAt(position);
    index->removed(*leaving, position);
}

void NodeList::Impl::insertStamp(std::size_t position)
{
    Node& node = *entries[position];
    if (!indexable(node)) {
        dropIndex(true);
        return;
    }
    const std::uint32_t low = position > 0 ? stamps[position - 1] + 1 : 0;
    const std::uint32_t high = position < stamps.size() ? stamps[position] : nextStamp;
    stamps.insertAt(position, low < high ? low : high);
    if (low >= high)
        restamp();
    index->added(node, stamps[position]);
    // The index took it for the last entry; a namesake before it may now come second.
    index->moved(node);
}

void NodeList::Impl::restamp()
{
    BlockedVector<std::uint32_t> old;
    std::swap(old, stamps);
    for (std::size_t position = 0; position < entries.size(); ++position)
        stamps.push_back(static_cast<std::uint32_t>(position));
    nextStamp = static_cast<std::uint32_t>(stamps.size());
    // An entry inserted before another took that one's stamp, so each old
    // stamp of an indexed entry belongs to the last entry that has it.
    index->rekey([&old](std::uint32_t key) { return static_cast<std::uint32_t>(old.lowerBound(key + 1) - 1); });
}

void NodeList::Impl::makeIndex()
{
    if (!isCompoundsOwn())
        return;
    const bool allIndexable =
        entries.findIf([this](const AddRefWrapper<Node>& node) { return !indexable(*node); }) == entries.size();
    suspended = !allIndexable;
    if (!allIndexable) {
        triedAt = StructureEdits::now();
        return;
    }
    stamps.clear();
    for (std::size_t position = 0; position < entries.size(); ++position)
        stamps.push_back(static_cast<std::uint32_t>(position));
    nextStamp = static_cast<std::uint32_t>(stamps.size());
    index = std::make_unique<NameIndex>(*this, entries.size());
}

void NodeList::Impl::ensureIndex()
{
    if (index || entries.size() < kNameIndexedSize || (suspended && triedAt == StructureEdits::now()))
        return;
    makeIndex();
}

void NodeList::Impl::dropIndex(bool suspend)
{
    suspended = suspend && entries.size() >= kNameIndexedSize;
    triedAt = StructureEdits::now();
    if (!index)
        return;
    // Every entry names the compound, whose nodes only this index marks.
    entries.forEach([](const AddRefWrapper<Node>& node) { NameObservation::mark(*node, false); });
    index.reset();
    stamps.clear();
}

NodeList::NodeList() : m_impl(new Impl) {}

NodeList::NodeList(const NodeList& other) : ReferenceCounted(other), m_impl(new Impl)
{
    m_impl->entries = other.m_impl->entries;
}

const NodeList& NodeList::operator=(const NodeList& other)
{
    // The old entries go only after the new ones are held.
    Entries entries = other.m_impl->entries;
    EditRecorder* recorder = recorderOf(*this);
    const ChangeScope change(recorder, "Replace nodes");
    if (recorder)
        recorder->nodeListReplaced(*this, listed(m_impl->entries));
    m_impl->dropIndex();
    StructureEdits::count();
    std::swap(entries, m_impl->entries);
    m_impl->indexIfLong();
    return *this;
}

bool ModelRestore::standsAbove(Node& node, Compound& compound)
{
    return NodeList::Impl::holdsAbove(compound, node);
}

void ModelRestore::swapNodeEntries(NodeList& list, std::vector<AddRefWrapper<Node>>& other)
{
    Entries replacement;
    for (const AddRefWrapper<Node>& node : other)
        replacement.push_back(node);
    other = listed(list.m_impl->entries);
    list.m_impl->dropIndex();
    StructureEdits::count();
    std::swap(list.m_impl->entries, replacement);
    list.m_impl->indexIfLong();
    noteIdIndexStale();
}

NodeList::~NodeList()
{
    m_impl->dropIndex();
    std::vector<AddRefWrapper<Node>> entries = m_impl->entries.takeAll();
    releaseNodes(entries);
    delete m_impl;
}

const AddRefWrapper<NodeList> NodeList::createNew()
{
    return AddRefWrapper<NodeList>(new NodeList);
}

bool NodeList::add(const AddRefWrapper<Node>& node)
{
    Compound* compound = m_impl->parentCompound;
    if (!compound || !node || Impl::holdsAbove(*compound, *node))
        return false;
    EditRecorder* recorder = recorderOf(*compound);
    const ChangeScope change(recorder, "Add node");
    const AddRefWrapper<Compound> previous = node->getParentCompound();
    const bool wasLoose = isLooseNode(*node);
    // The compound already sees the node as its own when it is asked.
    node->setParentCompound(compound);
    AskedEdits asked;
    const bool agreed = asked.answered(compound->onNodeAdd(node));
    // A compound that edited while it was asked may have placed the node
    // itself, here or elsewhere. (It cannot have put this compound inside the
    // node: the node names this compound already, so that add is refused.)
    const bool placed = asked.changed() && (m_impl->parentCompound != compound ||
                                            node->getParentCompound() != compound || m_impl->holds(*node));
    if (!agreed || placed) {
        // The node goes back to what it named, unless the hook gave it a place.
        if (node->getParentCompound() == compound && !m_impl->holds(*node)) {
            node->setParentCompound(previous.get());
            if (wasLoose)
                noteLooseNode(*node);
        }
        return false;
    }
    m_impl->append(node, true);
    if (recorder)
        recorder->nodeListChanged(true, *this, *node, m_impl->entries.size() - 1);
    return true;
}

bool NodeList::remove(const AddRefWrapper<Node>& node)
{
    Compound* compound = m_impl->parentCompound;
    if (!compound || !node)
        return false;
    m_impl->ensureIndex();
    const std::size_t position = m_impl->find(node.get());
    if (position == m_impl->entries.size())
        return false;
    // Our own handle: the caller's may be reset by the hook.
    const AddRefWrapper<Node> leaving = node;
    EditRecorder* recorder = recorderOf(*compound);
    const ChangeScope change(recorder, "Remove node");
    AskedEdits asked;
    if (!asked.answered(compound->onNodeRemove(leaving)))
        return false;
    // A compound that edited while it was asked may have taken the node out
    // itself, or moved it: it is then not where it was asked about.
    if (asked.changed() &&
        (m_impl->parentCompound != compound || leaving->getParentCompound() != compound || !m_impl->holds(*leaving)))
        return false;
    leaving->onThisNodeDeleted();
    // Also when a host's onThisNodeDeleted leaves that to its base class.
    disconnectFromOutside(portsReachingOut(*leaving));
    // The hook may have changed the list; look again unless the entry is still in place.
    const Entries& entries = m_impl->entries;
    const bool inPlace = position < entries.size() && entries[position] == leaving;
    const std::size_t current = inPlace ? position : m_impl->find(leaving.get());
    if (current == entries.size())
        return false;
    if (recorder)
        recorder->nodeListChanged(false, *this, *leaving, current);
    m_impl->eraseAt(current);
    // A node taken out keeps naming this compound until the compound goes.
    if (m_impl->find(leaving.get()) == entries.size() && leaving->getParentCompound() == compound)
        noteLooseNode(*leaving);
    return true;
}

AddRefWrapper<Node> NodeList::operator[](int index) const
{
    if (index < 0 || index >= size())
        return AddRefWrapper<Node>();
    return m_impl->entries[static_cast<std::size_t>(index)];
}

AddRefWrapper<Node> NodeList::operator[](const char* name) const
{
    if (!name)
        return AddRefWrapper<Node>();
    return AddRefWrapper<Node>(NameLookup::find(*this, name));
}

int NodeList::size() const
{
    return static_cast<int>(m_impl->entries.size());
}

AddRefWrapper<Compound> NodeList::getParentCompound() const
{
    return AddRefWrapper<Compound>(m_impl->parentCompound);
}

void NodeList::setParentCompound(Compound* compound)
{
    StructureEdits::count();
    m_impl->dropIndex();
    m_impl->parentCompound = compound;
    m_impl->entries.forEach([compound](const AddRefWrapper<Node>& node) { node->setParentCompound(compound); });
    m_impl->indexIfLong();
}

Node* ModelRestore::nodeAt(const NodeList& list, std::size_t position)
{
    const Entries& entries = list.m_impl->entries;
    return position < entries.size() ? entries[position].get() : nullptr;
}

std::size_t ModelRestore::nodeCount(const NodeList& list)
{
    return list.m_impl->entries.size();
}

void ModelRestore::insertNode(NodeList& list, Node& node, std::size_t position)
{
    NodeList::Impl& impl = *list.m_impl;
    if (position == impl.entries.size()) {
        impl.append(AddRefWrapper<Node>(&node));
    } else {
        impl.entries.insertAt(position, AddRefWrapper<Node>(&node));
        StructureEdits::count();
        if (impl.index)
            impl.insertStamp(position);
        else
            impl.indexIfLong();
    }
    if (node.getParentCompound().get() == impl.parentCompound)
        noteSettledNode(node);
    // A node listed again joins the network without a new parent.
    noteIdIndexStale();
}

void ModelRestore::eraseNode(NodeList& list, std::size_t position)
{
    NodeList::Impl& impl = *list.m_impl;
    const AddRefWrapper<Node> node = impl.entries[position];
    impl.eraseAt(position);
    if (impl.find(node.get()) == impl.entries.size() && node->getParentCompound().get() == impl.parentCompound)
        noteLooseNode(*node);
}

Node* NameLookup::find(const NodeList& list, std::string_view name)
{
    NodeList::Impl& impl = *list.m_impl;
    impl.ensureIndex();
    if (impl.index)
        return static_cast<Node*>(impl.index->find(name));
    const std::size_t position =
        impl.entries.findIf([name](const AddRefWrapper<Node>& node) { return name == node->getName(); });
    return position < impl.entries.size() ? impl.entries[position].get() : nullptr;
}

int NodeList::findNode(const AddRefWrapper<Node>& node) const
{
    return node ? NameLookup::positionOf(*this, *node) : -1;
}

int NameLookup::positionOf(const NodeList& list, const Node& node)
{
    NodeList::Impl& impl = *list.m_impl;
    impl.ensureIndex();
    const std::size_t position = impl.find(&node);
    return position < impl.entries.size() ? static_cast<int>(position) : -1;
}

NameIndex* NameLookup::indexOf(const Node& node)
{
    const AddRefWrapper<Compound> parent = node.getParentCompound();
    return parent ? parent->nodes().m_impl->index.get() : nullptr;
}

void NameLookup::nodeLeaving(const Node& node, Compound& parent)
{
    NodeList::Impl& impl = *parent.nodes().m_impl;
    if (impl.index && impl.holds(node))
        impl.dropIndex(true);
}

std::string NameLookup::indexFault(const NodeList& list)
{
    const std::unique_ptr<NameIndex>& index = list.m_impl->index;
    return index ? index->fault() : std::string();
}

void NameLookup::dropIndex(NodeList& list)
{
    list.m_impl->dropIndex(true);
}

std::vector<AddRefWrapper<Node>> NodeListEdit::take(NodeList& list, int position, int count)
{
    NodeList::Impl& impl = *list.m_impl;
    if (position < 0 || count < 0 ||
        static_cast<std::size_t>(position) + static_cast<std::size_t>(count) > impl.entries.size())
        return {};
    EditRecorder* recorder = recorderOf(list);
    const ChangeScope change(recorder, "Move nodes");
    std::vector<AddRefWrapper<Node>> taken(static_cast<std::size_t>(count));
    // Last first, so that no entry moves before it goes.
    for (std::size_t left = static_cast<std::size_t>(count); left > 0; --left) {
        const std::size_t at = static_cast<std::size_t>(position) + left - 1;
        taken[left - 1] = impl.entries[at];
        impl.eraseAt(at);
        if (recorder)
            recorder->nodeListChanged(false, list, *taken[left - 1], at);
    }
    // The list is not searched for other entries of these nodes, which would
    // cost a pass over it each: a node listed twice that is taken once is
    // noted as loose too, which only makes it forget the compound with the
    // compound, as its entries do.
    for (const AddRefWrapper<Node>& node : taken) {
        if (node->getParentCompound().get() == impl.parentCompound)
            noteLooseNode(*node);
    }
    return taken;
}

bool NodeListEdit::insert(NodeList& list, int position, const std::vector<AddRefWrapper<Node>>& nodes)
{
    NodeList::Impl& impl = *list.m_impl;
    Compound* compound = impl.parentCompound;
    if (!compound)
        return false;
    EditRecorder* recorder = recorderOf(list);
    const ChangeScope change(recorder, "Move nodes");
    for (const AddRefWrapper<Node>& node : nodes)
        node->setParentCompound(compound);
    const std::size_t at =
        position < 0 ? impl.entries.size() : std::min(static_cast<std::size_t>(position), impl.entries.size());
    impl.insertAt(at, nodes);
    for (std::size_t i = 0; recorder && i < nodes.size(); ++i)
        recorder->nodeListChanged(true, list, *nodes[i], at + i);
    return true;
}

} // namespace Quorl
