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
#include "model/NodeListEdit.h"
#include "model/NetworkDetach.h"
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
    // While the list is indexed, one stamp per entry, increasing along the list:
    // a node's link keeps the stamp of its entry, so that its position is found
    // by binary search.
    BlockedVector<std::uint32_t> stamps;
    std::uint32_t nextStamp = 0;
    Compound* parentCompound = nullptr;
    std::unique_ptr<NameIndex> index;

    ~Impl() { dropIndex(); }

    std::size_t entryCount() const override { return entries.size(); }
    Namable& entryAt(std::size_t position) const override { return *entries[position]; }
    std::size_t positionOf(const Namable& entry) const override;

    // The position of the first entry of `node`, or entries.size().
    std::size_t find(const Node* node) const;
    // Whether the list holds `node`, without reading a long list.
    bool holds(const Node& node)
    {
        ensureIndex();
        return find(&node) < entries.size();
    }
    void append(const AddRefWrapper<Node>& node);
    // Inserts `nodes` before `position`; at the end this is appending.
    void insertAt(std::size_t position, const std::vector<AddRefWrapper<Node>>& nodes);
    void eraseAt(std::size_t position);
    // Indexes the entry just inserted at `position`, with a stamp between its
    // neighbours' (the gap its earlier removal left), or stamps the list afresh.
    void insertStamp(std::size_t position);
    // Stamps 0, 1, ... in list order; the links of indexed nodes follow.
    void restamp();
    void ensureIndex();
    void dropIndex();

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

std::size_t NodeList::Impl::positionOf(const Namable& entry) const
{
    // Every entry of a node list is a node.
    return find(static_cast<const Node*>(&entry));
}

std::size_t NodeList::Impl::find(const Node* node) const
{
    // While every entry is indexed, the link counts all entries of the node: a
    // node the index does not observe is not listed, and the stamp is that of a
    // node's only entry. With several, or some entries not indexed, read the list.
    if (index && index->complete()) {
        const NameObserverLink* link = NameObservation::find(*node);
        if (!link || link->observer != index.get())
            return entries.size();
        if (link->count == 1) {
            const std::size_t position = stamps.lowerBound(link->key);
            if (position < entries.size() && stamps[position] == link->key && entries[position] == node)
                return position;
        }
    }
    return entries.findIf([node](const AddRefWrapper<Node>& entry) { return entry == node; });
}

void NodeList::Impl::append(const AddRefWrapper<Node>& node)
{
    // Stamps run out after four billion entries; the list is stamped afresh first.
    if (index && nextStamp == std::numeric_limits<std::uint32_t>::max())
        restamp();
    StructureEdits::count();
    entries.push_back(node);
    if (!index)
        return;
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
    // The stamps between the neighbours' are taken in order when there are
    // enough, or the list is stamped afresh, once for all the nodes.
    const std::uint32_t low = index && position > 0 ? stamps[position - 1] + 1 : 0;
    const std::uint32_t high = index ? stamps[position] : 0;
    const bool fit = high >= low && high - low >= nodes.size();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        entries.insertAt(position + i, nodes[i]);
        if (!index)
            continue;
        const std::uint32_t stamp = fit ? low + static_cast<std::uint32_t>(i) : 0;
        stamps.insertAt(position + i, stamp);
        index->added(*nodes[i], stamp);
    }
    if (!index)
        return;
    if (!fit)
        restamp();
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
    const std::uint32_t low = position > 0 ? stamps[position - 1] + 1 : 0;
    const std::uint32_t high = position < stamps.size() ? stamps[position] : nextStamp;
    if (low < high) {
        stamps.insertAt(position, low);
        index->added(*entries[position], low);
    } else {
        stamps.insertAt(position, 0);
        index->added(*entries[position], 0);
        restamp();
    }
    // The index took it for the last entry; a namesake before it may now come second.
    index->moved(*entries[position]);
}

void NodeList::Impl::restamp()
{
    stamps.clear();
    for (std::size_t position = 0; position < entries.size(); ++position)
        stamps.push_back(static_cast<std::uint32_t>(position));
    nextStamp = static_cast<std::uint32_t>(stamps.size());
    // A node listed twice keeps the stamp of its first entry: links are set
    // only once in this pass, each first marked by a key past every stamp.
    const std::uint32_t unset = nextStamp;
    entries.forEach([this, unset](const AddRefWrapper<Node>& node) {
        if (NameObserverLink* link = NameObservation::find(*node); link && link->observer == index.get())
            link->key = unset;
    });
    std::uint32_t stamp = 0;
    entries.forEach([this, unset, &stamp](const AddRefWrapper<Node>& node) {
        NameObserverLink* link = NameObservation::find(*node);
        if (link && link->observer == index.get() && link->key == unset)
            link->key = stamp;
        ++stamp;
    });
}

void NodeList::Impl::ensureIndex()
{
    if (index || entries.size() < kNameIndexedSize)
        return;
    restamp();
    index = std::make_unique<NameIndex>(*this);
    index->reserve(entries.size());
    for (std::size_t position = 0; position < entries.size(); ++position)
        index->added(*entries[position], stamps[position]);
}

void NodeList::Impl::dropIndex()
{
    if (!index)
        return;
    entries.forEach([this](const AddRefWrapper<Node>& node) { index->forget(*node); });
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
    return *this;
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
    m_impl->append(node);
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
    disconnectFromOutside(portsOfSubtree(*leaving));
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
    m_impl->parentCompound = compound;
    m_impl->entries.forEach([compound](const AddRefWrapper<Node>& node) { node->setParentCompound(compound); });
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
    }
    if (node.getParentCompound().get() == impl.parentCompound)
        noteSettledNode(node);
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
    if (impl.index && impl.index->complete())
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

std::vector<AddRefWrapper<Node>> NodeListEdit::take(NodeList& list, int position, int count)
{
    NodeList::Impl& impl = *list.m_impl;
    if (position < 0 || count < 0 || static_cast<std::size_t>(position) + static_cast<std::size_t>(count) > impl.entries.size())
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
